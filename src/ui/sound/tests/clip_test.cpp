// The Clip container: strict parsing of good and damaged Clips, and makeClip.
#include "core/clip.h"

#include <gtest/gtest.h>

#include <functional>

#include "testclips.h"

namespace {

using soundtest::put16;
using soundtest::put32;
using ui::ByteSet;
using ui::parseClip;

// Checks the container code from both sides: parseClip against a committed Clip damaged in memory,
// and makeClip against bytes written out by hand. Each damaged case starts from a fresh copy of
// the good Clip and edits it at fixed offsets, so the cases depend on that Clip having the layout
// makeClip writes. The round trip at the end ties the two together: frames taken out of a
// committed Clip and wrapped again must parse to the same fields and give the same file.
constexpr std::size_t kDataHeader = 50;  // offset of the "data" chunk header
// The 12 bytes of RIFF header, the 8 of the fmt chunk header and its 30-byte body put the data
// header at 50; its own 8 bytes put the frames at 58.
constexpr std::size_t kData = 58;        // offset of the MPEG frames

ByteSet goodClip() { return soundtest::readTestClip("good_morning_16k.wav"); }

// The RIFF size counts what follows its own field, so a file of 100 bytes states 92. Needs at
// least 8 bytes: with fewer the subtraction wraps round and the field does not fit.
ByteSet withRiffSizeFixed(ByteSet b) {
    put32(b, 4, std::uint32_t(b.size() - 8));
    return b;
}

ByteSet cut(ByteSet b, std::size_t n) {
    b.resize(n);
    return b;
}

// Mends the RIFF size after the insertion, so that a refusal comes from the inserted bytes and not
// from a wrong total. The data chunk's size is left as it was; a case that wants the bytes counted
// as data sets it itself.
ByteSet insertAt(ByteSet b, std::size_t at, const ByteSet& bytes) {
    b.insert(b.begin() + std::ptrdiff_t(at), bytes.begin(), bytes.end());
    return withRiffSizeFixed(std::move(b));
}

ByteSet chunk(const char* id, ByteSet body) {
    ByteSet c(id, id + 4);
    c.resize(8);
    put32(c, 4, std::uint32_t(body.size()));
    c.insert(c.end(), body.begin(), body.end());
    return c;
}

struct ParseCase {
    const char* name;
    std::function<ByteSet(ByteSet)> damage;
    bool valid;
};

void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class ClipParse : public testing::TestWithParam<ParseCase> {};

TEST_P(ClipParse, AcceptsOnlyTheExactContainer) {
    const ByteSet clip = GetParam().damage(goodClip());
    EXPECT_EQ(parseClip(clip).has_value(), GetParam().valid);
}

// The RIFF sizes that miss the right value, size - 8, by one either way show that the field is
// compared exactly and is not just an upper bound.
const ParseCase kParseCases[] = {
    {"good_clip", [](ByteSet b) { return b; }, true},
    {"empty_input", [](ByteSet) { return ByteSet(); }, false},
    {"cut_inside_riff_header", [](ByteSet b) { return cut(b, 6); }, false},
    {"cut_after_wave_id", [](ByteSet b) { return cut(b, 12); }, false},
    {"cut_inside_fmt", [](ByteSet b) { return cut(b, 40); }, false},
    {"cut_before_data_header", [](ByteSet b) { return cut(b, kDataHeader); }, false},
    {"cut_inside_data_header", [](ByteSet b) { return cut(b, kDataHeader + 5); }, false},
    {"cut_one_frame_short", [](ByteSet b) { return cut(b, b.size() - 72); }, false},
    {"cut_last_byte", [](ByteSet b) { return cut(b, b.size() - 1); }, false},
    {"cut_with_riff_size_fixed", [](ByteSet b) { return withRiffSizeFixed(cut(b, b.size() - 72)); }, false},
    {"not_riff", [](ByteSet b) { b[3] = 'X'; return b; }, false},
    {"not_wave", [](ByteSet b) { b[8] = 'A'; return b; }, false},
    {"riff_size_one_more", [](ByteSet b) { put32(b, 4, std::uint32_t(b.size() - 7)); return b; }, false},
    {"riff_size_one_less", [](ByteSet b) { put32(b, 4, std::uint32_t(b.size() - 9)); return b; }, false},
    {"riff_size_largest", [](ByteSet b) { put32(b, 4, 0xFFFFFFFF); return b; }, false},
    {"wrong_fmt_id", [](ByteSet b) { b[15] = '_'; return b; }, false},
    {"wrong_data_id", [](ByteSet b) { b[kDataHeader] = 'D'; return b; }, false},
    {"data_before_fmt",
     [](ByteSet b) {
         // Both chunks stay whole and the total length is unchanged, so the RIFF size still holds
         // and only the order is wrong.
         ByteSet swapped(b.begin(), b.begin() + 12);
         const ByteSet fmt(b.begin() + 12, b.begin() + kDataHeader);
         swapped.insert(swapped.end(), b.begin() + kDataHeader, b.end());
         swapped.insert(swapped.end(), fmt.begin(), fmt.end());
         return swapped;
     },
     false},
    {"chunk_between_fmt_and_data", [](ByteSet b) { return insertAt(b, kDataHeader, chunk("LIST", {1, 2, 3, 4})); }, false},
    {"chunk_after_data", [](ByteSet b) { return insertAt(b, b.size(), chunk("LIST", {1, 2, 3, 4})); }, false},
    {"byte_after_data", [](ByteSet b) { return insertAt(b, b.size(), {0}); }, false},
    {"fmt_size_32",
     [](ByteSet b) {
         // The two bytes added to the fmt body and the stated size of 32 agree, and the data chunk
         // follows where that size says. It is refused all the same, because the body must be
         // exactly 30 bytes.
         b = insertAt(b, kDataHeader, {0, 0});
         put32(b, 16, 32);
         return b;
     },
     false},
    {"fmt_size_28",
     [](ByteSet b) {
         // Drops the last two bytes of the fmt body, the codec delay, and keeps both sizes in
         // step, so the short body alone is at fault.
         b.erase(b.begin() + kDataHeader - 2, b.begin() + kDataHeader);
         put32(b, 16, 28);
         return withRiffSizeFixed(b);
     },
     false},
    {"data_size_past_the_end", [](ByteSet b) { put32(b, kDataHeader + 4, std::uint32_t(b.size() - kData + 2)); return b; }, false},
    {"data_size_largest", [](ByteSet b) { put32(b, kDataHeader + 4, 0xFFFFFFFF); return b; }, false},
    {"data_size_short_of_the_end", [](ByteSet b) { put32(b, kDataHeader + 4, std::uint32_t(b.size() - kData - 72)); return b; }, false},
    {"pcm_format_tag", [](ByteSet b) { put16(b, 20, 1); return b; }, false},
    {"extra_size_not_12", [](ByteSet b) { put16(b, 36, 0); return b; }, false},
    // Fields the container does not constrain are left to the player.
    {"two_channels", [](ByteSet b) { put16(b, 22, 2); return b; }, true},
    {"odd_data_with_pad_byte",
     [](ByteSet b) {
         // The good Clip's data is even, so of the two new bytes the first makes the data odd and
         // the second stays outside the stated size as the pad byte.
         b = insertAt(b, b.size(), {0, 0});
         put32(b, kDataHeader + 4, std::uint32_t(b.size() - kData - 1));
         return b;
     },
     true},
    {"odd_data_without_pad_byte",
     [](ByteSet b) {
         // The one new byte is counted as data, so the file ends where the pad byte ought to be.
         b = insertAt(b, b.size(), {0});
         put32(b, kDataHeader + 4, std::uint32_t(b.size() - kData));
         return b;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClipParse, testing::ValuesIn(kParseCases),
                         [](const testing::TestParamInfo<ParseCase>& p) { return std::string(p.param.name); });

TEST(ClipParse, NoCutPointLeavesAValidClip) {
    const ByteSet clip = goodClip();
    for (std::size_t n = 0; n < clip.size(); ++n) {
        ASSERT_FALSE(parseClip(cut(clip, n))) << "cut at " << n;
        // With the RIFF size mended, the cut must be noticed from the chunks themselves. Lengths
        // under 8 are raised to 8, since withRiffSizeFixed needs the whole size field.
        ASSERT_FALSE(parseClip(withRiffSizeFixed(cut(clip, std::max<std::size_t>(n, 8))))) << "cut at " << n;
    }
}

TEST(ClipParse, ReadsTheFormatFieldsAndFindsTheFrames) {
    const ByteSet clip = goodClip();
    const auto info = parseClip(clip);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->formatTag, 85);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sampleRate, 16000);
    EXPECT_EQ(info->avgBytesPerSecond, 2000);
    EXPECT_EQ(info->blockSize, 72);
    EXPECT_EQ(info->codecDelay, 1393);
    // The view points into clip and holds no copy, so clip has to outlive info.
    EXPECT_EQ(info->data.data(), clip.data() + kData);
    EXPECT_EQ(info->data.size(), clip.size() - kData);
    EXPECT_EQ(info->data.size() % 72, 0u);
    EXPECT_EQ(info->data[0], 0xFF);  // frame sync
}

TEST(MakeClip, WritesEveryFormatField) {
    const ByteSet frames = {0xFF, 0xF3, 0x28, 0xC4};
    // Numbers are stored low byte first: 0x80, 0x3E is 0x3E80, or 16000. The RIFF size is 54: the
    // 58 bytes before the frames less the first 8, plus 4 of frames, which are even in number and
    // get no pad byte.
    const ByteSet expected = {
        'R', 'I', 'F', 'F', 58 - 8 + 4, 0, 0, 0, 'W', 'A', 'V', 'E',
        'f', 'm', 't', ' ', 30, 0, 0, 0,
        85, 0,                     // format tag: MPEG layer 3
        1, 0,                      // channels
        0x80, 0x3E, 0, 0,          // 16000 samples per second
        0xD0, 0x07, 0, 0,          // 2000 bytes per second
        1, 0,                      // block align
        0, 0,                      // bits per sample
        12, 0,                     // extra size
        1, 0,                      // MPEG id
        2, 0, 0, 0,                // flags: padding off
        72, 0,                     // block size
        1, 0,                      // frames per block
        0x71, 0x05,                // codec delay 1393
        'd', 'a', 't', 'a', 4, 0, 0, 0,
        0xFF, 0xF3, 0x28, 0xC4,
    };
    EXPECT_EQ(ui::makeClip(frames, 16000, 2000, 72), expected);
}

TEST(MakeClip, PadsOddDataToAWholeWord) {
    const ByteSet frames = {1, 2, 3};
    const ByteSet clip = ui::makeClip(frames, 16000, 2000, 72);
    // Three bytes take four places, 62 in all, but the data chunk still states 3, which is how the
    // parser gives back the frames without the pad byte.
    ASSERT_EQ(clip.size(), kData + 4);
    EXPECT_EQ(clip.back(), 0);
    const auto info = parseClip(clip);
    ASSERT_TRUE(info);
    EXPECT_EQ(ByteSet(info->data.begin(), info->data.end()), frames);
}

class MakeClipRoundTrip : public testing::TestWithParam<soundtest::TestClip> {};

TEST_P(MakeClipRoundTrip, ParsesBackToTheSameFieldsAndFrames) {
    const auto& kind = GetParam();
    const ByteSet frames = soundtest::framesOf(soundtest::readTestClip(kind.file));
    ASSERT_FALSE(frames.empty());
    const ByteSet clip = ui::makeClip(frames, kind.sampleRate, kind.avgBytesPerSecond, kind.blockSize);
    const auto info = parseClip(clip);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->formatTag, 85);
    EXPECT_EQ(info->channels, 1);
    EXPECT_EQ(info->sampleRate, kind.sampleRate);
    EXPECT_EQ(info->avgBytesPerSecond, kind.avgBytesPerSecond);
    EXPECT_EQ(info->blockSize, kind.blockSize);
    EXPECT_EQ(info->codecDelay, 1393);
    EXPECT_EQ(ByteSet(info->data.begin(), info->data.end()), frames);
    // The committed Clips were wrapped by makeClip and are byte for byte the same.
    EXPECT_EQ(clip, soundtest::readTestClip(kind.file));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MakeClipRoundTrip, testing::ValuesIn(soundtest::kTestClips),
                         [](const testing::TestParamInfo<soundtest::TestClip>& p) {
                             std::string name = p.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
