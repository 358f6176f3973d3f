// The byte rules of code page 936 that every text walk relies on.
#include <gtest/gtest.h>

#include "core/gbk.h"

namespace ui {
namespace {

struct CharRow {
    const char* name;
    Text text;
    std::size_t at;
    std::size_t size;
};

class CharSize : public testing::TestWithParam<CharRow> {};

TEST_P(CharSize, OfTheCharacterAtAPosition) {
    const CharRow& row = GetParam();
    EXPECT_EQ(gbkCharSize(row.text, row.at), row.size);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CharSize,
    testing::Values(CharRow{"ascii_letter", "ab", 0, 1},
                    CharRow{"chinese_character", "中a", 0, 2},
                    CharRow{"letter_after_chinese", "中a", 2, 1},
                    // 0x81 and 0xFE are the first and last lead bytes; 0x80 and 0xFF are not.
                    CharRow{"lowest_lead_byte", "\x81\x40", 0, 2},
                    CharRow{"highest_lead_byte", "\xFE\xFE", 0, 2},
                    CharRow{"byte_below_the_leads", "\x80\x40", 0, 1},
                    CharRow{"byte_above_the_leads", "\xFF\x40", 0, 1},
                    CharRow{"lead_byte_takes_any_second_byte", Text("\xB0\x00", 2), 0, 2},
                    CharRow{"lone_lead_byte_at_the_end", "a\xD6", 1, 1}),
    [](const testing::TestParamInfo<CharRow>& info) { return info.param.name; });

}  // namespace
}  // namespace ui
