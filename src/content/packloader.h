// Packs opened at run time: a folder laid out as the built-in pack is read
// and checked whole before anything of it is used, with the same checks the
// built-in pack passes (every count, name, format and place the program
// relies on). A pack that fails is kept in no part; one that passes is held
// for the rest of the run, since content hands out views of its bytes.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/value.h"

namespace content {

using ui::ByteView;
using ui::Text;

// What keeps a pack from being used: the file (its path inside the pack, or
// empty for the folder itself) and what is wrong with it (GBK).
struct PackFault {
    std::string file;
    Text problem;
    friend bool operator==(const PackFault&, const PackFault&) = default;
};

// Byte limits, checked before a file is read: generous for real scans and
// recordings, small enough that a wrong file is refused before it fills memory.
constexpr std::size_t kTextFileLimit = 64 * 1024;          // scripts, clip lists, lesson words, keys
constexpr std::size_t kLayoutFileLimit = 256 * 1024;       // layout.txt
constexpr std::size_t kClipFileLimit = 1024 * 1024;        // one recording (over 8 minutes)
constexpr std::size_t kSpreadFileLimit = 8 * 1024 * 1024;  // one spread scan
constexpr std::size_t kDrillFileLimit = 16 * 1024 * 1024;  // the 4000 x 2800 drill picture
constexpr std::size_t kSmallPictureLimit = 1024 * 1024;    // marks, icons, faces, backgrounds, the GIF
constexpr std::size_t kPackLimit = 256 * 1024 * 1024;      // all files of a pack together

enum class PictureFormat { Jpeg, Gif };

// A picture whose header has passed the checks (its format and size are the
// ones its place needs), to be decoded whole.
struct PictureToDecode {
    ByteView bytes;
    PictureFormat format = PictureFormat::Jpeg;
    int width = 0, height = 0, frames = 1;
};

// Decoding pictures whole, which the content library cannot do itself (it
// links no image library); the program wires in Qt's image readers.
class IPictureDecoder {
public:
    virtual ~IPictureDecoder() = default;
    // For each picture, in order: nothing when all of it decodes at its
    // size (every frame of a GIF), else what went wrong (GBK).
    virtual std::vector<std::optional<Text>> decodeAll(const std::vector<PictureToDecode>& pictures) = 0;
};

// The files of a pack read from a folder, by their path inside the pack.
class LoadedPack {
public:
    ByteView file(std::string_view path) const;
    std::size_t fileCount() const { return files_.size(); }
    std::size_t totalBytes() const { return totalBytes_; }

private:
    friend class FolderReader;
    std::map<std::string, ui::ByteSet, std::less<>> files_;
    std::size_t totalBytes_ = 0;
};

struct PackLoad {
    std::unique_ptr<LoadedPack> pack;  // set when the pack passed every check
    std::optional<PackFault> fault;    // else the first fault found
};

// Reads the pack in folder (only the files the pack names, and only inside
// the folder) and checks it. Pictures are decoded whole by decoder; without
// one only their headers and structure are checked.
PackLoad loadPackFolder(const std::string& folder, IPictureDecoder* decoder);

// From now on every content call reads from pack. Call it before the first
// window is built; the pack, and every view handed out of it, stays valid
// until the program ends (a pack replaced by another is kept too).
void usePack(std::unique_ptr<LoadedPack> pack);
// True until usePack has been called.
bool usingBuiltInPack();

// The same checks on the built-in pack (the pack test runs them).
std::optional<PackFault> checkBuiltInPack(IPictureDecoder* decoder);

}  // namespace content
