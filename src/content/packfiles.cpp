#include "content/packfiles.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "content/packtable.h"

namespace content::detail {

namespace {

// The bytes follow the blob's two-word header. The extent comes from the
// table, so making the index reads no page of the blobs themselves.
ui::ByteView blobBytes(const PackEntry& e) {
    const unsigned char* bytes = e.blob + 2 * sizeof(std::uint32_t);
    return ui::ByteView(bytes, static_cast<std::size_t>(e.end - bytes));
}

const std::unordered_map<std::string_view, ui::ByteView>& index() {
    static const auto table = [] {
        std::unordered_map<std::string_view, ui::ByteView> m;
        m.reserve(static_cast<std::size_t>(kPackEntryCount));
        for (int i = 0; i < kPackEntryCount; ++i) m.emplace(kPackEntries[i].path, blobBytes(kPackEntries[i]));
        return m;
    }();
    return table;
}

}  // namespace

ui::ByteView findPackFile(std::string_view path) {
    const auto& m = index();
    auto it = m.find(path);
    return it == m.end() ? ui::ByteView() : it->second;
}

std::vector<std::string> packPaths() {
    std::vector<std::string> out;
    for (int i = 0; i < kPackEntryCount; ++i) out.emplace_back(kPackEntries[i].path);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> textLines(ui::ByteView file) {
    std::vector<std::string> out;
    std::string line;
    for (auto b : file) {
        if (b == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) out.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(b));
        }
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) out.push_back(line);
    return out;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::string w;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!w.empty()) out.push_back(w);
            w.clear();
        } else {
            w.push_back(c);
        }
    }
    if (!w.empty()) out.push_back(w);
    return out;
}

}  // namespace content::detail
