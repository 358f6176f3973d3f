// Reading a pack folder safely and handing the pack to the content model.
// Only the files the pack names are read, each only after its real path has
// been found inside the folder (no "..", no absolute name, no link leading
// out), it has been found to be a regular file (a pipe or device would block
// or never end) and its size is within the limit for its kind.
#include "content/packloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "content/packchecks.h"
#include "content/packfiles.h"
#include "core/text.h"

namespace content {

namespace fs = std::filesystem;

namespace {

std::vector<std::unique_ptr<LoadedPack>>& packsInUse() {
    static std::vector<std::unique_ptr<LoadedPack>> packs;
    return packs;
}

Text tooLarge(std::uintmax_t size, std::size_t limit) {
    return ui::concat({"文件太大（", ui::intToText(static_cast<long long>(size)), " 字节，这种文件最多 ",
                       ui::intToText(static_cast<long long>(limit)), " 字节）"});
}

Text cannotRead(const std::error_code& ec) {
    if (ec == std::errc::permission_denied) return "没有读它的权限";
    return ui::concat({"读不出来：", ec.message()});
}

// The embedded pack as a source for the checks.
class EmbeddedSource : public detail::PackSource {
public:
    std::optional<ByteView> read(const std::string& path, std::size_t limit, Text* fault) override {
        ByteView bytes = detail::findEmbeddedFile(path);
        if (bytes.empty()) {
            *fault = "找不到这个文件";
            return std::nullopt;
        }
        if (bytes.size() > limit) {
            *fault = tooLarge(bytes.size(), limit);
            return std::nullopt;
        }
        return bytes;
    }
};

}  // namespace

ByteView LoadedPack::file(std::string_view path) const {
    auto it = files_.find(path);
    return it == files_.end() ? ByteView() : ByteView(it->second);
}

// A pack folder as a source for the checks; what it reads is kept in the
// pack it is filling.
class FolderReader : public detail::PackSource {
public:
    explicit FolderReader(const std::string& folder) : folder_(folder), pack_(std::make_unique<LoadedPack>()) {}

    std::optional<PackFault> open() {
        std::error_code ec;
        const fs::file_status status = fs::status(folder_, ec);
        if (!fs::exists(status)) return PackFault{"", "找不到这个文件夹"};
        if (!fs::is_directory(status)) return PackFault{"", "不是文件夹"};
        root_ = fs::canonical(folder_, ec);
        if (ec) return PackFault{"", cannotRead(ec)};
        return std::nullopt;
    }

    std::optional<ByteView> read(const std::string& path, std::size_t limit, Text* fault) override {
        auto known = pack_->files_.find(path);
        if (known != pack_->files_.end()) {
            if (known->second.size() <= limit) return ByteView(known->second);
            *fault = tooLarge(known->second.size(), limit);
            return std::nullopt;
        }
        auto fail = [&](Text why) -> std::optional<ByteView> {
            *fault = std::move(why);
            return std::nullopt;
        };
        std::error_code ec;
        const fs::path full = root_ / fs::path(path);
        const fs::file_status own = fs::symlink_status(full, ec);
        if (!fs::exists(own)) return fail(ec && ec != std::errc::no_such_file_or_directory ? cannotRead(ec)
                                                                                           : Text("找不到这个文件"));
        const fs::path real = fs::canonical(full, ec);
        if (ec) {
            if (fs::is_symlink(own)) return fail("是一个指不到文件的链接");
            return fail(cannotRead(ec));
        }
        if (!within(real)) return fail("是指向教材包外面的链接：不能用教材包外面的文件");
        const fs::file_status status = fs::status(real, ec);
        if (!fs::is_regular_file(status)) return fail("不是普通文件");
        const std::uintmax_t size = fs::file_size(real, ec);
        if (ec) return fail(cannotRead(ec));
        if (size > limit) return fail(tooLarge(size, limit));
        if (pack_->totalBytes_ + size > kPackLimit)
            return fail(ui::concat({"整个教材包太大：读到这个文件已超过 ",
                                    ui::intToText(static_cast<long long>(kPackLimit / (1024 * 1024))), " MiB"}));

        ui::ByteSet bytes(static_cast<std::size_t>(size));
        std::FILE* f = std::fopen(real.c_str(), "rb");
        if (f == nullptr) return fail(cannotRead(std::error_code(errno, std::generic_category())));
        const std::size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), f);
        const bool more = std::fgetc(f) != EOF;
        const bool error = std::ferror(f) != 0;
        std::fclose(f);
        if (error) return fail("读的时候出了错");
        if (got != bytes.size() || more) return fail("读的时候文件变了");

        pack_->totalBytes_ += bytes.size();
        auto [it, added] = pack_->files_.emplace(path, std::move(bytes));
        return ByteView(it->second);
    }

    std::unique_ptr<LoadedPack> take() { return std::move(pack_); }

private:
    // Whether a real path lies inside the real pack folder.
    bool within(const fs::path& real) const {
        auto r = root_.begin();
        auto p = real.begin();
        for (; r != root_.end(); ++r, ++p) {
            if (p == real.end() || *p != *r) return false;
        }
        return p != real.end();
    }

    std::string folder_;
    fs::path root_;
    std::unique_ptr<LoadedPack> pack_;
};

PackLoad loadPackFolder(const std::string& folder, IPictureDecoder* decoder) {
    FolderReader reader(folder);
    if (auto fault = reader.open()) return {nullptr, fault};
    if (auto fault = detail::checkPack(reader, decoder)) return {nullptr, fault};
    return {reader.take(), std::nullopt};
}

void usePack(std::unique_ptr<LoadedPack> pack) {
    if (pack) packsInUse().push_back(std::move(pack));
}

bool usingBuiltInPack() { return detail::packInUse() == nullptr; }

std::optional<PackFault> checkBuiltInPack(IPictureDecoder* decoder) {
    EmbeddedSource source;
    return detail::checkPack(source, decoder);
}

namespace detail {

const LoadedPack* packInUse() {
    const auto& packs = packsInUse();
    return packs.empty() ? nullptr : packs.back().get();
}

}  // namespace detail

}  // namespace content
