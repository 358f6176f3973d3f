// Decoding Clips to samples: exact sample counts for whole frames, nothing
// for Clips that are not what their header says.
#include "ui/sound/clipdecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "testclips.h"

namespace {

using soundtest::TestClip;
using ui::ByteSet;

// Checks decoding done in two ways: decodeClip gives the whole Clip at once, and ClipStream gives
// one frame for each call to next until it answers End or Failed. The expected lengths come from
// the size of the data chunk, and decodeClip's result is the yardstick for the stream. A bad Clip
// must be refused by both, by the stream already when it is opened.
constexpr std::size_t kSamplesPerFrame = 576;  // MPEG-2 layer III

// GoogleTest takes only letters, digits and underscores in these names, so the extension goes:
// good_morning_16k.wav becomes good_morning_16k.
std::string clipName(const testing::TestParamInfo<TestClip>& p) {
    std::string name = p.param.file;
    return name.substr(0, name.find('.'));
}

class DecodeCommittedClip : public testing::TestWithParam<TestClip> {};

TEST_P(DecodeCommittedClip, GivesAFullFrameOfSamplesPerFrame) {
    const ByteSet clip = soundtest::readTestClip(GetParam().file);
    const std::size_t frames = soundtest::framesOf(clip).size() / std::size_t(GetParam().blockSize);
    // Keeps a Clip with next to no frames from passing on a trivial count.
    ASSERT_GT(frames, 10u);
    const auto samples = ui::decodeClip(clip);
    EXPECT_EQ(samples.size(), frames * kSamplesPerFrame);
    // Speech, not silence: some samples are loud.
    const auto loudest = std::max_element(samples.begin(), samples.end(),
                                          [](int a, int b) { return std::abs(a) < std::abs(b); });
    ASSERT_NE(loudest, samples.end());
    EXPECT_GT(std::abs(*loudest), 1000);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DecodeCommittedClip, testing::ValuesIn(soundtest::kTestClips), clipName);

class StreamCommittedClip : public testing::TestWithParam<TestClip> {};

TEST_P(StreamCommittedClip, FramesGiveTheDecodedSamplesInOrder) {
    const ByteSet clip = soundtest::readTestClip(GetParam().file);
    const auto whole = ui::decodeClip(clip);
    ui::ClipStream stream(clip);
    ASSERT_TRUE(stream.ok());
    EXPECT_EQ(stream.sampleRate(), GetParam().sampleRate);
    EXPECT_EQ(stream.totalSamples(), whole.size());

    std::vector<std::int16_t> joined;
    std::int16_t frame[ui::ClipStream::kMaxFrameSamples];
    std::size_t written = 0;
    ui::ClipStream::Step step;
    // Leaves on End and on Failed alike, so the step is checked afterwards to tell a finished Clip
    // from a broken one.
    while ((step = stream.next(frame, std::size(frame), written)) == ui::ClipStream::Step::Frame) {
        EXPECT_EQ(written, kSamplesPerFrame);
        joined.insert(joined.end(), frame, frame + written);
    }
    EXPECT_EQ(step, ui::ClipStream::Step::End);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(joined, whole);
}

TEST_P(StreamCommittedClip, FrameWithoutRoomFails) {
    ui::ClipStream stream(soundtest::readTestClip(GetParam().file));
    std::int16_t frame[kSamplesPerFrame];
    // Starts at 1 so that the check below shows next setting it to 0 on failure.
    std::size_t written = 1;
    // The buffer does hold 576, but next is told 575: a frame that does not fit fails as a whole
    // and is not cut short.
    EXPECT_EQ(stream.next(frame, kSamplesPerFrame - 1, written), ui::ClipStream::Step::Failed);
    EXPECT_EQ(written, 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, StreamCommittedClip, testing::ValuesIn(soundtest::kTestClips), clipName);

struct CutCase {
    const char* name;
    std::size_t bytes;  // of the data chunk kept
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class DecodeCutData : public testing::TestWithParam<CutCase> {};

TEST_P(DecodeCutData, DecodesTheWholeFramesOnly) {
    const ByteSet frames = soundtest::framesOf(soundtest::readTestClip("good_morning_16k.wav"));
    const std::size_t keep = GetParam().bytes;
    ASSERT_LE(keep, frames.size());
    // makeClip puts whatever bytes are kept into a consistent container, so the cut shows only in
    // the frames.
    const ByteSet clip = ui::makeClip(ui::ByteView(frames).first(keep), 16000, 2000, 72);
    // Integer division drops the partial frame: 6 * 72 - 1 = 431 bytes hold 5 whole frames, or
    // 2880 samples, and 40 bytes hold none.
    EXPECT_EQ(ui::decodeClip(clip).size(), keep / 72 * kSamplesPerFrame);
}

INSTANTIATE_TEST_SUITE_P(Cuts, DecodeCutData,
                         testing::Values(CutCase{"one_frame", 72}, CutCase{"five_frames", 5 * 72},
                                         CutCase{"five_frames_and_a_byte", 5 * 72 + 1},
                                         CutCase{"five_frames_and_a_half", 5 * 72 + 36},
                                         CutCase{"one_byte_short_of_six_frames", 6 * 72 - 1},
                                         CutCase{"part_of_a_frame", 40}),
                         [](const testing::TestParamInfo<CutCase>& p) { return std::string(p.param.name); });

struct BadCase {
    const char* name;
    // Called inside the test, so the files are read then and not while the table is set up.
    ByteSet (*make)();
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class DecodeBadClip : public testing::TestWithParam<BadCase> {};

TEST_P(DecodeBadClip, GivesNoSamples) {
    const ByteSet clip = GetParam().make();
    EXPECT_TRUE(ui::decodeClip(clip).empty());
    // This holds for a fault deep in the frames too, such as a rate that changes half way: a
    // caller learns of it before taking the first sample.
    EXPECT_FALSE(ui::ClipStream(clip).ok()) << "not refused when opened";
}

const BadCase kBadCases[] = {
    {"empty_input", [] { return ByteSet(); }},
    {"frames_without_container",
     [] { return soundtest::framesOf(soundtest::readTestClip("good_morning_16k.wav")); }},
    {"truncated_container",
     [] {
         ByteSet b = soundtest::readTestClip("good_morning_16k.wav");
         b.resize(b.size() / 2);
         return b;
     }},
    {"header_rate_differs_from_frames",
     [] { return ui::makeClip(soundtest::framesOf(soundtest::readTestClip("well_done_24k.wav")), 16000, 3000, 72); }},
    {"no_data", [] { return ui::makeClip({}, 16000, 2000, 72); }},
    {"data_is_not_mpeg", [] { return ui::makeClip(ByteSet(72 * 20, 0), 16000, 2000, 72); }},
    {"rate_changes_mid_way", [] { return soundtest::rateChangingClip(); }},
    // Good frames, then more bytes without a frame than the decoder searches
    // through for the next frame: the container checks out, the frames do not.
    {"frames_give_way_to_noise",
     [] {
         ByteSet frames = soundtest::framesOf(soundtest::readTestClip("good_morning_16k.wav"));
         ByteSet noise(3000);
         // Steps of 37 never form a frame sync here: 0xFF is followed by 0x24, whose top three
         // bits are not all set.
         for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 37 + 11);
         // Goes in at byte 360, on a frame boundary, so the five frames before it stay whole.
         frames.insert(frames.begin() + 5 * 72, noise.begin(), noise.end());
         return ui::makeClip(frames, 16000, 2000, 72);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, DecodeBadClip, testing::ValuesIn(kBadCases),
                         [](const testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

}  // namespace
