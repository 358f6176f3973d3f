// Text operations on GBK byte strings. Lengths and positions count bytes
// (a Chinese character is 2); positions start at 1. A two-byte character is
// a lead byte 0x81..0xFE followed by any byte; matching never starts inside one.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "core/gbk.h"
#include "core/value.h"

namespace ui {

int textLength(const Text& t);
Text leftPart(const Text& t, int n);
Text rightPart(const Text& t, int n);
// Byte position (from 1) of the first occurrence at or after start, -1 when
// none; an empty sought text in a non-empty t gives 1. ignoreCase folds ASCII
// letters only.
int findText(const Text& t, const Text& sought, int start = 1, bool ignoreCase = false);
// Pieces between separators: an empty t gives none; empty pieces between and
// before separators count; the piece after the last separator only when not
// empty; a separator never matches inside a two-byte character.
std::vector<Text> splitText(const Text& t, const Text& separator);
// Without ASCII spaces and full-width spaces (A1 A1) at both ends.
Text trimText(const Text& t);
// 0 when equal; otherwise <0 or >0. Without caseSensitive ASCII letters fold.
int compareText(const Text& a, const Text& b, bool caseSensitive = true);
Text concat(std::initializer_list<std::string_view> parts);
Text intToText(long long n);

}  // namespace ui
