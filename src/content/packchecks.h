// The checks a pack must pass before the program uses it, over any source of
// its files (the embedded pack, a folder read at run time): every file the
// program reads, its byte limit, its format, and every count and place the
// program relies on. The first fault found is reported. Internal to the
// content library.
#pragma once

#include <optional>
#include <string>

#include "content/packloader.h"

namespace content::detail {

// Where the checks read a pack's files from.
class PackSource {
public:
    virtual ~PackSource() = default;
    // The bytes of the file at path (a name badPackName accepts) when it can
    // be read within limit bytes; else nothing, with the reason in *fault.
    virtual std::optional<ByteView> read(const std::string& path, std::size_t limit, Text* fault) = 0;
};

std::optional<PackFault> checkPack(PackSource& source, IPictureDecoder* decoder);

// Why a name a clip list gives cannot name a file of the pack (absolute, a
// ".." or empty part, a backslash or control character); nothing when it can.
std::optional<Text> badPackName(std::string_view name);

}  // namespace content::detail
