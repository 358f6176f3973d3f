// Sound, message boxes, random numbers, screen and loading indicator as the
// Runtime passes them to its services.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/clip.h"

#include "ui/headless.h"

namespace ui {
namespace {

// The fake clock stands still except when told to move: wait(3000) takes it from 40 to 3040, which
// is the time logged for the second play. A stop is logged even when nothing is playing, so the
// log holds three entries for two plays.
TEST(Sound, PlaysAndStopsAreLoggedWithTheClockTime) {
    Headless h;
    ByteSet clip{1, 2, 3};
    h.clock.now = 40;
    h.rt.stopSound();
    h.rt.playClip(clip);
    h.rt.wait(3000);
    h.rt.playClip(ByteSet{9});
    ASSERT_EQ(h.sound.log.size(), 3u);
    EXPECT_TRUE(h.sound.log[0].stop);
    EXPECT_EQ(h.sound.log[1].clip, clip);
    EXPECT_EQ(h.sound.log[1].hash, clipHash(clip));
    EXPECT_EQ(h.sound.log[1].atMs, 40);
    EXPECT_EQ(h.sound.log[2].atMs, 3040);
    EXPECT_EQ(h.sound.playCount(), 2);
    EXPECT_EQ(h.sound.stopCount(), 1);
    EXPECT_EQ(h.sound.lastPlayed(), ByteSet{9});
    EXPECT_NE(clipHash(clip), clipHash(ByteSet{9}));
}

// A Clip of 360 ms by its header (720 bytes at 2000 bytes a second).
ByteSet clipOf360Ms(std::uint8_t fill = 0) { return makeClip(ByteSet(720, fill), 16000, 2000, 72); }

TEST(Sound, SequencesAndRecordingsAreLoggedInOrderWithWhatTheyHold) {
    Headless h;
    const ByteSet clip = clipOf360Ms();
    // 480 samples at 48000 a second are 10 ms; the sequence must hand them over complete.
    const Recording voice(48000, std::vector<std::int16_t>(480, 7));
    h.clock.now = 10;
    h.sound.playInTurn({SoundPart::clip(clip, PlaySpeed::ThreeQuarters), SoundPart::pause(600),
                        SoundPart::recording(voice)});
    h.clock.now = 20;
    EXPECT_EQ(h.sound.record(1860, {}), RecordStart::Started);
    // Logged as a sequence of one part, which is why the InTurn count below is 2.
    h.sound.playAtSpeed(clip, PlaySpeed::Half);

    ASSERT_EQ(h.sound.log.size(), 3u);
    const auto& seq = h.sound.log[0];
    EXPECT_EQ(seq.call, FakeSound::Call::InTurn);
    EXPECT_EQ(seq.atMs, 10);
    ASSERT_EQ(seq.parts.size(), 3u);
    EXPECT_EQ(seq.parts[0].kind(), SoundPart::Kind::Clip);
    EXPECT_EQ(seq.parts[0].clipBytes(), clip);
    EXPECT_EQ(seq.parts[0].speed(), PlaySpeed::ThreeQuarters);
    EXPECT_EQ(seq.parts[1].pauseMs(), 600);
    EXPECT_EQ(seq.parts[2].recorded().samples().size(), 480u);
    EXPECT_EQ(h.sound.log[1].call, FakeSound::Call::Record);
    EXPECT_EQ(h.sound.log[1].recordMs, 1860);
    EXPECT_EQ(h.sound.log[1].atMs, 20);
    // Asked for while recording: logged, not heard.
    EXPECT_EQ(h.sound.log[2].parts.at(0).speed(), PlaySpeed::Half);
    EXPECT_FALSE(h.sound.log[2].heard);
    // Counts neither sequences nor plays at a chosen speed, only plays such as those made by
    // playClip.
    EXPECT_EQ(h.sound.playCount(), 0);
    EXPECT_EQ(h.sound.calls(FakeSound::Call::InTurn).size(), 2u);
}

// The order of completions as a test sees them, named by what reported.
struct Reports {
    std::vector<std::string> said;
    PlayDone sequence(std::string name) {
        return [this, name](PlayEnd e) {
            said.push_back(name + (e == PlayEnd::Played ? " played" : e == PlayEnd::Stopped ? " stopped" : " not heard"));
        };
    }
    // A finished recording also reports its sample count, so a test can check the length without
    // keeping the samples.
    RecordDone recording(std::string name) {
        return [this, name](const RecordResult& r) {
            said.push_back(name + (r.end == RecordResult::End::Recorded
                                       ? " recorded " + std::to_string(r.recording.samples().size())
                                       : " stopped"));
        };
    }
};

TEST(Sound, CompletionsComeOnlyWhenDeliveredAndInTheOrderThingsEnded) {
    Headless h;
    Reports r;
    h.sound.playInTurn({SoundPart::clip(clipOf360Ms())}, r.sequence("a"));
    h.sound.playInTurn({SoundPart::pause(100)}, r.sequence("b"));
    // These bytes are no playable clip, so this sequence ends at once, but its report waits for
    // the next delivery like the others. Only "a" and "b" count as sounding.
    h.sound.playInTurn({SoundPart::clip(ByteSet{1, 2})}, r.sequence("nothing playable"));
    EXPECT_TRUE(r.said.empty()) << "completed inside the call";
    EXPECT_EQ(h.sound.sounding(), 2);

    // Ends the oldest sounding sequence and then delivers what is pending. The unplayable one
    // ended earlier, so its report comes before "a played".
    EXPECT_TRUE(h.sound.finishPlaying());
    EXPECT_EQ(r.said, (std::vector<std::string>{"nothing playable not heard", "a played"}));
    // Ends "b" but only queues its report; deliverCompletions hands it over.
    h.sound.stopAll();
    EXPECT_EQ(r.said.size(), 2u) << "stopAll delivered inside the call";
    h.sound.deliverCompletions();
    EXPECT_EQ(r.said.back(), "b stopped");
    EXPECT_FALSE(h.sound.finishPlaying());
    EXPECT_EQ(h.sound.sounding(), 0);
}

TEST(Sound, RecordingsComeFromTheScriptThenAsSilenceOfTheirLength) {
    Headless h;
    Reports r;
    // A scripted recording is returned as it is: 100 samples, although 2000 ms were asked for.
    h.sound.recordings.push_back(Recording(48000, std::vector<std::int16_t>(100, 5)));
    EXPECT_EQ(h.sound.record(2000, r.recording("first")), RecordStart::Started);
    EXPECT_TRUE(h.sound.recording());
    // A refused request never calls its completion, so "second" is missing from the reports below.
    // It is still logged, as entry 1 of the Record calls.
    EXPECT_EQ(h.sound.record(500, r.recording("second")), RecordStart::Busy);
    EXPECT_TRUE(h.sound.finishRecording());
    EXPECT_FALSE(h.sound.recording());
    // With the script used up, the result is silence of the requested length: 250 ms at 48 samples
    // per ms gives 12000 samples.
    EXPECT_EQ(h.sound.record(250, r.recording("third")), RecordStart::Started);
    EXPECT_TRUE(h.sound.finishRecording());
    // A length below 1 ms is raised to 1 ms, hence 48 samples.
    EXPECT_EQ(h.sound.record(-3, r.recording("too short")), RecordStart::Started);
    EXPECT_TRUE(h.sound.finishRecording());
    EXPECT_FALSE(h.sound.finishRecording());
    EXPECT_EQ(r.said, (std::vector<std::string>{"first recorded 100", "third recorded 12000", "too short recorded 48"}));
    EXPECT_EQ(h.sound.calls(FakeSound::Call::Record)[1].started, RecordStart::Busy);
}

TEST(Sound, StopAllEndsARecordingAndPlaysAreHeardAgain) {
    Headless h;
    Reports r;
    h.sound.record(3000, r.recording("voice"));
    // Started while recording, so it goes unheard and ends at once, ahead of the recording that
    // the stop below ends. The reports follow that order.
    h.sound.playInTurn({SoundPart::clip(clipOf360Ms())}, r.sequence("during"));
    // The Runtime's stop covers recordings as well as plays.
    h.rt.stopSound();
    h.sound.deliverCompletions();
    EXPECT_EQ(r.said, (std::vector<std::string>{"during not heard", "voice stopped"}));
    h.rt.playClip(clipOf360Ms());
    EXPECT_TRUE(h.sound.log.back().heard);
    EXPECT_FALSE(h.sound.finishRecording());
}

TEST(Sound, WithoutACaptureDeviceRecordSaysSoAndNothingComes) {
    Headless h;
    Reports r;
    h.sound.captureDevice = false;
    // The return value is the only notice: no completion is queued, so a caller that waits for the
    // callback would wait for ever.
    EXPECT_EQ(h.sound.record(1000, r.recording("voice")), RecordStart::NoCaptureDevice);
    EXPECT_FALSE(h.sound.recording());
    EXPECT_FALSE(h.sound.finishRecording());
    h.sound.deliverCompletions();
    EXPECT_TRUE(r.said.empty());
}

TEST(Sound, LengthsAndEnvelopesComeFromTheHeaderOrTheScript) {
    Headless h;
    const ByteSet clip = clipOf360Ms(), other = clipOf360Ms(1);
    // Slower play stretches the length: 360 / 0.75 = 480 ms and 360 / 0.5 = 720 ms. Bytes without
    // a usable header have length 0.
    EXPECT_EQ(h.sound.lengthMs(clip), 360);
    EXPECT_EQ(h.sound.lengthMs(clip, PlaySpeed::ThreeQuarters), 480);
    EXPECT_EQ(h.sound.lengthMs(clip, PlaySpeed::Half), 720);
    EXPECT_EQ(h.sound.lengthMs(ByteSet{1, 2, 3}), 0);
    // One level for each 20 ms: 360 / 20 = 18.
    EXPECT_EQ(h.sound.clipEnvelope(clip).levels.size(), 18u);
    EXPECT_TRUE(h.sound.clipEnvelope(ByteSet{1}).levels.empty());
    // Scripted envelopes are keyed by the clip's hash and take precedence over the one derived
    // from the bytes.
    h.sound.envelopes[clipHash(other)] = Envelope{{0.1f, 0.9f}};
    EXPECT_EQ(h.sound.clipEnvelope(other).levels, (std::vector<float>{0.1f, 0.9f}));
}

struct EnvelopeCase {
    const char* name;
    std::vector<std::int16_t> samples;
    int rate;
    std::vector<float> levels;
};

void PrintTo(const EnvelopeCase& c, std::ostream* os) { *os << c.name; }

class LoudnessEnvelope : public testing::TestWithParam<EnvelopeCase> {};

// Levels are relative to a full scale of 32768: samples of 16384 give 0.5, and -1638 gives about
// 0.04999, within the tolerance of 0.05. A shorter last step is averaged over the samples it has:
// five of 8192 give 0.25, where dividing by a full 20 would give 0.125. No samples, or a rate of
// 0, give no levels.
TEST_P(LoudnessEnvelope, IsTheRmsOfEachTwentyMilliseconds) {
    const Envelope e = loudnessEnvelope(GetParam().samples, GetParam().rate);
    // Must stop the test on a mismatch, because the loop indexes both lists by the same i.
    ASSERT_EQ(e.levels.size(), GetParam().levels.size());
    for (std::size_t i = 0; i < e.levels.size(); ++i) EXPECT_NEAR(e.levels[i], GetParam().levels[i], 1e-4) << i;
}

std::vector<std::int16_t> joined(std::initializer_list<std::vector<std::int16_t>> parts) {
    std::vector<std::int16_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// At 1000 samples a second a step is 20 samples.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoudnessEnvelope,
    testing::Values(
        EnvelopeCase{"nothing", {}, 1000, {}},
        EnvelopeCase{"no_rate", std::vector<std::int16_t>(40, 100), 0, {}},
        EnvelopeCase{"silence", std::vector<std::int16_t>(40, 0), 1000, {0, 0}},
        EnvelopeCase{"half_scale_then_quiet",
                     joined({std::vector<std::int16_t>(20, 16384), std::vector<std::int16_t>(20, -1638)}),
                     1000,
                     {0.5f, 0.05f}},
        EnvelopeCase{"last_step_shorter", joined({std::vector<std::int16_t>(20, 0), std::vector<std::int16_t>(5, 8192)}),
                     1000,
                     {0, 0.25f}},
        EnvelopeCase{"sign_does_not_matter",
                     [] {
                         std::vector<std::int16_t> s(20);
                         // The samples alternate in sign and average to zero, so a plain mean
                         // would give 0; squaring first gives 0.5.
                         for (std::size_t i = 0; i < s.size(); ++i) s[i] = std::int16_t(i % 2 ? 16384 : -16384);
                         return s;
                     }(),
                     1000,
                     {0.5f}}),
    [](const testing::TestParamInfo<EnvelopeCase>& p) { return std::string(p.param.name); });

TEST(Messages, MessageBoxHasTheInformationTitle) {
    Headless h;
    h.rt.messageBox("已经最后一页了！");
    ASSERT_EQ(h.messages.log.size(), 1u);
    // Spelled as bytes so that the expected title doesn't depend on the character set used for
    // string literals.
    EXPECT_EQ(h.messages.log[0].title, "\xD0\xC5\xCF\xA2\xA3\xBA");  // 信息： in GBK
    EXPECT_EQ(h.messages.log[0].text, "已经最后一页了！");
    EXPECT_FALSE(h.messages.log[0].yesNo);
}

TEST(Messages, QuestionsFollowTheScriptThenAnswerNo) {
    Headless h;
    // One scripted answer for two questions: the second runs past the script and gets no.
    h.messages.script({true});
    EXPECT_TRUE(h.rt.askYesNo("答案填写不正确！是否提示正确答案？", "答案不正确！"));
    EXPECT_FALSE(h.rt.askYesNo("again?", "t"));
    ASSERT_EQ(h.messages.log.size(), 2u);
    EXPECT_TRUE(h.messages.log[0].yesNo);
    EXPECT_EQ(h.messages.log[0].title, "答案不正确！");
    EXPECT_TRUE(h.messages.log[0].answer);
    EXPECT_FALSE(h.messages.log[1].answer);
}

TEST(Services, WithoutSoundWaitsOrMessagesNothingFails) {
    FakeClock clock;
    clock.now = 1234;
    FakeScreen screen(800, 600);
    // Only the clock and the screen are supplied. Calls that need another service do nothing, and
    // a question is answered no.
    Runtime rt{Services{clock, screen}};
    rt.playClip(ByteSet{1});
    rt.stopSound();
    rt.wait(10);
    rt.messageBox("x");
    EXPECT_FALSE(rt.askYesNo("x", "y"));
    EXPECT_EQ(rt.screenWidth(), 800);
    EXPECT_EQ(rt.screenHeight(), 600);
    // Without a service for waiting, wait(10) returns without moving the clock.
    EXPECT_EQ(rt.nowMs(), 1234);
    rt.seedRandom();
    int n = rt.randomInt(1, 6);
    EXPECT_TRUE(n >= 1 && n <= 6);
}

TEST(Screen, SizeComesFromTheScreen) {
    Headless h;
    // Changed after the Runtime was built, so the size has to be read from the screen at each call
    // and not kept from the start.
    h.screen.widthPx = 1280;
    h.screen.heightPx = 1024;
    EXPECT_EQ(h.rt.screenWidth(), 1280);
    EXPECT_EQ(h.rt.screenHeight(), 1024);
}

TEST(Loading, ShownAndHiddenAreToldToTheView) {
    Headless h;
    h.rt.showLoading({});
    h.rt.hideLoading();
    EXPECT_EQ(h.view.calls, (std::vector<std::string>{"loading", "loadingHidden"}));
}

struct RangeCase {
    const char* name;
    int low, high;
};

void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }

class RandomInt : public testing::TestWithParam<RangeCase> {};

TEST_P(RandomInt, StaysInTheClosedRangeAndReachesBothEnds) {
    Headless h;
    h.rt.seedRandom();
    auto [low, high] = std::pair{GetParam().low, GetParam().high};
    std::set<int> seen;
    // With even draws, the widest range, 1 to 100, misses a given end in all 2000 tries with a
    // chance of about 0.99^2000, or two in a billion. Far fewer rounds would make the checks on
    // both ends fail now and then.
    for (int i = 0; i < 2000; ++i) {
        int n = h.rt.randomInt(low, high);
        ASSERT_GE(n, low);
        ASSERT_LE(n, high);
        seen.insert(n);
    }
    EXPECT_TRUE(seen.count(low));
    EXPECT_TRUE(seen.count(high));
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomInt,
                         testing::Values(RangeCase{"OneToThree", 1, 3}, RangeCase{"TwoValues", 0, 1},
                                         RangeCase{"Negative", -5, -2}, RangeCase{"OneToHundred", 1, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Random, EmptyOrSingleRangeGivesLow) {
    Headless h;
    h.rt.seedRandom();
    EXPECT_EQ(h.rt.randomInt(7, 7), 7);
    // A low end above the high end isn't swapped; low is returned as it is.
    EXPECT_EQ(h.rt.randomInt(9, 3), 9);
}

TEST(Random, TwoReseedsInOneClockTickCanDiffer) {
    Headless h;
    h.clock.now = 123456;  // the clock does not move between the reseeds
    bool differed = false;
    // Two different seeds may still draw the same number, about once in 100, so one equal pair
    // proves nothing. Twenty equal pairs in a row would mean that reseeding in one tick repeats
    // the seed.
    for (int pair = 0; pair < 20 && !differed; ++pair) {
        h.rt.seedRandom();
        int first = h.rt.randomInt(1, 100);
        h.rt.seedRandom();
        differed = h.rt.randomInt(1, 100) != first;
    }
    EXPECT_TRUE(differed);
}

// What varies the seed within a tick belongs to each Runtime: both are new and seeded once, so
// they agree. State shared between Runtimes would make b start differently from a.
TEST(Random, SameClockAndOffsetGiveTheSameSequence) {
    Headless a, b;
    a.clock.now = b.clock.now = 99;
    a.rt.seedRandom();
    b.rt.seedRandom();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.rt.randomInt(1, 1000), b.rt.randomInt(1, 1000));
}

}  // namespace
}  // namespace ui
