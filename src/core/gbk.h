// The byte structure of code page 936 (GBK): which byte begins a two-byte
// character, and how many bytes the character at a position takes. The text
// operations and the headless typing driver walk texts by these rules.
// Conversion to and from Unicode is not here: only the Qt view meets Unicode
// (its widgets and input methods), and it converts with Qt's codec
// (ui/qt/gbk.h), which the core, linking no Qt, cannot use.
#pragma once

#include <cstddef>

#include "core/value.h"

namespace ui {

// Whether the byte begins a two-byte GBK character (0x81..0xFE; the second
// byte may be any byte).
constexpr bool isGbkLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// The bytes of the character that begins at byte i of t (i < t.size()): 2 for
// a lead byte with a byte after it, else 1. A lead byte alone at the end is a
// character of its own, so a broken text still splits into whole pieces.
constexpr std::size_t gbkCharSize(const Text& t, std::size_t i) {
    return isGbkLeadByte(static_cast<unsigned char>(t[i])) && i + 1 < t.size() ? 2 : 1;
}

}  // namespace ui
