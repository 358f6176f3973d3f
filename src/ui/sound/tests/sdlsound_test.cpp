// The SDL sound service against SDL's disk driver, which writes the mixed
// output (48 kHz mono, 16-bit) to a file, and against drivers that cannot
// start. Each test sets the SDL environment before it makes its SdlSound.
#include "ui/sound/sdlsound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <unistd.h>

#include "disktest.h"
#include "testclips.h"
#include "ui/sound/clipdecoder.h"

namespace {

using namespace soundtest;
using ui::ByteSet;
using ui::SdlSound;

// Where, if anywhere, the output holds the decoded samples at every ratio-th
// place, with the places between on the straight line between their
// neighbours (rounded toward zero): held samples would sound gritty.
std::optional<std::size_t> findClipIn(const Samples& out, const Samples& clip, std::size_t ratio) {
    const auto firstLoud = [](const Samples& s) {
        return std::size_t(std::find_if(s.begin(), s.end(), [](auto v) { return v != 0; }) - s.begin());
    };
    const std::size_t o0 = firstLoud(out), c0 = firstLoud(clip);
    if (o0 == out.size() || c0 == clip.size()) return std::nullopt;
    // The first loud output sample may be an interpolated one just before
    // the first loud decoded sample lands.
    for (std::size_t early = 0; early < ratio; ++early) {
        if (o0 + early < c0 * ratio) continue;
        const std::size_t start = o0 + early - c0 * ratio;
        if (start + clip.size() * ratio > out.size()) return std::nullopt;
        bool holds = true;
        for (std::size_t i = 0; holds && i < clip.size(); ++i) {
            holds = out[start + i * ratio] == clip[i];
            const int next = i + 1 < clip.size() ? clip[i + 1] : 0;
            for (std::size_t j = 1; holds && j < ratio; ++j) {
                const int between = clip[i] + (next - clip[i]) * int(j) / int(ratio);
                holds = out[start + i * ratio + j] == between;
            }
        }
        if (holds) return start;
    }
    return std::nullopt;
}

TEST_F(DiskOutput, PlayedClipReachesTheOutputOnceSampleForSample) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = goodClip();
    const Samples decoded = ui::decodeClip(clip);
    ASSERT_FALSE(decoded.empty());
    const std::size_t ratio = kDeviceRate / 16000;

    sound.play(clip);
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
    // The whole Clip plus a second of what followed it.
    const std::size_t wanted = outputSamples(path_) + decoded.size() * ratio + kDeviceRate;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));

    const Samples out = readOutput(path_, wanted);
    const auto start = findClipIn(out, decoded, ratio);
    ASSERT_TRUE(start) << "the decoded samples are not in the output";
    EXPECT_TRUE(silent(out, 0, *start));
    EXPECT_TRUE(silent(out, *start + decoded.size() * ratio, out.size())) << "played more than once";
}

// Nothing sounding for the idle time closes the device (the output stops
// growing); the next play opens it again and is heard whole.
TEST_F(DiskOutput, IdleDeviceIsClosedAndTheNextPlayOpensIt) {
    useDisk(kFast);
    SdlSound sound(SdlSound::kDefaultCacheLimitBytes, SdlSound::Opening::AtOnce, std::chrono::milliseconds(300));
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = goodClip();
    const Samples decoded = ui::decodeClip(clip);
    const std::size_t ratio = kDeviceRate / 16000;

    sound.play(clip);
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
    EXPECT_TRUE(sound.deviceRunning()) << "closed as soon as the voice ended";
    ASSERT_TRUE(eventually([&] { return !sound.deviceRunning(); }));
    const std::size_t closedAt = outputSamples(path_);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(outputSamples(path_), closedAt) << "a closed device still writes";
    EXPECT_TRUE(sound.deviceOpen());

    // The disk driver starts its file anew when the device opens.
    sound.play(clip);
    EXPECT_TRUE(sound.deviceRunning());
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
    const std::size_t wanted = decoded.size() * ratio + kDeviceRate / 10;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    EXPECT_TRUE(findClipIn(readOutput(path_, wanted), decoded, ratio)) << "the play after opening again is not heard";
}

TEST_F(DiskOutput, WakeOpensAnIdleDeviceAheadAndKeepsItOpen) {
    useDisk(kFast);
    SdlSound sound(SdlSound::kDefaultCacheLimitBytes, SdlSound::Opening::AtOnce, std::chrono::milliseconds(300));
    ASSERT_TRUE(sound.deviceOpen());
    ASSERT_TRUE(eventually([&] { return !sound.deviceRunning(); }));
    sound.wake();
    ASSERT_TRUE(eventually([&] { return sound.deviceRunning(); })) << "wake() did not open the device";
    // Woken again and again, it stays open past the idle time.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        sound.wake();
        EXPECT_TRUE(sound.deviceRunning()) << "closed while woken, after " << (i + 1) * 60 << " ms";
    }
    ASSERT_TRUE(eventually([&] { return !sound.deviceRunning(); }));
}

TEST_F(DiskOutput, SoundingVoiceKeepsTheDeviceOpen) {
    useDisk(kFast);
    SdlSound sound(SdlSound::kDefaultCacheLimitBytes, SdlSound::Opening::AtOnce, std::chrono::milliseconds(50));
    ASSERT_TRUE(sound.deviceOpen());
    sound.play(longClip());
    int checks = 0;
    while (sound.activeVoices() > 0) {
        ASSERT_TRUE(sound.deviceRunning()) << "closed while a voice was sounding";
        ++checks;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_GT(checks, 5);
    EXPECT_TRUE(eventually([&] { return !sound.deviceRunning(); }));
}

TEST_F(DiskOutput, TwentyFourKilohertzClipIsStretchedTwofold) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = soundtest::readTestClip("well_done_24k.wav");
    const Samples decoded = ui::decodeClip(clip);
    ASSERT_FALSE(decoded.empty());

    sound.play(clip);
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
    const std::size_t wanted = outputSamples(path_) + decoded.size() * 2;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    EXPECT_TRUE(findClipIn(readOutput(path_, wanted), decoded, 2));
}

TEST_F(DiskOutput, StopAllSilencesEveryVoice) {
    useDisk(kRealTime);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = longClip();
    sound.play(clip);
    sound.play(ByteSet(clip));
    const auto loud = [&] {
        const Samples out = readWritten(path_);
        return !silent(out, 0, out.size());
    };
    ASSERT_TRUE(eventually(loud));
    // Both voices are still far from their end.
    ASSERT_EQ(sound.activeVoices(), 2);

    sound.stopAll();
    EXPECT_EQ(sound.activeVoices(), 0);
    // What was mixed before the stop may still be on its way to the file: one
    // device buffer and the file's write buffer.
    const std::size_t quietFrom = outputSamples(path_) + 8192;
    const std::size_t wanted = quietFrom + kDeviceRate / 2;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    const Samples out = readOutput(path_, wanted);
    EXPECT_TRUE(silent(out, quietFrom, out.size()));
}

// A voice cut off in the middle of a loud tone goes quiet over a few
// milliseconds: its last samples lie close to silence, not wherever the
// tone happened to be (a step heard as a click).
TEST_F(DiskOutput, StopFadesTheVoiceOutInsteadOfCuttingIt) {
    useDisk(kRealTime);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    sound.play(soundtest::readTestClip("tone_200_16k.wav"));
    // Well into the tone (its own fade-in lasts 50 ms).
    ASSERT_TRUE(eventually([&] {
        const Samples out = readWritten(path_);
        return !silent(out, 0, out.size()) && out.size() > 9600;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    sound.stopAll();
    const std::size_t wanted = outputSamples(path_) + 8192 + kDeviceRate / 4;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    const Samples out = readOutput(path_, wanted);
    std::size_t last = out.size();
    while (last > 0 && out[last - 1] == 0) --last;
    ASSERT_GT(last, std::size_t(4800 + 240)) << "the tone was not heard";
    int loud = 0, tail = 0;
    for (std::size_t k = last - 4800 - 240; k < last - 240; ++k) loud = std::max(loud, std::abs(int(out[k])));
    for (std::size_t k = last - 12; k < last; ++k) tail = std::max(tail, std::abs(int(out[k])));
    ASSERT_GT(loud, 2000);
    EXPECT_LE(tail, loud / 10) << "the tone's last samples before the stop: " << tail << " of " << loud;
}

TEST_F(DiskOutput, DistinctClipsAreDecodedOnceEach) {
    useDisk(kRealTime);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet a = goodClip();
    sound.play(a);
    sound.play(ByteSet(a));
    EXPECT_EQ(sound.cachedClips(), 1);
    sound.play(soundtest::readTestClip("well_done_24k.wav"));
    EXPECT_EQ(sound.cachedClips(), 2);
    sound.stopAll();
}

TEST_F(DiskOutput, CanBeMadeAgainAfterBeingDestroyedMidClip) {
    useDisk(kRealTime);
    {
        SdlSound first;
        ASSERT_TRUE(first.deviceOpen());
        first.play(longClip());
        EXPECT_EQ(first.activeVoices(), 1);
    }
    SdlSound second;
    EXPECT_TRUE(second.deviceOpen());
}

// Opened on request, the device is not opened before open() or a first
// call needs it (SDL's disk driver makes its file when the device opens),
// and a sound that was never opened closes without opening it.
TEST_F(DiskOutput, OpeningOnRequestWaitsForOpenOrAFirstCall) {
    useDisk(kFast);
    {
        SdlSound unused(SdlSound::kDefaultCacheLimitBytes, SdlSound::Opening::OnRequest);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(std::filesystem::exists(path_));
    }
    EXPECT_FALSE(std::filesystem::exists(path_)) << "destroying it opened the device";

    SdlSound asked(SdlSound::kDefaultCacheLimitBytes, SdlSound::Opening::OnRequest);
    asked.open();
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(path_); }));
    EXPECT_TRUE(asked.deviceOpen());
}

TEST_F(DiskOutput, PlayBeforeOpenOpensTheDeviceAndIsHeard) {
    useDisk(kFast);
    SdlSound sound(SdlSound::kDefaultCacheLimitBytes, SdlSound::Opening::OnRequest);
    const ByteSet clip = goodClip();
    const Samples decoded = ui::decodeClip(clip);
    ASSERT_FALSE(decoded.empty());
    sound.play(clip);
    EXPECT_EQ(sound.activeVoices(), 1);
    const std::size_t ratio = kDeviceRate / 16000;
    const std::size_t wanted = decoded.size() * ratio + kDeviceRate / 4;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    EXPECT_TRUE(findClipIn(readOutput(path_, wanted), decoded, ratio));
    sound.open();  // opened already: nothing more
    EXPECT_TRUE(sound.deviceOpen());
}

// The first play of a Clip is decoded as it is mixed, a replay reads the
// samples kept from it: both reach the output as decodeClip's samples.
class DiskOutputReplay : public DiskOutput, public testing::WithParamInterface<soundtest::TestClip> {};

TEST_P(DiskOutputReplay, FirstPlayAndReplaySoundTheSame) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = soundtest::readTestClip(GetParam().file);
    const Samples decoded = ui::decodeClip(clip);
    ASSERT_FALSE(decoded.empty());
    const std::size_t ratio = kDeviceRate / std::size_t(GetParam().sampleRate);
    const std::size_t length = decoded.size() * ratio;

    std::size_t ends[2] = {};
    for (std::size_t& end : ends) {
        sound.play(ByteSet(clip));
        ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
        EXPECT_EQ(sound.decodingClips(), 0);
        EXPECT_TRUE(sound.isCached(clip));
        end = outputSamples(path_) + length + kDeviceRate / 4;
        ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= end; }));
    }
    EXPECT_EQ(sound.cachedClips(), 1);

    const Samples out = readOutput(path_, ends[1]);
    const auto first = findClipIn(out, decoded, ratio);
    ASSERT_TRUE(first) << "the first play is not the decoded samples";
    const Samples rest(out.begin() + std::ptrdiff_t(*first + length), out.end());
    const auto second = findClipIn(rest, decoded, ratio);
    ASSERT_TRUE(second) << "the replay is not the decoded samples";
    const auto at = [&](std::size_t start) { return out.begin() + std::ptrdiff_t(start); };
    EXPECT_TRUE(std::equal(at(*first), at(*first + length), at(*first + length + *second)));
    EXPECT_TRUE(silent(out, 0, *first));
    EXPECT_TRUE(silent(rest, 0, *second));
    EXPECT_TRUE(silent(rest, *second + length, rest.size())) << "played more than twice";
}

INSTANTIATE_TEST_SUITE_P(Kinds, DiskOutputReplay, testing::ValuesIn(soundtest::kTestClips),
                         [](const testing::TestParamInfo<soundtest::TestClip>& p) {
                             std::string name = p.param.file;
                             return name.substr(0, name.find('.'));
                         });

// A Clip stopped mid-way keeps nothing half decoded: played again, it is
// decoded from its start and heard whole.
TEST_F(DiskOutput, ClipStoppedMidWayIsHeardWholeWhenPlayedAgain) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = longClip();
    const Samples decoded = ui::decodeClip(clip);
    ASSERT_FALSE(decoded.empty());
    const std::size_t ratio = kDeviceRate / 16000;

    sound.play(clip);
    ASSERT_TRUE(eventually([&] {
        const Samples out = readWritten(path_);
        return !silent(out, 0, out.size());
    }));
    sound.stopAll();
    EXPECT_EQ(sound.activeVoices(), 0);
    EXPECT_EQ(sound.decodingClips(), 0);
    // Past what was mixed before the stop (see StopAllSilencesEveryVoice).
    const std::size_t quietFrom = outputSamples(path_) + 8192;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= quietFrom; }));

    sound.play(clip);
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
    const std::size_t wanted = outputSamples(path_) + kDeviceRate / 4;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    const Samples all = readOutput(path_, wanted);
    const Samples after(all.begin() + std::ptrdiff_t(quietFrom), all.end());
    const auto start = findClipIn(after, decoded, ratio);
    ASSERT_TRUE(start) << "the replay is not the whole decoded Clip";
    EXPECT_TRUE(silent(after, 0, *start));
    EXPECT_TRUE(silent(after, *start + decoded.size() * ratio, after.size()));
}

// Distinct Clips of the good Clip's first n frames.
ByteSet firstFrames(std::size_t n) {
    const ByteSet frames = soundtest::framesOf(goodClip());
    return ui::makeClip(ui::ByteView(frames).first(n * 72), 16000, 2000, 72);
}

std::size_t bytesOf(const ByteSet& clip) { return ui::decodeClip(clip).size() * sizeof(std::int16_t); }

// Plays a Clip and waits until only `others` voices are left.
bool playToEnd(SdlSound& sound, const ByteSet& clip, int others = 0) {
    sound.play(clip);
    return eventually([&] { return sound.activeVoices() == others; });
}

TEST_F(DiskOutput, CacheDropsTheLeastRecentlyPlayedClipsPastItsLimit) {
    useDisk(kFast);
    const ByteSet three = firstFrames(3), four = firstFrames(4), two = firstFrames(2);
    SdlSound sound(bytesOf(three) + bytesOf(four));
    ASSERT_TRUE(sound.deviceOpen());

    ASSERT_TRUE(playToEnd(sound, three));
    ASSERT_TRUE(playToEnd(sound, four));
    EXPECT_EQ(sound.cachedClips(), 2);
    EXPECT_EQ(sound.cachedBytes(), bytesOf(three) + bytesOf(four));
    // Three frames played again are now more recent than four.
    ASSERT_TRUE(playToEnd(sound, three));
    ASSERT_TRUE(playToEnd(sound, two));

    EXPECT_TRUE(sound.isCached(three));
    EXPECT_FALSE(sound.isCached(four));
    EXPECT_TRUE(sound.isCached(two));
    EXPECT_EQ(sound.cachedBytes(), bytesOf(three) + bytesOf(two));
}

TEST_F(DiskOutput, PlayingVoiceKeepsItsSamplesPastTheCacheLimit) {
    useDisk(kRealTime);
    SdlSound sound(0);
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet playing = longClip(), twice = firstFrames(16), one = firstFrames(3), other = firstFrames(4);

    // GIVEN the long Clip playing, still being decoded, and a Clip decoded
    // whole by its first voice while its second voice, a quarter second
    // behind, still plays it
    sound.play(playing);
    sound.play(twice);
    const std::size_t behind = outputSamples(path_) + kDeviceRate / 4;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= behind; }));
    sound.play(ByteSet(twice));
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 2; }));
    EXPECT_EQ(sound.decodingClips(), 1);

    // WHEN one more Clip is played past a limit of nothing
    sound.play(one);
    // THEN every Clip a voice plays is kept
    EXPECT_TRUE(sound.isCached(playing));
    EXPECT_TRUE(sound.isCached(twice));
    EXPECT_TRUE(sound.isCached(one));

    // WHEN their voices have ended and another Clip is played
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 1; }));
    sound.play(other);
    // THEN the Clips no voice plays are dropped
    EXPECT_FALSE(sound.isCached(twice));
    EXPECT_FALSE(sound.isCached(one));
    EXPECT_TRUE(sound.isCached(playing));
    EXPECT_TRUE(sound.isCached(other));

    // The long Clip still sounds from its samples.
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 1; }));
    const std::size_t from = outputSamples(path_) + 8192;
    const std::size_t to = from + kDeviceRate / 4;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= to; }));
    EXPECT_FALSE(silent(readOutput(path_, to), from, to));
    EXPECT_EQ(sound.activeVoices(), 1);

    sound.stopAll();
    EXPECT_EQ(sound.decodingClips(), 0);
    EXPECT_EQ(sound.cachedClips(), 0);
    EXPECT_EQ(sound.cachedBytes(), 0u);
}

// Voices started and stopped over and over, some cut off mid-way, some played
// out, with a cache too small for them all: afterwards the kept samples add up
// and the service still plays a Clip exactly. Run under the sanitizers too.
TEST_F(DiskOutput, ManyVoicesStartedAndStoppedLeaveItWorking) {
    useDisk(kFast);
    const ByteSet good = goodClip(), done = soundtest::readTestClip("well_done_24k.wav"),
                  door = soundtest::readTestClip("open_the_door_16k_108.wav"), long_ = longClip();
    const ByteSet* clips[] = {&good, &done, &door, &long_};
    SdlSound sound(bytesOf(good) + bytesOf(done));
    ASSERT_TRUE(sound.deviceOpen());

    for (int round = 0; round < 200; ++round) {
        for (int k = 0; k <= round % 4; ++k) sound.play(ByteSet(*clips[(round + k) % 4]));
        if (round % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        sound.stopAll();
        ASSERT_EQ(sound.activeVoices(), 0) << "round " << round;
        ASSERT_EQ(sound.decodingClips(), 0) << "round " << round;
    }
    std::size_t held = 0;
    for (const ByteSet* c : clips)
        if (sound.isCached(*c)) held += bytesOf(*c);
    EXPECT_EQ(sound.cachedBytes(), held);
    EXPECT_LE(sound.cachedBytes(), bytesOf(good) + bytesOf(done));

    const std::size_t from = outputSamples(path_) + 8192;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= from; }));
    ASSERT_TRUE(playToEnd(sound, good));
    const Samples decoded = ui::decodeClip(good);
    const std::size_t wanted = outputSamples(path_) + decoded.size() * 3 + kDeviceRate / 4;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    const Samples all = readOutput(path_, wanted);
    EXPECT_TRUE(findClipIn(Samples(all.begin() + std::ptrdiff_t(from), all.end()), decoded, 3));
}

struct BadClip {
    const char* name;
    ByteSet (*make)();
};

void PrintTo(const BadClip& c, std::ostream* os) { *os << c.name; }

class DiskOutputBadClip : public DiskOutput, public testing::WithParamInterface<BadClip> {};

TEST_P(DiskOutputBadClip, IsNotHeard) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    sound.play(GetParam().make());
    EXPECT_EQ(sound.activeVoices(), 0);
    // Give the mixer time to write well past the play; all of it is silence.
    const std::size_t wanted = outputSamples(path_) + kDeviceRate;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    const Samples out = readOutput(path_, wanted);
    EXPECT_TRUE(silent(out, 0, out.size()));
}

// Slowed, or as the only part of a sequence, it is not heard either, and the
// sequence ends NotHeard.
TEST_P(DiskOutputBadClip, IsNotHeardSlowedNorInASequence) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    sound.playAtSpeed(GetParam().make(), ui::PlaySpeed::Half);
    std::vector<ui::PlayEnd> ends;
    sound.playInTurn({ui::SoundPart::clip(GetParam().make(), ui::PlaySpeed::ThreeQuarters)},
                     [&](ui::PlayEnd e) { ends.push_back(e); });
    EXPECT_EQ(sound.activeVoices(), 0);
    EXPECT_EQ(sound.lengthMs(GetParam().make()), 0);
    const std::size_t wanted = outputSamples(path_) + kDeviceRate / 2;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= wanted; }));
    const Samples out = readOutput(path_, wanted);
    EXPECT_TRUE(silent(out, 0, out.size()));
    sound.deliverCompletions();
    EXPECT_EQ(ends, std::vector<ui::PlayEnd>{ui::PlayEnd::NotHeard});
}

const BadClip kBadClips[] = {
    {"empty_input", [] { return ByteSet(); }},
    {"last_byte_missing",
     [] {
         ByteSet b = goodClip();
         b.pop_back();
         return b;
     }},
    {"pcm_format_tag",
     [] {
         ByteSet b = goodClip();
         soundtest::put16(b, 20, 1);
         return b;
     }},
    {"data_is_not_mpeg", [] { return ui::makeClip(ByteSet(72 * 20, 0), 16000, 2000, 72); }},
    {"header_rate_differs_from_frames",
     [] { return ui::makeClip(soundtest::framesOf(soundtest::readTestClip("well_done_24k.wav")), 16000, 3000, 72); }},
    {"rate_changes_mid_way", [] { return soundtest::rateChangingClip(); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DiskOutputBadClip, testing::ValuesIn(kBadClips),
                         [](const testing::TestParamInfo<BadClip>& p) { return std::string(p.param.name); });

struct NoDeviceCase {
    const char* name;
    const char* driver;
    const char* diskFile;
};

void PrintTo(const NoDeviceCase& c, std::ostream* os) { *os << c.name; }

class NoDevice : public testing::TestWithParam<NoDeviceCase> {};

TEST_P(NoDevice, EveryCallIsASilentNoOp) {
    setEnv("SDL_AUDIODRIVER", GetParam().driver);
    setEnv("SDL_DISKAUDIOFILE", GetParam().diskFile);
    setEnv("SDL_DISKAUDIODELAY", nullptr);
    SdlSound sound;
    EXPECT_FALSE(sound.deviceOpen());
    sound.play(goodClip());
    EXPECT_EQ(sound.activeVoices(), 0);
    EXPECT_EQ(sound.cachedClips(), 0);
    EXPECT_EQ(sound.cachedBytes(), 0u);
    sound.stopAll();
    EXPECT_EQ(sound.activeVoices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDevice,
                         testing::Values(NoDeviceCase{"unknown_driver", "no-such-driver", nullptr},
                                         NoDeviceCase{"device_does_not_open", "disk", "/nonexistent-dir/out.raw"}),
                         [](const testing::TestParamInfo<NoDeviceCase>& p) { return std::string(p.param.name); });

}  // namespace
