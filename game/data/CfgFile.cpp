#include "game/data/CfgFile.h"

#include "game/data/FixedText.h"
#include "game/data/TextNumber.h"

namespace palvo {
namespace {

constexpr const char* kFaceHeaders[4] = {"NORMAL_FACE:", "BATTLE_FACE:", "SP00_FACE:", "SP01_FACE:"};
constexpr const char* kPortraitHeader = "PORTRAIT:";

// Lines end with LF; the CR before it is dropped (a line without one is taken whole, so an LF-only line end
// costs no character).
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    bool HasLine() const { return text_.find('\n', pos_) != std::string_view::npos; }
    // The next line; the rest of the text when no LF follows.
    std::string_view Next() {
        size_t end = text_.find('\n', pos_);
        const size_t next = end == std::string_view::npos ? text_.size() : end + 1;
        if (end == std::string_view::npos) end = text_.size();
        std::string_view line = text_.substr(pos_, end - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = next;
        return line;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// Reads one face group into faces[first..first+11]. The group ends at its closing header (consumed) or after
// 12 names, when the line after them is passed over as the header without being compared. False when the
// text has no further line.
bool ReadFaceGroup(LineReader& r, CharaFileEntry* entry, int first, const char* closer) {
    for (int k = 0; k < kFacesPerGroup; ++k) {
        if (!r.HasLine()) return false;
        const std::string_view line = r.Next();
        if (closer && line == closer) return true;
        entry->faceImages[first + k] = CutCp932(line, kCharaPathMax);
    }
    if (!closer) return true;
    if (!r.HasLine()) return false;
    r.Next();
    return true;
}

void AppendLine(std::string& text, std::string_view line) {
    text.append(line);
    text.append("\r\n");
}

}  // namespace

bool ParseCfgText(std::string_view text, CharaFileEntry* entry) {
    LineReader r(text);
    std::string* const paths[] = {&entry->statFile, &entry->fieldMotionFile, &entry->battleMotionFile,
                                  &entry->namePlateImage};
    if (r.AtEnd()) return false;
    entry->scriptName = CutCp932(r.Next(), kScriptNameMax);
    for (std::string* path : paths) {
        if (r.AtEnd()) return false;
        *path = CutCp932(r.Next(), kCharaPathMax);
    }
    if (r.AtEnd()) return false;
    entry->variant = TextToInt(r.Next());
    if (r.AtEnd()) return false;
    entry->paletteImage = CutCp932(r.Next(), kCharaPathMax);

    // From here on a line is read only when an LF follows it; the text may end anywhere.
    if (!r.HasLine()) return true;
    entry->portraitImages[0] = CutCp932(r.Next(), kCharaPathMax);
    if (!r.HasLine()) return true;
    r.Next();
    int i = 1;
    for (; i < kPortraitCount; ++i) {
        if (!r.HasLine()) return true;
        const std::string_view line = r.Next();
        if (line == kFaceHeaders[0]) break;
        entry->portraitImages[i] = CutCp932(line, kCharaPathMax);
        if (!r.HasLine()) return true;
        const std::string_view offset = r.Next();
        const size_t comma = offset.find(',');
        entry->portraitOffsets[i].x = TextToFloat(offset.substr(0, comma));
        entry->portraitOffsets[i].y =
            comma == std::string_view::npos ? 0.0f : TextToFloat(offset.substr(comma + 1));
    }
    // After five portraits the line that follows is the face header, passed over whatever it holds.
    if (i == kPortraitCount) {
        if (!r.HasLine()) return true;
        r.Next();
    }
    for (int group = 0; group < 4; ++group)
        if (!ReadFaceGroup(r, entry, group * kFacesPerGroup, group < 3 ? kFaceHeaders[group + 1] : nullptr))
            return true;
    return true;
}

std::string WriteCfgText(const CharaFileEntry& entry) {
    std::string text;
    AppendLine(text, CutCp932(entry.scriptName, kScriptNameMax));
    for (const std::string* path : {&entry.statFile, &entry.fieldMotionFile, &entry.battleMotionFile,
                                    &entry.namePlateImage})
        AppendLine(text, CutCp932(*path, kCharaPathMax));
    AppendLine(text, IntToText(entry.variant));
    AppendLine(text, CutCp932(entry.paletteImage, kCharaPathMax));

    bool anyFace = false;
    for (const std::string& face : entry.faceImages) anyFace = anyFace || !face.empty();
    if (entry.portraitImages[0].empty() && !anyFace) return text;

    AppendLine(text, CutCp932(entry.portraitImages[0], kCharaPathMax));
    AppendLine(text, kPortraitHeader);
    for (int i = 1; i < kPortraitCount && !entry.portraitImages[i].empty(); ++i) {
        AppendLine(text, CutCp932(entry.portraitImages[i], kCharaPathMax));
        AppendLine(text, FloatToText(entry.portraitOffsets[i].x) + "," + FloatToText(entry.portraitOffsets[i].y));
    }
    for (int group = 0; group < 4; ++group) {
        AppendLine(text, kFaceHeaders[group]);
        int count = kFacesPerGroup;
        while (count > 0 && entry.faceImages[group * kFacesPerGroup + count - 1].empty()) --count;
        for (int k = 0; k < count; ++k)
            AppendLine(text, CutCp932(entry.faceImages[group * kFacesPerGroup + k], kCharaPathMax));
    }
    return text;
}

}  // namespace palvo
