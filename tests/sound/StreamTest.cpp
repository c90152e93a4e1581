/*
 * Drives one stream of the sound driver by hand and checks its state number, fade and voice after
 * the steps. Two clocks move it: Service advances a fade and sends the volume, while pumping the
 * output uses up the voice's buffers and brings the end of the data. The tests move them
 * separately, so a fade can stand still while the data runs out. As the checks show, 0 is closed
 * or just opened, 3 playing, 4 fading to a pause, 5 paused, 6 fading to a stop and 7 stopped.
 */
#include <gtest/gtest.h>

#include "platform/FileIO.h"
#include "sound/Debug.h"
#include "sound/DirectXDriver.h"
#include "sound/Stream.h"
#include "tests/sound/SoundTestSupport.h"
#include "tests/support/TestSupport.h"

using Qel::StreamRecord;
using Qel::Core::CStream;

namespace {

// SetUp leaves the stream closed with a PCM file on disk and a record describing it, so a test has
// to Open before it plays. A failed assertion in SetUp keeps the test body from running with a
// null stream.
class Stream : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(backEnd.Initialize()) << backEnd.GetErrorText();
        stream = backEnd.GetStream(0);
        // Three buffers of a steady stereo signal.
        const auto samples = soundtest::Sine(3 * 1024, 2, 22050, 300.0);
        pcm = soundtest::Bytes(samples);
        ASSERT_TRUE(platform::WriteFileAtomic(dir.File("m.pcm"), pcm));
        record = soundtest::PcmRecord(dir.File("m.pcm"), static_cast<uint32_t>(pcm.size()));
    }
    // Ticks the fade and volume without pumping any output, so the voice uses up no data
    // meanwhile.
    void Services(int n) {
        for (int i = 0; i < n; ++i) stream->Service();
    }
    float VoiceVolume() const { return stream->voice()->GetVolume(); }
    // Pumps until the stream reaches state (at most ms of output); true when it did.
    bool PumpUntil(int state, uint32_t ms) {
        // The state is read before each 5 ms step and once more after the last, so a change in the
        // final step still counts. No Service is called here: a fade does not advance by this
        // loop's own doing.
        for (uint32_t t = 0; t < ms; t += 5) {
            if (stream->GetState() == state) return true;
            scope.output.PumpMs(5);
        }
        return stream->GetState() == state;
    }
    // Returns the highest absolute sample of the next frames. Measuring moves the output on, so it
    // also uses up stream data.
    float Loudness(uint32_t frames) {
        const auto& out = scope.output.Pump(frames);
        float peak = 0.0f;
        for (float s : out) peak = std::max(peak, std::abs(s));
        return peak;
    }

    // Members die in reverse order: the driver goes first, while the output and the folder with
    // its open files still exist.
    soundtest::ManualOutputScope scope;
    testsupport::TempDir dir;
    Qel::Core::CDirectXDriver backEnd;
    CStream* stream = nullptr;
    std::vector<uint8_t> pcm;
    StreamRecord record;
};

}  // namespace

TEST_F(Stream, StateTable) {
    ASSERT_TRUE(stream->Open(record));
    EXPECT_EQ(stream->GetState(), 0);
    EXPECT_EQ(stream->voice()->GetState().buffersQueued, 1u);  // primed
    stream->Play(0);
    EXPECT_EQ(stream->GetState(), 3);
    EXPECT_FLOAT_EQ(VoiceVolume(), 1.0f);
    EXPECT_GT(Loudness(500), 0.4f);

    stream->Pause(0);
    EXPECT_EQ(stream->GetState(), 5);
    EXPECT_FALSE(stream->voice()->IsRunning());
    EXPECT_GT(stream->voice()->GetState().buffersQueued, 0u);  // kept for the resume
    stream->Stop(0);
    // Stop on a paused stream is ignored, so it keeps its place and its queued buffers.
    EXPECT_EQ(stream->GetState(), 5);  // only a playing stream is stopped

    stream->Play(0);
    stream->Stop(0);
    EXPECT_EQ(stream->GetState(), 7);
    EXPECT_EQ(stream->voice()->GetState().buffersQueued, 1u);  // rewound and primed

    stream->Play(0);
    stream->Stop(60);
    EXPECT_EQ(stream->GetState(), 6);
    // A 60-tick fade is still running after 59 ticks and over by the 61st; the spare tick absorbs
    // rounding in the summed steps.
    Services(59);
    EXPECT_EQ(stream->GetState(), 6);
    Services(2);
    EXPECT_EQ(stream->GetState(), 7);
}

TEST_F(Stream, PauseWithAFadeAndPlayWithAFade) {
    ASSERT_TRUE(stream->Open(record));
    stream->Play(0);
    stream->Pause(60);
    EXPECT_EQ(stream->GetState(), 4);
    Services(30);
    // 30 of 60 ticks down from 1 leaves 1 - 30/60 = 0.5, and the voice follows at the same level.
    EXPECT_NEAR(stream->fade(), 0.5f, 0.01f);
    EXPECT_NEAR(VoiceVolume(), 0.5f, 0.01f);
    Services(31);
    EXPECT_EQ(stream->GetState(), 5);
    EXPECT_FLOAT_EQ(stream->fade(), 0.0f);
    EXPECT_FALSE(stream->voice()->IsRunning());

    stream->Play(60);
    EXPECT_EQ(stream->GetState(), 3);
    // Play itself silences the voice before the first tick; otherwise the old volume would be
    // heard until Service ran.
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.0f);
    Services(30);
    EXPECT_NEAR(VoiceVolume(), 0.5f, 0.01f);
    Services(31);
    EXPECT_FLOAT_EQ(stream->fade(), 1.0f);
    EXPECT_NEAR(VoiceVolume(), 1.0f, 0.0001f);  // the last step below the threshold is not sent
}

// After 20 of 60 ticks the fade stands near 0.67. Play does not climb from there but drops to 0,
// so ten ticks later it is 10/60, about 0.17.
TEST_F(Stream, PlayDuringAFadeOutStartsTheFadeInAgainFromSilence) {
    ASSERT_TRUE(stream->Open(record));
    stream->Play(0);
    stream->Pause(60);
    Services(20);
    stream->Play(60);
    EXPECT_EQ(stream->GetState(), 3);
    EXPECT_FLOAT_EQ(stream->fade(), 0.0f);
    Services(10);
    EXPECT_EQ(stream->GetState(), 3);
    EXPECT_NEAR(stream->fade(), 10.0f / 60.0f, 0.001f);
}

// The state turns to 4 at once although the fade is still rising. From 10/60 it needs 50 more
// ticks to reach 1 and then 60 to fall to 0, about 110 in all; the limit of 500 ends the loop if
// the pause never completes.
TEST_F(Stream, APauseDuringAFadeInWaitsForTheFadeInToEnd) {
    ASSERT_TRUE(stream->Open(record));
    stream->Play(60);
    Services(10);
    stream->Pause(60);
    EXPECT_EQ(stream->GetState(), 4);
    float peak = 0.0f;
    int ticks = 0;
    while (stream->GetState() == 4 && ticks < 500) {
        stream->Service();
        peak = std::max(peak, stream->fade());
        ++ticks;
    }
    EXPECT_FLOAT_EQ(peak, 1.0f);
    EXPECT_NEAR(ticks, 50 + 60, 2);
    EXPECT_EQ(stream->GetState(), 5);
}

// Setting the driver's volume leaves the voice alone until Service compares the two. A change of
// 0.00005 is held back, one of 0.1 is sent.
TEST_F(Stream, TheStreamVolumeIsTakenUpAtTheNextTickAboveTheThreshold) {
    ASSERT_TRUE(stream->Open(record));
    stream->Play(0);
    backEnd.SetStreamVolumeValue(0.5f);
    EXPECT_FLOAT_EQ(VoiceVolume(), 1.0f);
    stream->Service();
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.5f);
    backEnd.SetStreamVolumeValue(0.50005f);
    stream->Service();
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.5f);  // too small a change to send
    backEnd.SetStreamVolumeValue(0.6f);
    stream->Service();
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.6f);
}

TEST_F(Stream, WithoutLoopTheEndOfTheDataStopsTheStreamAndItPlaysAgainInFull) {
    ASSERT_TRUE(stream->Open(record));
    stream->SetLoop(false);
    stream->Play(0);
    // Three buffers of 1024 frames at 22050 Hz last about 140 ms.
    ASSERT_TRUE(PumpUntil(7, 400));
    // The end of the data leaves the stream as Stop does: rewound, one buffer primed and the end
    // mark cleared, which the second Play depends on.
    EXPECT_EQ(stream->voice()->GetState().buffersQueued, 1u);
    EXPECT_FALSE(stream->ended());

    // Played again after its end, it plays to its end again rather than stopping after one buffer.
    stream->Play(0);
    // One buffer of 1024 frames lasts about 46 ms, so 80 ms lies beyond the first but before the
    // end at about 140 ms.
    scope.output.PumpMs(80);
    EXPECT_EQ(stream->GetState(), 3);
    EXPECT_GT(Loudness(200), 0.4f);
    ASSERT_TRUE(PumpUntil(7, 400));
}

TEST_F(Stream, WithoutLoopTheEndOfTheDataEndsAFadeOutToo) {
    // Each piece (about 140 ms) runs out long before its 60-tick fade-out has ended: it must fall silent where
    // its data ends, not start again under the fade (PCM) or repeat its last buffer (Ogg).
    ASSERT_TRUE(platform::WriteFileAtomic(dir.File("m.ogg"), soundtest::SineOgg(3 * 1024, 2, 22050)));
    // The Ogg piece has the same length, channels and rate as the PCM one, so only the name and
    // the kind change.
    StreamRecord ogg = record;
    ogg.fileName = dir.File("m.ogg");
    ogg.formatKind = Qel::kStreamOgg;
    for (const StreamRecord& piece : {record, ogg})
        for (const bool toPause : {false, true}) {
            SCOPED_TRACE(testing::Message() << (piece.formatKind == Qel::kStreamOgg ? "Ogg, " : "PCM, ")
                                            << (toPause ? "fading to a pause" : "fading to a stop"));
            ASSERT_TRUE(stream->Open(piece));
            stream->SetLoop(false);
            stream->Play(0);
            if (toPause)
                stream->Pause(60);
            else
                stream->Stop(60);
            // Five ticks leave the fade near 55/60, far from silent; only the end of the data can
            // bring state 7 in the pumping that follows. A fade to a pause ends in 7 as well, not
            // 5, since nothing is left to resume.
            Services(5);
            ASSERT_TRUE(PumpUntil(7, 400));
            EXPECT_EQ(Loudness(4000), 0.0f);
            // Enough ticks to finish the old fade: a leftover one would now change the state or
            // the queue.
            Services(60);
            EXPECT_EQ(stream->GetState(), 7);
            EXPECT_EQ(stream->voice()->GetState().buffersQueued, 1u);  // rewound and primed to play again
            stream->Close();
        }
}

// SetLoop is not called, so this also holds Open to looping by default. 1000 ms is about seven
// passes over the 140 ms of data.
TEST_F(Stream, WithLoopTheMusicGoesOnAndOn) {
    ASSERT_TRUE(stream->Open(record));
    stream->Play(0);
    scope.output.PumpMs(1000);
    EXPECT_EQ(stream->GetState(), 3);
    EXPECT_GT(Loudness(500), 0.4f);
}

// The loop start of 90000 lies far past the 3000 frames in the file. Open still succeeds; the
// stream has to stop when it reaches the end and cannot go back.
TEST_F(Stream, ALoopThatCannotBeReachedStopsTheStream) {
    ASSERT_TRUE(
        platform::WriteFileAtomic(dir.File("bad.ogg"), soundtest::SineOgg(3000, 2, 22050, {"LOOP_START=90000"})));
    StreamRecord r = soundtest::PcmRecord(dir.File("bad.ogg"), 0);
    r.formatKind = Qel::kStreamOgg;
    ASSERT_TRUE(stream->Open(r));
    stream->Play(0);
    EXPECT_TRUE(PumpUntil(7, 1000));
}

TEST_F(Stream, AFileWhoseFirstReadFailsEndsInSilence) {
    for (const auto& [name, bytes] : soundtest::OggFilesFailingTheirFirstRead()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(platform::WriteFileAtomic(dir.File(name), bytes));
        StreamRecord r = soundtest::PcmRecord(dir.File(name), 0);
        r.formatKind = Qel::kStreamOgg;
        // The record describes mono: 2 bytes a frame at 22050 frames a second make 44100 bytes a
        // second.
        r.channels = 1;
        r.blockAlign = 2;
        r.avgBytesPerSec = 44100;
        Qel::DebugCapture capture;
        ASSERT_TRUE(stream->Open(r));
        // Open primes the first buffer, so the failed read has already happened before Play.
        EXPECT_TRUE(stream->ended()) << "the failure of the first read is kept";
        stream->Play(0);  // looping, as music does
        EXPECT_TRUE(PumpUntil(7, 200));
        EXPECT_EQ(Loudness(2000), 0.0f);
        EXPECT_TRUE(capture.Contains("cannot be decoded on"));
        // Played again, it ends again without asking the broken decoder for more.
        stream->Play(0);
        EXPECT_TRUE(PumpUntil(7, 200));
        stream->Close();
    }
}

TEST_F(Stream, CloseFadesAPlayingStreamAndReleasesItsVoice) {
    ASSERT_TRUE(stream->Open(record));
    stream->Play(0);
    // Counted while the stream still holds its voice; the difference of one shows that Close gives
    // back exactly that voice.
    const size_t voices = backEnd.GetMixer()->VoiceCount();
    stream->Close();
    EXPECT_EQ(stream->GetState(), 0);
    EXPECT_EQ(stream->voice(), nullptr);
    EXPECT_EQ(stream->decoder(), nullptr);
    EXPECT_EQ(backEnd.GetMixer()->VoiceCount(), voices - 1);
    stream->Play(0);  // closed: nothing
    EXPECT_EQ(stream->GetState(), 0);
}

// Cutting acts differently by direction. A fade-in freezes at its level, here 10/600, and the
// stream plays on at it; a fade-out jumps to 0 and completes, but only when the next Service runs.
TEST_F(Stream, ACutFadeStopsRisingAndEndsAFadeOutAtTheNextTick) {
    ASSERT_TRUE(stream->Open(record));
    stream->Play(600);
    Services(10);
    stream->CutFade();
    Services(5);
    EXPECT_EQ(stream->GetState(), 3);
    EXPECT_NEAR(stream->fade(), 10.0f / 600.0f, 0.0001f);  // the fade-in stands where it was cut

    stream->Play(0);
    stream->Stop(6000);
    Services(3);
    EXPECT_EQ(stream->GetState(), 6);
    stream->CutFade();
    stream->Service();
    EXPECT_EQ(stream->GetState(), 7);
    EXPECT_FLOAT_EQ(stream->fade(), 0.0f);
}

// The three records fail at different depths: an unknown kind, a file that is not there, and a
// channel count for which no voice is created. After each, the stream must be as closed as if Open
// had not been called.
TEST_F(Stream, OpenFailuresLeaveTheStreamClosed) {
    StreamRecord kind = record;
    kind.formatKind = 2;
    StreamRecord missing = record;
    missing.fileName = dir.File("none.pcm");
    StreamRecord format = record;
    format.channels = 9;
    struct Case {
        StreamRecord record;
        const char* message;
    } cases[] = {
        {kind, "Qel :  *** Stream Error : QelStream : 対応フォーマットではありませんでした\n"},
        {missing, "Qel :  *** Stream Error : QelStream : セットアップに失敗いたしました\n"},
        {format, "Qel :  *** Stream Error : QelStream : CreateSourceVoice Failed.\n"},
    };
    for (const Case& c : cases) {
        // A good open and close first, so a voice or state left from an earlier use would show up
        // after the failure.
        ASSERT_TRUE(stream->Open(record));
        stream->Close();
        Qel::DebugCapture capture;
        EXPECT_FALSE(stream->Open(c.record));
        // rfind from position 0 matches only at the start, so the expected message has to be the
        // first one logged.
        EXPECT_EQ(capture.Text().rfind(c.message, 0), 0u) << capture.Text();
        EXPECT_EQ(stream->GetState(), 0);
        EXPECT_EQ(stream->voice(), nullptr);
        stream->Play(0);
        EXPECT_EQ(stream->GetState(), 0);
    }
}
