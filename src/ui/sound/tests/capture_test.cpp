// Recording through SDL's disk driver, whose capture device reads a file
// (SDL_DISKAUDIOFILEIN) made by each test: what is recorded, what is heard
// meanwhile, how it plays back after a sentence, and the cases where
// nothing can be recorded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <thread>

#include "disktest.h"
#include "testclips.h"
#include "ui/sound/clipdecoder.h"
#include "ui/sound/sdlsound.h"

namespace {

using namespace soundtest;
using ui::PlayEnd;
using ui::RecordResult;
using ui::RecordStart;
using ui::SdlSound;
using ui::SoundPart;

// Completions as the wiring hands them over: each notice (from the
// service's own thread) is answered by a delivery.
struct Delivered {
    std::atomic<int> notices{0};
    int seen = 0;
    std::vector<RecordResult> recorded;
    std::vector<PlayEnd> played;

    void listen(SdlSound& sound) {
        sound.setCompletionNotice([this] { ++notices; });
    }
    ui::RecordDone forRecording() {
        return [this](const RecordResult& r) { recorded.push_back(r); };
    }
    ui::PlayDone forSequence() {
        return [this](PlayEnd e) { played.push_back(e); };
    }
    template <typename F>
    bool until(SdlSound& sound, F ready) {
        return eventually([&] {
            if (const int now = notices.load(); now > seen) {
                seen = now;
                sound.deliverCompletions();
            }
            return ready();
        });
    }
};

// The disk driver reading its capture input from a fresh file.
class DiskCapture : public DiskOutput {
protected:
    void useInput(const Samples& input) {
        input_ = path_ + ".in";
        writeSamples(input_, input);
        setEnv("SDL_DISKAUDIOFILEIN", input_.c_str());
    }
    void TearDown() override {
        if (!input_.empty()) std::remove(input_.c_str());
        DiskOutput::TearDown();
    }

    std::string input_;
};

// Twenty seconds in which no stretch of samples comes twice.
Samples noise() {
    Samples s(20 * kDeviceRate);
    std::uint32_t x = 12345;
    for (auto& v : s) {
        x = x * 1664525u + 1013904223u;
        v = std::int16_t(int(x >> 16) % 16000 - 8000);
    }
    return s;
}

// Listen and repeat: a sentence plays, the recording begins once it has
// ended, a sound asked for meanwhile is not heard, and the recording, played
// after the sentence, is exactly what the capture device gave.
TEST_F(DiskCapture, RecordingPlaysBackAfterTheSentenceExactlyAsCaptured) {
    useDisk(kFast);
    const Samples input = noise();
    useInput(input);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const auto file = fileLead(sound, path_);
    ASSERT_TRUE(file);
    Delivered got;
    got.listen(sound);
    const ByteSet sentence = readTestClip("open_the_door_16k_108.wav");
    const Samples heard = upsample(ui::decodeClip(sentence), 3);

    sound.play(sentence);
    const std::size_t sentenceAt = sound.lastStartPosition() + file->lead;
    ASSERT_EQ(sound.record(800, got.forRecording()), RecordStart::Started);
    EXPECT_TRUE(sound.recording());
    sound.play(goodClip());
    EXPECT_LE(sound.activeVoices(), 1) << "a play was heard over the recording";
    ASSERT_TRUE(got.until(sound, [&] { return !got.recorded.empty(); }));
    EXPECT_FALSE(sound.recording()) << "the capture device is still open";
    ASSERT_EQ(got.recorded.size(), 1u);
    const RecordResult& result = got.recorded[0];
    ASSERT_EQ(result.end, RecordResult::End::Recorded);
    EXPECT_EQ(result.recording.rate(), 48000);
    const Samples recorded(result.recording.samples().begin(), result.recording.samples().end());
    ASSERT_EQ(recorded.size(), 800u * 48);
    EXPECT_EQ(result.recording.lengthMs(), 800);
    // Whole capture buffers were let go while the sentence sounded.
    const auto offset = findExact(input, recorded);
    ASSERT_TRUE(offset) << "the recording is not a stretch of the capture input";
    EXPECT_EQ(*offset % kDeviceBuffer, 0u);

    sound.playInTurn({SoundPart::clip(sentence), SoundPart::recording(result.recording)}, got.forSequence());
    const std::size_t at = sound.lastStartPosition() + file->lead;
    ASSERT_TRUE(got.until(sound, [&] { return !got.played.empty(); }));
    EXPECT_EQ(got.played, std::vector<PlayEnd>{PlayEnd::Played});
    const std::size_t end = at + heard.size() + recorded.size() + kDeviceRate / 10;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= end; }));

    // From the good Clip on: the sentence alone, silence, then the sentence
    // and the recording back to back.
    ASSERT_GE(sentenceAt, file->after);
    ASSERT_GE(at, sentenceAt + heard.size());
    Samples want(end - file->after, 0);
    std::copy(heard.begin(), heard.end(), want.begin() + std::ptrdiff_t(sentenceAt - file->after));
    std::copy(heard.begin(), heard.end(), want.begin() + std::ptrdiff_t(at - file->after));
    std::copy(recorded.begin(), recorded.end(), want.begin() + std::ptrdiff_t(at - file->after + heard.size()));
    const Samples out = readOutput(path_, end);
    EXPECT_TRUE(soundsAlone(Samples(out.begin() + std::ptrdiff_t(file->after), out.end()), 0, want));
}

// The input's samples name the capture buffer they come in (1024 each), so
// the recording's first sample says when it began.
TEST_F(DiskCapture, RecordingBeginsOnceTheVoicesSoundingHaveEnded) {
    useDisk(kRealTime);
    Samples input(8 * kDeviceRate);
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = std::int16_t(1 + i / kDeviceBuffer);
    useInput(input);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    Delivered got;
    got.listen(sound);

    // About a second and a half.
    sound.playAtSpeed(goodClip(), ui::PlaySpeed::ThreeQuarters);
    ASSERT_EQ(sound.record(100, got.forRecording()), RecordStart::Started);
    ASSERT_TRUE(got.until(sound, [&] { return !got.recorded.empty(); }));
    ASSERT_EQ(got.recorded[0].end, RecordResult::End::Recorded);
    const auto samples = got.recorded[0].recording.samples();
    ASSERT_EQ(samples.size(), 4800u);
    // Past 40 buffers (0.85 s) of the capture input.
    EXPECT_GT(samples[0], 40);
    for (std::size_t i = 1; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], samples[0] + std::int16_t(i / kDeviceBuffer)) << "sample " << i;
}

TEST_F(DiskCapture, StopAllLetsARecordingGoAndTheNextOneIsTaken) {
    useDisk(kFast);
    useInput(noise());
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    Delivered got;
    got.listen(sound);

    // Asking opens no recording: the one after is taken whole.
    EXPECT_TRUE(sound.canPlay());
    EXPECT_TRUE(sound.canRecord());
    EXPECT_FALSE(sound.recording());
    ASSERT_EQ(sound.record(5000, got.forRecording()), RecordStart::Started);
    EXPECT_TRUE(sound.canRecord());
    EXPECT_EQ(sound.record(100, got.forRecording()), RecordStart::Busy);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sound.stopAll();
    EXPECT_FALSE(sound.recording());
    ASSERT_TRUE(got.until(sound, [&] { return !got.recorded.empty(); }));
    EXPECT_EQ(got.recorded[0].end, RecordResult::End::Stopped);
    EXPECT_TRUE(got.recorded[0].recording.empty());

    // Plays are heard again, and the next recording is taken whole.
    sound.play(goodClip());
    EXPECT_EQ(sound.activeVoices(), 1);
    sound.stopAll();
    ASSERT_EQ(sound.record(200, got.forRecording()), RecordStart::Started);
    ASSERT_TRUE(got.until(sound, [&] { return got.recorded.size() == 2; }));
    EXPECT_EQ(got.recorded[1].end, RecordResult::End::Recorded);
    EXPECT_EQ(got.recorded[1].recording.samples().size(), 200u * 48);
    sound.deliverCompletions();
    EXPECT_EQ(got.recorded.size(), 2u) << "the Busy request was answered too";
}

TEST_F(DiskCapture, SequenceAskedForWhileRecordingIsNotHeard) {
    useDisk(kFast);
    useInput(noise());
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    Delivered got;
    got.listen(sound);
    ASSERT_EQ(sound.record(300, got.forRecording()), RecordStart::Started);
    sound.playInTurn({SoundPart::clip(goodClip())}, got.forSequence());
    sound.playAtSpeed(goodClip(), ui::PlaySpeed::Half);
    EXPECT_EQ(sound.activeVoices(), 0);
    ASSERT_TRUE(got.until(sound, [&] { return !got.played.empty() && !got.recorded.empty(); }));
    EXPECT_EQ(got.played, std::vector<PlayEnd>{PlayEnd::NotHeard});
    EXPECT_EQ(got.recorded[0].end, RecordResult::End::Recorded);
}

struct LengthCase {
    const char* name;
    int askedMs;
    std::size_t samples;
};

void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class DiskCaptureLength : public DiskCapture, public testing::WithParamInterface<LengthCase> {};

TEST_P(DiskCaptureLength, IsBroughtIntoRange) {
    useDisk(kFast);
    const Samples input = noise();
    useInput(input);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    Delivered got;
    got.listen(sound);
    ASSERT_EQ(sound.record(GetParam().askedMs, got.forRecording()), RecordStart::Started);
    ASSERT_TRUE(got.until(sound, [&] { return !got.recorded.empty(); }));
    const auto samples = got.recorded[0].recording.samples();
    ASSERT_EQ(samples.size(), GetParam().samples);
    // Nothing sounded, so the recording is the input from its start (and
    // silence past its end).
    const std::size_t n = std::min(samples.size(), input.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.begin() + std::ptrdiff_t(n), input.begin()));
    EXPECT_TRUE(std::all_of(samples.begin() + std::ptrdiff_t(n), samples.end(), [](auto v) { return v == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskCaptureLength,
                         testing::Values(LengthCase{"zero", 0, 48}, LengthCase{"negative", -40, 48},
                                         LengthCase{"one_ms", 1, 48}, LengthCase{"a_second", 1000, 48000},
                                         LengthCase{"past_the_longest", 10'000'000,
                                                    std::size_t(ui::ISound::kMaxRecordMs) * 48}),
                         [](const testing::TestParamInfo<LengthCase>& p) { return std::string(p.param.name); });

struct NoCaptureCase {
    const char* name;
    const char* driver;
    const char* input;  // nullptr: none given
    bool output;        // the output device opens
};

void PrintTo(const NoCaptureCase& c, std::ostream* os) { *os << c.name; }

class NoCapture : public DiskOutput, public testing::WithParamInterface<NoCaptureCase> {};

// Nothing can be recorded: record says so at once, its completion never
// comes, and the rest works as before.
TEST_P(NoCapture, RecordSaysSoAndTheRestWorks) {
    useDisk(kFast);
    setEnv("SDL_AUDIODRIVER", GetParam().driver);
    setEnv("SDL_DISKAUDIOFILEIN", GetParam().input);
    SdlSound sound;
    EXPECT_EQ(sound.deviceOpen(), GetParam().output);
    EXPECT_EQ(sound.canPlay(), GetParam().output);
    EXPECT_FALSE(sound.canRecord());
    Delivered got;
    got.listen(sound);
    bool called = false;
    EXPECT_EQ(sound.record(500, [&](const RecordResult&) { called = true; }), RecordStart::NoCaptureDevice);
    EXPECT_FALSE(sound.recording());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sound.deliverCompletions();
    EXPECT_FALSE(called);
    sound.play(goodClip());
    EXPECT_EQ(sound.activeVoices(), GetParam().output ? 1 : 0);
    EXPECT_EQ(sound.record(500, got.forRecording()), RecordStart::NoCaptureDevice);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoCapture,
                         testing::Values(NoCaptureCase{"input_file_missing", "disk", "/nonexistent-dir/in.raw", true},
                                         NoCaptureCase{"no_input_given", "disk", nullptr, true},
                                         NoCaptureCase{"unknown_driver", "no-such-driver", nullptr, false}),
                         [](const testing::TestParamInfo<NoCaptureCase>& p) { return std::string(p.param.name); });

}  // namespace
