// Lookup of embedded pack files by path and the readers of the pack's small
// text files (clip lists, layout, keys). Internal to the content library.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace content::detail {

// The bytes of the pack file at path; an empty view when there is none.
ui::ByteView findPackFile(std::string_view path);
// Every path of the pack, in ascending order.
std::vector<std::string> packPaths();
// The non-empty lines of a text file (LF or CR LF separated).
std::vector<std::string> textLines(ui::ByteView file);
// Whitespace-separated words of one line.
std::vector<std::string> words(const std::string& line);

}  // namespace content::detail
