// Slowed plays and sequences: the stretcher on its own, and the SDL sound
// service against SDL's disk driver, measured from what it writes (how long
// a slowed Clip lasts, its pitch, the samples themselves and where they
// start).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <optional>
#include <thread>

#include "disktest.h"
#include "testclips.h"
#include "ui/sound/clipdecoder.h"
#include "ui/sound/sdlsound.h"
#include "ui/sound/stretcher.h"

namespace {

using namespace soundtest;
using ui::PlayEnd;
using ui::PlaySpeed;
using ui::SdlSound;
using ui::SoundPart;

int rateOf(const ByteSet& clip) { return ui::ClipStream(clip).sampleRate(); }

// --- The stretcher ------------------------------------------------------

struct PieceCase {
    const char* name;
    std::size_t putPiece;   // samples handed over per put
    std::size_t takePiece;  // room given per take
    PlaySpeed speed;
};

void PrintTo(const PieceCase& c, std::ostream* os) { *os << c.name; }

class StretcherPieces : public testing::TestWithParam<PieceCase> {};

// However the samples are handed over and taken, a little at a time (as the
// mixer does) or all at once, the stretched samples are the same.
TEST_P(StretcherPieces, GiveTheSameSamplesAsAllAtOnce) {
    const ByteSet clip = readTestClip("open_the_door_16k_108.wav");
    const Samples in = ui::decodeClip(clip);
    ASSERT_FALSE(in.empty());
    const Samples whole = ui::stretchSamples(in, 16000, GetParam().speed);

    ui::Stretcher s(16000, GetParam().speed);
    Samples got;
    Samples room(GetParam().takePiece);
    const auto drain = [&] {
        while (const std::size_t n = s.take(room)) got.insert(got.end(), room.begin(), room.begin() + std::ptrdiff_t(n));
    };
    for (std::size_t at = 0; at < in.size(); at += GetParam().putPiece) {
        s.put(std::span(in).subspan(at, std::min(GetParam().putPiece, in.size() - at)));
        drain();
    }
    s.finish();
    drain();
    EXPECT_TRUE(s.finished());
    EXPECT_EQ(s.ready(), 0u);
    EXPECT_EQ(got, whole);
}

INSTANTIATE_TEST_SUITE_P(Cases, StretcherPieces,
                         testing::Values(PieceCase{"one_sample_in_one_out", 1, 1, PlaySpeed::ThreeQuarters},
                                         PieceCase{"frames_in_device_buffers_out", 576, 342, PlaySpeed::ThreeQuarters},
                                         PieceCase{"odd_pieces_half_speed", 333, 77, PlaySpeed::Half},
                                         PieceCase{"long_pieces_half_speed", 5000, 9000, PlaySpeed::Half}),
                         [](const testing::TestParamInfo<PieceCase>& p) { return std::string(p.param.name); });

TEST(Stretcher, LengthGrowsByTheSpeed) {
    const Samples in = ui::decodeClip(goodClip());
    for (PlaySpeed speed : {PlaySpeed::ThreeQuarters, PlaySpeed::Half}) {
        const double want = double(in.size()) / ui::speedFactor(speed);
        EXPECT_NEAR(double(ui::stretchSamples(in, 16000, speed).size()), want, want * 0.01);
    }
}

TEST(Stretcher, NothingInGivesNothingOutAndInputAfterTheEndIsIgnored) {
    ui::Stretcher s(16000, PlaySpeed::Half);
    s.finish();
    Samples room(1000);
    EXPECT_EQ(s.take(room), 0u);
    const Samples more(5000, 1000);
    s.put(more);
    EXPECT_EQ(s.take(room), 0u);
    EXPECT_TRUE(ui::stretchSamples({}, 16000, PlaySpeed::ThreeQuarters).empty());
}

// --- Measuring the output ------------------------------------------------

constexpr int kAudible = 1000;

// Output samples from the first to the last audible one.
std::size_t audibleSpan(const Samples& s) {
    const auto loud = [](std::int16_t v) { return v > kAudible || v < -kAudible; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end()) return 0;
    const auto last = std::find_if(s.rbegin(), s.rend(), loud);
    return std::size_t(last.base() - first);
}

struct Pitch {
    double hz = 0;
    int voicedFrames = 0;
};

// The median pitch of the voiced 40 ms frames of 48 kHz output, by
// autocorrelation at 16 kHz: a frame is voiced when it is loud enough and
// alike enough to itself one period later; its period is the shortest lag
// whose likeness comes near the best (a period's multiples are as alike),
// refined between the neighbouring lags.
Pitch medianPitch(const Samples& s48) {
    std::vector<double> x(s48.size() / 3);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = (s48[3 * i] + s48[3 * i + 1] + s48[3 * i + 2]) / 3.0;
    constexpr std::size_t kFrame = 640, kHop = 320, kMinLag = 40, kMaxLag = 230;  // 400 Hz .. 70 Hz
    std::vector<double> pitches;
    std::vector<double> r(kMaxLag + 2);
    for (std::size_t f = 0; f + kFrame + kMaxLag + 1 < x.size(); f += kHop) {
        double energy = 0;
        for (std::size_t i = f; i < f + kFrame; ++i) energy += x[i] * x[i];
        if (std::sqrt(energy / kFrame) < 600) continue;
        double best = 0;
        for (std::size_t lag = kMinLag - 1; lag <= kMaxLag + 1; ++lag) {
            double xy = 0, yy = 0;
            for (std::size_t i = f; i < f + kFrame; ++i) {
                xy += x[i] * x[i + lag];
                yy += x[i + lag] * x[i + lag];
            }
            r[lag] = yy > 0 ? xy / std::sqrt(energy * yy) : 0;
            if (lag >= kMinLag && lag <= kMaxLag) best = std::max(best, r[lag]);
        }
        if (best < 0.7) continue;
        for (std::size_t lag = kMinLag; lag <= kMaxLag; ++lag) {
            if (r[lag] < 0.9 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1]) continue;
            const double den = r[lag - 1] - 2 * r[lag] + r[lag + 1];
            const double shift = den != 0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / den : 0;
            pitches.push_back(16000.0 / (double(lag) + shift));
            break;
        }
    }
    if (pitches.empty()) return {};
    std::nth_element(pitches.begin(), pitches.begin() + std::ptrdiff_t(pitches.size() / 2), pitches.end());
    return {pitches[pitches.size() / 2], int(pitches.size())};
}

// What the output holds from where the play started (the sound started by
// start(), heard alone) until its voice has ended, with a little after.
template <typename F>
std::optional<Samples> heardAlone(SdlSound& sound, const std::string& path, F start) {
    start();
    const std::size_t at = sound.lastStartPosition();  // where in the file does not matter here
    if (!eventually([&] { return sound.activeVoices() == 0; })) return std::nullopt;
    const std::size_t end = sound.outputPosition() + kDeviceRate / 10;
    if (!eventually([&] { return outputSamples(path) >= end; })) return std::nullopt;
    const Samples all = readOutput(path, end);
    return Samples(all.begin() + std::ptrdiff_t(at), all.end());
}

struct SlowCase {
    const char* name;
    const char* file;
    PlaySpeed speed;
    double knownHz;  // the pitch the Clip was made with; 0 for speech
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

const SlowCase kSlowCases[] = {
    {"tone_three_quarters", "tone_200_16k.wav", PlaySpeed::ThreeQuarters, 200},
    {"tone_half", "tone_200_16k.wav", PlaySpeed::Half, 200},
    {"speech_three_quarters", "good_morning_16k.wav", PlaySpeed::ThreeQuarters, 0},
    {"speech_half", "good_morning_16k.wav", PlaySpeed::Half, 0},
    {"speech_24k_three_quarters", "well_done_24k.wav", PlaySpeed::ThreeQuarters, 0},
    {"speech_108_byte_frames_half", "open_the_door_16k_108.wav", PlaySpeed::Half, 0},
};

class SlowedPlay : public DiskOutput, public testing::WithParamInterface<SlowCase> {};

// Played at its own speed and then slowed, the Clip lasts 1 / speed as long
// and keeps its median pitch, each within 3%.
TEST_P(SlowedPlay, LastsLongerByTheSpeedAndKeepsItsPitch) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = readTestClip(GetParam().file);
    const auto normal = heardAlone(sound, path_, [&] { sound.play(clip); });
    const auto slowed = heardAlone(sound, path_, [&] { sound.playAtSpeed(clip, GetParam().speed); });
    ASSERT_TRUE(normal && slowed);

    const double factor = 1 / ui::speedFactor(GetParam().speed);
    const double spanRatio = double(audibleSpan(*slowed)) / double(audibleSpan(*normal));
    EXPECT_NEAR(spanRatio, factor, factor * 0.03);

    const Pitch before = medianPitch(*normal), after = medianPitch(*slowed);
    ASSERT_GE(before.voicedFrames, 5);
    ASSERT_GE(after.voicedFrames, 5);
    EXPECT_NEAR(after.hz / before.hz, 1.0, 0.03) << before.hz << " Hz became " << after.hz << " Hz";
    if (GetParam().knownHz > 0) {
        EXPECT_NEAR(before.hz, GetParam().knownHz, GetParam().knownHz * 0.01);
    }
}

// The slowed Clip's first sample goes out at the start of the first device
// buffer after the request (the mixer's place then), and what follows is
// the whole stretched Clip, sample for sample, brought to the device rate.
TEST_P(SlowedPlay, SoundsTheStretchedSamplesFromTheNextBuffer) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = readTestClip(GetParam().file);
    const int rate = rateOf(clip);
    const Samples want =
        upsample(ui::stretchSamples(ui::decodeClip(clip), rate, GetParam().speed), kDeviceRate / std::size_t(rate));
    const auto file = fileLead(sound, path_);
    ASSERT_TRUE(file);

    // Heard twice: once decoding the Clip as it goes, once from the samples kept.
    std::size_t from = file->after;  // the output before is done with
    for (int round = 0; round < 2; ++round) {
        sound.playAtSpeed(clip, GetParam().speed);
        const std::size_t at = sound.lastStartPosition() + file->lead;
        ASSERT_GE(at, from);
        ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
        const std::size_t end = at + want.size() + kDeviceRate / 10;
        ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= end; }));
        const Samples out = readOutput(path_, end);
        EXPECT_TRUE(soundsAlone(Samples(out.begin() + std::ptrdiff_t(from), out.end()), at - from, want))
            << "round " << round;
        EXPECT_TRUE(sound.isCached(clip));
        from = end;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowedPlay, testing::ValuesIn(kSlowCases),
                         [](const testing::TestParamInfo<SlowCase>& p) { return std::string(p.param.name); });

// A Clip played at its speed and slowed at once shares one decoding: the
// output is the two voices added, each from its own start.
TEST_F(DiskOutput, NormalAndSlowedVoicesOfOneClipShareItsSamples) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const ByteSet clip = readTestClip("open_the_door_16k_108.wav");
    const Samples decoded = ui::decodeClip(clip);
    const Samples normal = upsample(decoded, 3);
    const Samples slowed = upsample(ui::stretchSamples(decoded, 16000, PlaySpeed::Half), 3);
    const auto file = fileLead(sound, path_);
    ASSERT_TRUE(file);

    sound.play(clip);
    const std::size_t at1 = sound.lastStartPosition() + file->lead;
    sound.playAtSpeed(ByteSet(clip), PlaySpeed::Half);
    const std::size_t at2 = sound.lastStartPosition() + file->lead;
    EXPECT_EQ(sound.cachedClips(), 2);  // with the good Clip
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
    const std::size_t end = std::max(at1 + normal.size(), at2 + slowed.size());
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= end + kDeviceRate / 10; }));

    Samples want(end - at1, 0);
    for (std::size_t i = 0; i < normal.size(); ++i) want[i] = normal[i];
    for (std::size_t i = 0; i < slowed.size(); ++i) {
        const int sum = want[at2 - at1 + i] + slowed[i];
        want[at2 - at1 + i] = std::int16_t(std::clamp(sum, -32768, 32767));
    }
    const Samples out = readOutput(path_, end + kDeviceRate / 10);
    EXPECT_TRUE(soundsAlone(Samples(out.begin() + std::ptrdiff_t(file->after), out.end()), at1 - file->after, want));
}

// --- Sequences -------------------------------------------------------------

// Completions as they are delivered, with the notice counted (it comes
// from the service's own thread).
struct Completions {
    std::atomic<int> notices{0};
    std::vector<std::pair<int, PlayEnd>> ends;  // which sequence, how

    ui::PlayDone forSequence(int which) {
        return [this, which](PlayEnd e) { ends.emplace_back(which, e); };
    }
    // Delivers as each notice comes, as the wiring does, until n have ended.
    bool waitFor(SdlSound& sound, std::size_t n) {
        return eventually([&] {
            if (const int now = notices.load(); now > seen) {
                seen = now;
                sound.deliverCompletions();
            }
            return ends.size() >= n;
        });
    }
    int seen = 0;
};

// A Clip, a pause, a recording and a slowed Clip, one after the other: each
// starts on the sample after the one before ends.
TEST_F(DiskOutput, SequenceSoundsItsPartsBackToBack) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    Completions done;
    sound.setCompletionNotice([&] { ++done.notices; });
    const ByteSet good = goodClip(), door = readTestClip("open_the_door_16k_108.wav");
    Samples ramp(4800);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = std::int16_t(int(i % 2000) * 10 - 10000);
    const ui::Recording recorded(48000, ramp);

    Samples want = upsample(ui::decodeClip(good), 3);
    want.insert(want.end(), kDeviceRate / 20, 0);  // 50 ms
    want.insert(want.end(), ramp.begin(), ramp.end());
    const Samples slowDoor = upsample(ui::stretchSamples(ui::decodeClip(door), 16000, PlaySpeed::ThreeQuarters), 3);
    want.insert(want.end(), slowDoor.begin(), slowDoor.end());

    const auto file = fileLead(sound, path_);
    ASSERT_TRUE(file);
    sound.playInTurn({SoundPart::clip(good), SoundPart::pause(50), SoundPart::recording(recorded),
                      SoundPart::clip(door, PlaySpeed::ThreeQuarters)},
                     done.forSequence(1));
    const std::size_t at = sound.lastStartPosition() + file->lead;
    EXPECT_TRUE(done.ends.empty()) << "completed inside the call";
    ASSERT_TRUE(done.waitFor(sound, 1));
    EXPECT_EQ(done.ends, (std::vector<std::pair<int, PlayEnd>>{{1, PlayEnd::Played}}));
    const std::size_t end = at + want.size() + kDeviceRate / 10;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= end; }));
    const Samples out = readOutput(path_, end);
    EXPECT_TRUE(soundsAlone(Samples(out.begin() + std::ptrdiff_t(file->after), out.end()), at - file->after, want));
}

TEST_F(DiskOutput, SequencesReportTheirEndsInTheOrderTheyEnded) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    Completions done;
    sound.setCompletionNotice([&] { ++done.notices; });
    // The calls that end at once come straight after the short pause, and the
    // slowed long clip (whose first stretch takes a while under a sanitizer on
    // a loaded machine) after them, so the pause cannot end before they are made.
    sound.playInTurn({SoundPart::clip(goodClip()), SoundPart::pause(700)}, done.forSequence(1));
    sound.playInTurn({SoundPart::pause(300)}, done.forSequence(2));
    sound.playInTurn({}, done.forSequence(4));                      // nothing to play
    sound.playInTurn({SoundPart::clip(ByteSet{1, 2, 3})}, done.forSequence(5));  // nothing playable
    sound.playInTurn({SoundPart::clip(longClip(), PlaySpeed::Half)}, done.forSequence(3));
    sound.playInTurn({SoundPart::pause(50)});                        // no completion wanted
    ASSERT_TRUE(done.waitFor(sound, 4));
    EXPECT_EQ(done.ends, (std::vector<std::pair<int, PlayEnd>>{
                             {4, PlayEnd::NotHeard}, {5, PlayEnd::NotHeard}, {2, PlayEnd::Played}, {1, PlayEnd::Played}}));
    EXPECT_EQ(sound.activeVoices(), 1);
    sound.stopAll();
    ASSERT_TRUE(done.waitFor(sound, 5));
    EXPECT_EQ(done.ends.back(), (std::pair<int, PlayEnd>{3, PlayEnd::Stopped}));
    sound.deliverCompletions();
    EXPECT_EQ(done.ends.size(), 5u) << "a sequence reported twice";
}

// A completion may start the next sound: it runs outside the service's locks.
TEST_F(DiskOutput, CompletionCanStartTheNextSequence) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    Completions done;
    sound.setCompletionNotice([&] { ++done.notices; });
    std::function<void(PlayEnd)> again = [&](PlayEnd e) {
        done.ends.emplace_back(int(done.ends.size()), e);
        if (done.ends.size() < 3) sound.playInTurn({SoundPart::pause(40)}, again);
    };
    sound.playInTurn({SoundPart::pause(40)}, again);
    // Only the notices make the completions come.
    ASSERT_TRUE(done.waitFor(sound, 3));
    EXPECT_EQ(done.ends, (std::vector<std::pair<int, PlayEnd>>{
                             {0, PlayEnd::Played}, {1, PlayEnd::Played}, {2, PlayEnd::Played}}));
}

// A slowed Clip stopped mid-way is silent from then on; played again it is
// heard whole.
TEST_F(DiskOutput, SlowedClipStoppedMidWayIsHeardWholeAfter) {
    useDisk(kFast);
    SdlSound sound;
    ASSERT_TRUE(sound.deviceOpen());
    const auto file = fileLead(sound, path_);
    ASSERT_TRUE(file);
    Completions done;
    const ByteSet clip = longClip();
    sound.playInTurn({SoundPart::clip(clip, PlaySpeed::Half)}, done.forSequence(1));
    ASSERT_TRUE(eventually([&] {
        const Samples out = readWritten(path_);
        return !silent(out, file->after, out.size());
    }));
    sound.stopAll();
    EXPECT_EQ(sound.activeVoices(), 0);
    sound.deliverCompletions();
    EXPECT_EQ(done.ends, (std::vector<std::pair<int, PlayEnd>>{{1, PlayEnd::Stopped}}));
    // Past what was mixed before the stop (see StopAllSilencesEveryVoice).
    const std::size_t quietFrom = outputSamples(path_) + 8192;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= quietFrom + kDeviceRate / 4; }));
    EXPECT_TRUE(silent(readOutput(path_, quietFrom + kDeviceRate / 4), quietFrom, quietFrom + kDeviceRate / 4));

    const ByteSet good = goodClip();
    const Samples want = upsample(ui::stretchSamples(ui::decodeClip(good), 16000, PlaySpeed::Half), 3);
    sound.playAtSpeed(good, PlaySpeed::Half);
    const std::size_t at = sound.lastStartPosition() + file->lead;
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
    const std::size_t end = at + want.size() + kDeviceRate / 10;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= end; }));
    const Samples out = readOutput(path_, end);
    ASSERT_GE(at, quietFrom);
    EXPECT_TRUE(soundsAlone(Samples(out.begin() + std::ptrdiff_t(quietFrom), out.end()), at - quietFrom, want));
}

// Slowed voices and sequences started and stopped over and over, with a
// cache too small for all their Clips: afterwards nothing is left sounding
// or waiting, every sequence was reported once, and a slowed Clip is still
// heard exactly. Run under the sanitizers too.
TEST_F(DiskOutput, ManySlowedVoicesAndSequencesStartedAndStoppedLeaveItWorking) {
    useDisk(kFast);
    const ByteSet good = goodClip(), done24 = readTestClip("well_done_24k.wav"),
                  door = readTestClip("open_the_door_16k_108.wav"), long_ = longClip();
    const ByteSet* clips[] = {&good, &done24, &door, &long_};
    SdlSound sound(ui::decodeClip(good).size() * 2);
    ASSERT_TRUE(sound.deviceOpen());
    const auto file = fileLead(sound, path_);
    ASSERT_TRUE(file);
    Completions done;
    int asked = 0;
    for (int round = 0; round < 150; ++round) {
        for (int k = 0; k <= round % 3; ++k) {
            const ByteSet& c = *clips[(round + k) % 4];
            if ((round + k) % 2 == 0)
                sound.playAtSpeed(c, k % 2 ? PlaySpeed::Half : PlaySpeed::ThreeQuarters);
            else
                sound.playInTurn({SoundPart::clip(c, PlaySpeed::Half), SoundPart::pause(10), SoundPart::clip(c)},
                                 done.forSequence(asked++));
        }
        if (round % 5 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
        sound.stopAll();
        ASSERT_EQ(sound.activeVoices(), 0) << "round " << round;
        ASSERT_EQ(sound.decodingClips(), 0) << "round " << round;
    }
    sound.deliverCompletions();
    ASSERT_EQ(done.ends.size(), std::size_t(asked));
    for (int i = 0; i < asked; ++i) EXPECT_EQ(done.ends[std::size_t(i)].first, i);

    const std::size_t from = outputSamples(path_) + 8192;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= from; }));
    const Samples want = upsample(ui::stretchSamples(ui::decodeClip(door), 16000, PlaySpeed::ThreeQuarters), 3);
    sound.playAtSpeed(door, PlaySpeed::ThreeQuarters);
    const std::size_t at = sound.lastStartPosition() + file->lead;
    ASSERT_TRUE(eventually([&] { return sound.activeVoices() == 0; }));
    const std::size_t end = at + want.size() + kDeviceRate / 10;
    ASSERT_TRUE(eventually([&] { return outputSamples(path_) >= end; }));
    const Samples out = readOutput(path_, end);
    ASSERT_GE(at, from);
    EXPECT_TRUE(soundsAlone(Samples(out.begin() + std::ptrdiff_t(from), out.end()), at - from, want));
}

TEST(SoundLength, IsTheClipsSamplesAtTheSpeed) {
    ui::SdlSound sound(SdlSound::kDefaultCacheLimitBytes, SdlSound::Opening::OnRequest);
    for (const TestClip& c : kTestClips) {
        const ByteSet clip = readTestClip(c.file);
        const double ms = double(ui::decodeClip(clip).size()) * 1000 / c.sampleRate;
        EXPECT_EQ(sound.lengthMs(clip), int(ms)) << c.file;
        EXPECT_EQ(sound.lengthMs(clip, PlaySpeed::ThreeQuarters), int(ms / 0.75)) << c.file;
        EXPECT_EQ(sound.lengthMs(clip, PlaySpeed::Half), int(ms * 2)) << c.file;
    }
    EXPECT_EQ(sound.lengthMs(ByteSet{1, 2, 3}), 0);
    EXPECT_EQ(sound.lengthMs({}), 0);
}

TEST(SoundEnvelope, FollowsTheClipsLoudness) {
    ui::SdlSound sound(SdlSound::kDefaultCacheLimitBytes, SdlSound::Opening::OnRequest);
    const ByteSet tone = readTestClip("tone_200_16k.wav");
    const ui::Envelope e = sound.clipEnvelope(tone);
    const std::size_t samples = ui::decodeClip(tone).size();
    EXPECT_EQ(e.levels.size(), (samples + 319) / 320);  // 20 ms at 16 kHz
    // A sawtooth 10 dB below full scale: its RMS is a third of that over the root of 3.
    const double steady = std::pow(10.0, -10.0 / 20) / std::sqrt(3.0);
    const std::size_t mid = e.levels.size() / 2;
    for (std::size_t i = mid - 20; i < mid + 20; ++i) EXPECT_NEAR(e.levels[i], steady, steady * 0.1) << "step " << i;
    // The first steps hold the decoder's delay and the fade in.
    EXPECT_LT(e.levels.front(), steady / 4);
    EXPECT_TRUE(sound.clipEnvelope(ByteSet{1, 2, 3}).levels.empty());
}

}  // namespace
