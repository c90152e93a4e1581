/*
 * Encodes 16-bit PCM into a complete Ogg Vorbis stream held in memory. Samples go into the Vorbis
 * analysis in chunks, the blocks that come out become packets, and the Ogg stream gathers the
 * packets into pages that Append copies to the result. The three header packets have to go in
 * before any audio.
 */
#include "tools/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace datatool {
namespace {

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(const int16_t* samples, size_t frames, int channels, int rate,
                                     const std::vector<std::string>& comments, float quality) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        // Only the info structure has been set up at this point, so it is all there is to clear.
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    for (const std::string& c : comments) vorbis_comment_add(&vc, c.c_str());

    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4c564e45);

    ogg_packet header, headerComments, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComments, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComments);
    ogg_stream_packetin(&os, &headerCode);
    // Flushing forces out a page even if it is not full, so the audio starts on a fresh page, as
    // Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) Append(out, page);

    constexpr size_t kChunk = 1024;
    size_t done = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0, which tells the encoder
        // that the input has ended.
        const size_t n = std::min(kChunk, frames - done);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // Turns interleaved samples into one float array per channel, with -32768 becoming
            // -1.0.
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] =
                        samples[(done + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            done += n;
        }
        // Takes out every block that is ready before more input goes in; one chunk may yield none
        // or several.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Writes out what is still held and ends the loop even if no page carried the
        // end-of-stream mark.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) Append(out, page);
            eos = true;
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace datatool
