// The table of embedded pack files that the build generates (packtable.cpp):
// each blob is a 32-bit dimension count (1), a 32-bit byte count, then the
// bytes of the file and a terminating zero. Internal to the content library.
#pragma once

namespace content::detail {

struct PackEntry {
    const char* path;           // path inside content/pack, '/' separated
    const unsigned char* blob;  // header and bytes; 4-byte aligned
    const unsigned char* end;   // just past the bytes, at the terminating zero
};

extern const PackEntry kPackEntries[];  // kPackEntryCount rows, then a null row
extern const int kPackEntryCount;

}  // namespace content::detail
