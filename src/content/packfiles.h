// Lookup of pack files by path (the pack in use: the embedded one unless a
// pack was loaded at run time) and the readers of the pack's small text files
// (clip lists, layout, keys), shared by the content model and the checks.
// Internal to the content library.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "content/content.h"
#include "core/value.h"

namespace content {
class LoadedPack;
}

namespace content::detail {

// The pack loaded at run time that is in use; null while the embedded one is.
const LoadedPack* packInUse();
// The bytes of the pack file at path in the pack in use; an empty view when
// there is none.
ui::ByteView findPackFile(std::string_view path);
// The same in the embedded pack, whichever pack is in use.
ui::ByteView findEmbeddedFile(std::string_view path);
// Every path of the embedded pack, in ascending order.
std::vector<std::string> packPaths();
// The non-empty lines of a text file (LF or CR LF separated).
std::vector<std::string> textLines(ui::ByteView file);
// The lines of a text file with their numbers from 1, LF or CR LF separated,
// empty lines left out, and lines starting with '#' too when comments are
// skipped (the layout and keys files have them; clip lists do not).
enum class Comments { Kept, Skipped };
std::vector<std::pair<int, std::string>> numberedLines(ui::ByteView file, Comments comments);
// Whitespace-separated words of one line.
std::vector<std::string> words(const std::string& line);

// The layout file's places by page, and the exercise keys by page. Lines that
// do not read are skipped; the first of them is described in *fault (GBK,
// with its line number) and the reader returns false.
using Layouts = std::array<PageLayout, kTextbookPages>;
bool readLayout(ui::ByteView file, Layouts& out, ui::Text* fault);
struct Keys {
    std::array<std::vector<int>, kTextbookPages> ticks;
    std::array<std::vector<ui::Text>, kTextbookPages> answers;
};
bool readKeys(ui::ByteView file, Keys& out, ui::Text* fault);

}  // namespace content::detail
