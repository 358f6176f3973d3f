// The loader on scratch copies of the built-in pack: a good copy loads and is
// then what content hands out; each kind of fault is refused, naming its file
// and what is wrong, and leaves the pack in use as it was; a pack that fails
// shows one message box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

#include "app/main/qtpicturedecoder.h"
#include "app/packchoice.h"
#include "content/content.h"
#include "content/packloader.h"
#include "ui/headless.h"
#include "ui/qt/gbk.h"
#include "core/text.h"

namespace {

namespace fs = std::filesystem;
using content::PackFault;

// Binary mode keeps CR LF pairs as they are on disk, which the script faults depend on. A file
// that cannot be opened reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The old entry is removed first, so a name that is a symbolic link is replaced by a plain file
// and its target is left alone. The temporary stream closes at the end of its statement, so the
// bytes are on disk before the loader runs. The parent folder must already exist.
void writeAll(const fs::path& p, const std::string& bytes) {
    fs::remove(p);
    std::ofstream(p, std::ios::binary) << bytes;
}

// The format decides what the bytes are, whatever name they are saved under: the png_named_jpeg
// row asks for PNG here and stores the result as a .jpg.
std::string jpegBytes(const QImage& image, const char* format = "JPEG") {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, std::string(format) == "PNG" ? 0 : 90);  // a PNG compressed most
    return out.toStdString();
}

QImage picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    return image;
}

// A scratch copy of the built-in pack in a folder of its own, with room
// beside it for files outside the pack.
class ScratchPack {
public:
    // mkdtemp writes the unique suffix over the X's in place, so it needs the string's own
    // writable buffer. The pack goes one level below base_, so a test can put files outside the
    // pack and still have them removed with it.
    ScratchPack() {
        std::string pattern = (fs::temp_directory_path() / "packloader-XXXXXX").string();
        base_ = ::mkdtemp(pattern.data());
        folder_ = base_ / "pack";
        fs::copy(PACK_SOURCE_DIR, folder_, fs::copy_options::recursive);
    }
    // The error_code overload keeps a failed cleanup from throwing out of a destructor. remove_all
    // deletes links and not what they point to, and it does not matter if a test has already
    // removed folder_, since base_ is still there.
    ~ScratchPack() {
        std::error_code ec;
        fs::remove_all(base_, ec);
    }
    // Each object owns its folder on disk; a copy would delete it while the other still uses it.
    ScratchPack(const ScratchPack&) = delete;
    ScratchPack& operator=(const ScratchPack&) = delete;

    const fs::path& base() const { return base_; }
    const fs::path& folder() const { return folder_; }
    // The name must be relative: joining an absolute path would discard folder_ and point outside
    // the scratch copy.
    fs::path at(const std::string& rel) const { return folder_ / rel; }
    std::string read(const std::string& rel) const { return readAll(at(rel)); }
    void write(const std::string& rel, const std::string& bytes) const { writeAll(at(rel), bytes); }

    // Replaces the text of a line (from 1) of a text file, keeping its ending.
    void setLine(const std::string& rel, int line, const std::string& text) const {
        // The start of line n is found by stepping over n - 1 newlines. The line must exist,
        // because a failed find gives npos, and npos + 1 wraps to 0, the start of the file.
        std::string s = read(rel);
        std::size_t from = 0;
        for (int i = 1; i < line; ++i) from = s.find('\n', from) + 1;
        std::size_t to = s.find('\n', from);
        if (to == std::string::npos) to = s.size();
        // Leaving the '\r' outside the replaced range keeps a CR LF file in CR LF. The test for to
        // > from keeps an empty line from looking at the character before its own start.
        if (to > from && s[to - 1] == '\r') --to;
        write(rel, s.replace(from, to - from, text));
    }
    // Replaces (or, with an empty text, removes) the layout line of hot spot k
    // of a page, whatever its place is.
    void setSpot(int page, int k, const std::string& text) const {
        // The newline after the page number keeps page 1 from matching page 14, and the space
        // after k keeps spot 1 from matching spot 16. The search does not stop at the next page,
        // so k must be a spot this page has.
        std::string s = read("layout.txt");
        const std::size_t pageAt = s.find("page " + std::to_string(page) + "\n");
        const std::size_t from = s.find("spot " + std::to_string(k) + " ", pageAt);
        const std::size_t to = s.find('\n', from) + 1;
        // The checks can wait until here because a find that starts at npos just returns npos
        // again. A missing newline shows as to == 0, since npos + 1 wraps.
        if (pageAt == std::string::npos || from == std::string::npos || to == 0) throw std::runtime_error("no such spot");
        // The range from..to includes the line's newline, so a replacement has to bring its own,
        // while an empty text removes the line without leaving a blank one.
        write("layout.txt", s.replace(from, to - from, text.empty() ? text : text + "\n"));
    }
    // Each round cuts from the last separator to the end of the file. Where the file ends in a
    // separator, the first round removes only that: two rounds on p03.clips take 24 names to 23,
    // while two rounds on p03.script, which has no final line break, take 48 lines to 46. The
    // separator must occur, or erase throws.
    void dropLastLines(const std::string& rel, int lines, const std::string& separator) const {
        std::string s = read(rel);
        for (int i = 0; i < lines; ++i) s.erase(s.rfind(separator));
        write(rel, s);
    }

private:
    fs::path base_, folder_;
};

// Whole compares file and problem in full. ProblemStart compares only the beginning of the
// problem, where the decoder's own wording may follow. FileStart compares only the beginning of
// the file name, and the problem still in full.
enum class Match { Whole, ProblemStart, FileStart };

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The file is relative to the pack folder, and is empty when the fault is the folder
// itself.
struct FaultRow {
    const char* name;
    std::function<void(const ScratchPack&)> spoil;
    std::string file;
    std::string problem;  // "{base}" stands for the folder the pack lies in
    Match match;
};

// GoogleTest finds this through the namespace of FaultRow and prints the row's name; without it, a
// failing parameter would be shown as raw bytes.
void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.name; }

// The scratch folder's name is known only at run time, so the rows carry a placeholder. Every
// round searches from the start again, so the loop ends only because the folder's path does not
// contain the placeholder itself.
std::string expand(std::string text, const ScratchPack& pack) {
    const std::string key = "{base}";
    for (std::size_t at; (at = text.find(key)) != std::string::npos;)
        text.replace(at, key.size(), pack.base().string());
    return text;
}

// The bytes of a file's JPEG scan, with a restart marker put in the middle:
// the file still ends properly, the decoder finds the data corrupt.
std::string withStrayMarker(std::string jpeg) {
    const std::size_t scan = jpeg.find("\xFF\xDA");
    // Half of what follows the scan marker is skipped: with the marker at 600 in a file of 10600
    // bytes, the search begins at 5600. It then moves on past any 0xFF at or just before the spot,
    // so that the insertion does not split a two-byte sequence beginning with 0xFF.
    std::size_t at = scan + (jpeg.size() - scan) / 2;
    while (static_cast<unsigned char>(jpeg[at]) == 0xFF || static_cast<unsigned char>(jpeg[at - 1]) == 0xFF) ++at;
    return jpeg.insert(at, "\xFF\xD3");
}

// A row should break one thing only, so that the loader has no other fault to report first. The
// problems are compared byte for byte with text the test decodes from GBK for printing, so these
// literals have to be GBK in the built program. A new kind of fault needs only a new row.
const FaultRow kFaults[] = {
    {"missing_folder", [](const ScratchPack& p) { fs::remove_all(p.folder()); }, "", "找不到这个文件夹", Match::Whole},
    {"folder_is_a_file",
     [](const ScratchPack& p) {
         // The folder is full, so plain remove would throw; it has to be gone before a file can
         // take its name.
         fs::remove_all(p.folder());
         writeAll(p.folder(), "pack");
     },
     "", "不是文件夹", Match::Whole},
    {"missing_page_script", [](const ScratchPack& p) { fs::remove(p.at("pages/p05.script")); }, "pages/p05.script",
     "找不到这个文件", Match::Whole},
    {"script_one_item_short", [](const ScratchPack& p) { p.dropLastLines("pages/p03.script", 2, "\r\n"); },
     "pages/p03.script", "有 46 行，应有 48 行（24 项，每项英文一行、译文一行）", Match::Whole},
    {"clip_list_one_short", [](const ScratchPack& p) { p.dropLastLines("pages/p03.clips", 2, "\n"); },
     "pages/p03.clips", "有 23 个录音名，应有 24 个", Match::Whole},
    {"hot_spot_missing",
     [](const ScratchPack& p) { p.setSpot(5, 16, ""); },  // the last of page 5's 16 hot spots
     "layout.txt", "第 5 页有 15 个热点（spot），应有 16 个", Match::Whole},
    {"hot_spot_off_the_page",
     [](const ScratchPack& p) { p.setSpot(0, 9, "spot 9 515 79 300 22"); },
     "layout.txt", "第 0 页热点 9（515 79 300 22）不在 800 x 540 的页面里", Match::Whole},
    {"layout_line_unreadable", [](const ScratchPack& p) { p.setLine("layout.txt", 7, "spot 1 21 36 216 twenty"); },
     "layout.txt", "第 7 行看不懂：应是 page、overlay、spot、tick、answer 或 listen 加上整数", Match::Whole},
    {"tick_keys_one_short", [](const ScratchPack& p) { p.setLine("keys.txt", 2, "ticks 14 1 0 0 1 1 0 1"); },
     "keys.txt", "第 14 页有 7 个打钩题答案，应有 8 个", Match::Whole},
    {"tick_key_not_0_or_1", [](const ScratchPack& p) { p.setLine("keys.txt", 2, "ticks 14 1 0 0 1 1 0 1 2"); },
     "keys.txt", "第 2 行：打钩题的答案只能是 0 或 1", Match::Whole},
    {"clip_frame_broken",
     [](const ScratchPack& p) {
         std::string s = p.read("clips/p00_01.wav");
         // The offset is 58 + 144 = 202: past what precedes the first frame and past two frames of
         // 72 bytes, to the first byte of the third. Clearing it destroys that frame's sync, so
         // the message must name frame 3 and not the first one.
         s[58 + 2 * 72] = 0;
         p.write("clips/p00_01.wav", s);
     },
     "clips/p00_01.wav", "不是程序用的录音格式：第 3 帧没有帧同步（pages/p00.clips 第 1 行提到它）", Match::Whole},
    {"clip_of_another_rate",
     [](const ScratchPack& p) { p.write("clips/p00_02.wav", p.read("feedback/right1.wav")); }, "clips/p00_02.wav",
     "录音是 24000 Hz、3000 字节/秒，这里应是 16000 Hz、2000 或 3000 字节/秒（pages/p00.clips 第 2 行提到它）",
     Match::Whole},
    {"clip_as_plain_mpeg",
     [](const ScratchPack& p) { p.write("clips/p00_01.wav", p.read("clips/p00_01.wav").substr(58)); },
     "clips/p00_01.wav", "不是程序用的录音格式：不是 RIFF/WAVE 录音（pages/p00.clips 第 1 行提到它）", Match::Whole},
    {"word_clip_of_another_rate",
     [](const ScratchPack& p) { p.write("words/w34_001.wav", p.read("feedback/right1.wav")); }, "words/w34_001.wav",
     "录音是 24000 Hz、3000 字节/秒，这里应是 16000 Hz、2000 字节/秒（pages/p34.clips 第 1 行提到它）", Match::Whole},
    {"feedback_missing", [](const ScratchPack& p) { fs::remove(p.at("feedback/tryAgain3.wav")); },
     "feedback/tryAgain3.wav", "找不到这个文件", Match::Whole},
    {"truncated_jpeg",
     [](const ScratchPack& p) {
         // Half the file has lost its end marker, and that must be reported as a cut-off file, not
         // in the decoder's words as for the corrupt JPEG in the next row.
         std::string s = p.read("pictures/spread03.jpg");
         p.write("pictures/spread03.jpg", s.substr(0, s.size() / 2));
     },
     "pictures/spread03.jpg", "JPEG 不完整：文件在结束标记之前就断了", Match::Whole},
    {"jpeg_with_corrupt_data",
     [](const ScratchPack& p) { p.write("pictures/spread04.jpg", withStrayMarker(p.read("pictures/spread04.jpg"))); },
     "pictures/spread04.jpg", "图片解不开：Corrupt JPEG data", Match::ProblemStart},
    {"spread_of_another_size",
     [](const ScratchPack& p) { p.write("pictures/spread07.jpg", jpegBytes(picture(2000, 1500))); },
     "pictures/spread07.jpg", "跨页图是 2000 x 1500，应在 2101..2152 x 1517..1549 之间", Match::Whole},
    {"spreads_of_two_sizes",
     [](const ScratchPack& p) { p.write("pictures/spread08.jpg", jpegBytes(picture(2140, 1530))); },
     "pictures/spread08.jpg", "跨页图是 2140 x 1530，和 spread00.jpg 的 2136 x 1530 不一样：所有跨页图应一样大",
     Match::Whole},
    {"png_named_jpeg",
     [](const ScratchPack& p) { p.write("pictures/spread09.jpg", jpegBytes(picture(2136, 1530), "PNG")); },
     "pictures/spread09.jpg", "不是 JPEG 图片", Match::Whole},
    {"mark_of_another_size", [](const ScratchPack& p) { p.write("pictures/tick.jpg", jpegBytes(picture(40, 40))); },
     "pictures/tick.jpg", "图片是 40 x 40，应是 20 x 20", Match::Whole},
    {"truncated_gif",
     [](const ScratchPack& p) {
         std::string s = p.read("pictures/loading.gif");
         p.write("pictures/loading.gif", s.substr(0, s.size() / 2));
     },
     "pictures/loading.gif", "GIF 不完整：文件在结尾标记之前就断了", Match::Whole},
    {"huge_spread_refused_unread",
     [](const ScratchPack& p) { fs::resize_file(p.at("pictures/spread10.jpg"), 2ull << 30); },
     "pictures/spread10.jpg", "文件太大（2147483648 字节，这种文件最多 8388608 字节）", Match::Whole},
    {"oversized_clip", [](const ScratchPack& p) { fs::resize_file(p.at("clips/p00_03.wav"), (1u << 20) + 1); },
     "clips/p00_03.wav", "文件太大（1048577 字节，这种文件最多 1048576 字节）（pages/p00.clips 第 3 行提到它）",
     Match::Whole},
    {"pack_too_large_in_all",
     [](const ScratchPack& p) {
         // Bytes after a JPEG's end marker are allowed; these add up: 36
         // spreads just under their own bound are more than a pack may hold.
         for (int k = 0; k < 36; ++k) {
             char name[32];
             std::snprintf(name, sizeof name, "pictures/spread%02d.jpg", k);
             // Each spread is extended with zero bytes to 8388608 - 4096 = 8384512, within the
             // limit for one file. Thirty-two of them make 268304384 bytes, 131072 short of 256
             // MiB, so the thirty-third passes the limit even with nothing else counted. The other
             // files decide exactly where it happens, so the row gives only the start of the file
             // name.
             fs::resize_file(p.at(name), (8u << 20) - 4096);
         }
     },
     "pictures/spread3", "整个教材包太大：读到这个文件已超过 256 MiB", Match::FileStart},
    {"name_with_dot_dot",
     [](const ScratchPack& p) {
         // A good clip really lies at the place the name leads to, so the refusal can come only
         // from the name and not from a missing or unreadable file. The rows below put the file
         // there for the same reason.
         writeAll(p.base() / "outside.wav", p.read("clips/p00_01.wav"));
         p.setLine("pages/p00.clips", 1, "../outside.wav");
     },
     "pages/p00.clips", "第 1 行的名字“../outside.wav”里有“..”：不能用教材包外面的文件", Match::Whole},
    {"absolute_name",
     [](const ScratchPack& p) {
         writeAll(p.base() / "outside.wav", p.read("clips/p00_01.wav"));
         p.setLine("pages/p00.clips", 1, (p.base() / "outside.wav").string());
     },
     "pages/p00.clips", "第 1 行的名字“{base}/outside.wav”是绝对路径：只能用教材包里的相对路径", Match::Whole},
    {"link_out_of_the_pack",
     [](const ScratchPack& p) {
         writeAll(p.base() / "outside.wav", p.read("clips/p00_01.wav"));
         fs::remove(p.at("clips/p00_01.wav"));
         fs::create_symlink(p.base() / "outside.wav", p.at("clips/p00_01.wav"));
     },
     "clips/p00_01.wav", "是指向教材包外面的链接：不能用教材包外面的文件（pages/p00.clips 第 1 行提到它）",
     Match::Whole},
    {"folder_linked_out_of_the_pack",
     [](const ScratchPack& p) {
         // Here the pictures are plain files and only a folder on the way to them is a link, so
         // looking at the last part of the path is not enough to catch it. The rename stays inside
         // base_, hence on one file system.
         fs::rename(p.at("pictures"), p.base() / "pictures");
         fs::create_directory_symlink(p.base() / "pictures", p.at("pictures"));
     },
     "pictures/spread00.jpg", "是指向教材包外面的链接：不能用教材包外面的文件", Match::Whole},
    {"relative_link_out_of_the_pack",
     [](const ScratchPack& p) {
         writeAll(p.base() / "outside.wav", p.read("clips/p00_01.wav"));
         fs::remove(p.at("clips/p00_01.wav"));
         // A relative link is resolved from the folder it lies in: from pack/clips, the first ..
         // leads to pack and the second to base_, where outside.wav is.
         fs::create_symlink("../../outside.wav", p.at("clips/p00_01.wav"));
     },
     "clips/p00_01.wav", "是指向教材包外面的链接：不能用教材包外面的文件（pages/p00.clips 第 1 行提到它）",
     Match::Whole},
    {"dangling_link",
     [](const ScratchPack& p) {
         fs::remove(p.at("clips/p00_01.wav"));
         // Creating a link does not require its target to exist. The loader must tell this case
         // from a name that is not there at all, which has a message of its own.
         fs::create_symlink("nowhere.wav", p.at("clips/p00_01.wav"));
     },
     "clips/p00_01.wav", "是一个指不到文件的链接（pages/p00.clips 第 1 行提到它）", Match::Whole},
    {"pipe_instead_of_a_clip",
     [](const ScratchPack& p) {
         fs::remove(p.at("clips/p00_01.wav"));
         // Opening a pipe for reading blocks until something writes to it, so the loader has to
         // look at the kind of file before it opens it; otherwise this row would hang. A failed
         // ASSERT_EQ leaves only the lambda, and the test body goes on.
         ASSERT_EQ(::mkfifo(p.at("clips/p00_01.wav").c_str(), 0644), 0);
     },
     "clips/p00_01.wav", "不是普通文件（pages/p00.clips 第 1 行提到它）", Match::Whole},
    {"folder_instead_of_the_layout",
     [](const ScratchPack& p) {
         fs::remove(p.at("layout.txt"));
         fs::create_directory(p.at("layout.txt"));
     },
     "layout.txt", "不是普通文件", Match::Whole},
    {"empty_keys", [](const ScratchPack& p) { p.write("keys.txt", ""); }, "keys.txt", "文件是空的", Match::Whole},
    {"script_saved_as_utf8",
     [](const ScratchPack& p) {
         p.write("pages/p00.script", ui::qt::fromGbk(p.read("pages/p00.script")).toUtf8().toStdString());
     },
     "pages/p00.script", "是 UTF-8 编码的文字：要用 GBK 编码保存", Match::Whole},
    {"script_not_gbk",
     [](const ScratchPack& p) {
         std::string s = p.read("pages/p00.script");
         p.write("pages/p00.script", s.insert(s.find("\r\n", s.find("\r\n") + 2), "\x81"));
     },
     "pages/p00.script", "第 2 行不是 GBK 文字（要用 GBK 编码保存）", Match::Whole},
    {"script_with_lf_lines",
     [](const ScratchPack& p) {
         std::string s = p.read("pages/p00.script");
         for (std::size_t at; (at = s.find("\r\n")) != std::string::npos;) s.erase(at, 1);
         p.write("pages/p00.script", s);
     },
     "pages/p00.script", "第 1 行用 LF 换行，应是 CR LF", Match::Whole},
    {"script_with_empty_line",
     [](const ScratchPack& p) {
         std::string s = p.read("pages/p00.script");
         p.write("pages/p00.script", s.insert(s.find("\r\n", s.find("\r\n") + 2), "\r\n"));
     },
     "pages/p00.script", "第 3 行是空行", Match::Whole},
    {"script_ending_in_a_line_break",
     [](const ScratchPack& p) { p.write("pages/p00.script", p.read("pages/p00.script") + "\r\n"); },
     "pages/p00.script", "第 18 行后面有换行：最后一行之后不能再换行", Match::Whole},
    {"dollar_items_miscounted",
     [](const ScratchPack& p) {
         p.setLine("pages/p00.script", 3, "$");
         p.setLine("pages/p00.script", 4, "$");
     },
     "pages/p00.script", "有 1 个“$”项，应有 0 个", Match::Whole},
    {"sentence_too_long", [](const ScratchPack& p) { p.setLine("pages/p00.script", 1, std::string(60, 'a')); },
     "pages/p00.script", "第 1 项的英文太长（60 字节，最多 54）", Match::Whole},
    {"lesson_one_word_short", [](const ScratchPack& p) { p.dropLastLines("drill/lesson2.words", 2, "\r\n"); },
     "drill/lesson2.words", "有 34 行，应有 36 行（18 个单词，每个单词一行、意思一行）", Match::Whole},
};

class PackFaultTest : public testing::TestWithParam<FaultRow> {};

TEST_P(PackFaultTest, RefusedNamingTheFileAndTheFault) {
    const FaultRow& r = GetParam();
    ScratchPack pack;
    r.spoil(pack);
    app::QtPictureDecoder decoder;
    // The pack in use belongs to the whole process, and other tests here take a pack of their own
    // and leave it in use. The state is therefore compared with what it was before, not assumed to
    // be the built-in pack.
    const bool wasBuiltIn = content::usingBuiltInPack();
    const content::ByteView pictureBefore = content::pagePicture(0);

    content::PackLoad load = content::loadPackFolder(pack.folder().string(), &decoder);

    EXPECT_EQ(load.pack, nullptr);
    ASSERT_TRUE(load.fault.has_value());
    const std::string problem = expand(r.problem, pack);
    if (r.match == Match::FileStart) {
        // rfind with position 0 can match only at the very start, so this asks whether the
        // reported name begins with the row's.
        EXPECT_EQ(load.fault->file.rfind(r.file, 0), 0u) << load.fault->file;
    } else {
        EXPECT_EQ(load.fault->file, r.file);
    }
    if (r.match == Match::ProblemStart) {
        EXPECT_EQ(load.fault->problem.rfind(problem, 0), 0u) << ui::qt::fromGbk(load.fault->problem).toStdString();
    } else {
        EXPECT_EQ(load.fault->problem, problem) << ui::qt::fromGbk(load.fault->problem).toStdString();
    }
    EXPECT_EQ(content::usingBuiltInPack(), wasBuiltIn);
    // The addresses are compared, not the bytes: the same address shows that the picture still
    // comes from the same storage, where an equal copy from another pack would pass a comparison
    // of contents.
    EXPECT_EQ(content::pagePicture(0).data(), pictureBefore.data());
}

INSTANTIATE_TEST_SUITE_P(Faults, PackFaultTest, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<FaultRow>& info) { return std::string(info.param.name); });

// is_regular_file adds 1 or 0 for each entry. The iterator goes into subfolders, but not into
// folders that are links.
std::size_t regularFiles(const fs::path& folder) {
    std::size_t n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder)) n += e.is_regular_file();
    return n;
}

TEST(PackLoaderTest, TheBuiltInPackPassesWithItsPicturesDecoded) {
    app::QtPictureDecoder decoder;
    const auto fault = content::checkBuiltInPack(&decoder);
    // The streamed text is evaluated only when the expectation fails, so fault is dereferenced
    // only when it holds a value.
    EXPECT_FALSE(fault.has_value()) << fault->file << ": " << ui::qt::fromGbk(fault->problem).toStdString();
}

TEST(PackLoaderTest, AGoodCopyLoadsReadingOnlyTheFilesThePackNames) {
    ScratchPack pack;
    // All but the artwork's licences, which the pack carries for its readers.
    const std::size_t files = regularFiles(pack.folder()) - fs::exists(pack.at("licences.txt"));
    // Files the pack does not name are never opened: a pipe would block, a
    // huge file would fill memory.
    ASSERT_EQ(::mkfifo(pack.at("notes.fifo").c_str(), 0644), 0);
    // resize_file works on an existing file, so an empty one is made first.
    writeAll(pack.at("big.bin"), "");
    fs::resize_file(pack.at("big.bin"), 3ull << 30);
    app::QtPictureDecoder decoder;

    content::PackLoad load = content::loadPackFolder(pack.folder().string(), &decoder);

    ASSERT_FALSE(load.fault.has_value()) << load.fault->file << ": "
                                         << ui::qt::fromGbk(load.fault->problem).toStdString();
    ASSERT_NE(load.pack, nullptr);
    // The files were counted before the pipe and the big file were added, so equality means that
    // neither was taken and that no file of the copy, licences aside, was passed over.
    EXPECT_EQ(load.pack->fileCount(), files);
    EXPECT_EQ(load.pack->file("pictures/spread05.jpg").size(), fs::file_size(pack.at("pictures/spread05.jpg")));
    EXPECT_TRUE(load.pack->file("notes.fifo").empty());
}

TEST(PackLoaderTest, LinksInsideThePackAndAPackFolderThatIsALinkAreTaken) {
    ScratchPack pack;
    fs::remove(pack.at("clips/p00_01.wav"));
    // All three links lead to places inside the pack: a clip to its neighbour, the feedback folder
    // to its new place under clips, and, from outside, linked to the pack folder itself. What
    // counts as inside must therefore be judged from the folder that linked resolves to, not from
    // the path as given.
    fs::create_symlink("p00_02.wav", pack.at("clips/p00_01.wav"));
    fs::rename(pack.at("feedback"), pack.at("clips/feedback"));
    fs::create_directory_symlink("clips/feedback", pack.at("feedback"));
    fs::create_directory_symlink(pack.folder(), pack.base() / "linked");

    content::PackLoad load = content::loadPackFolder((pack.base() / "linked").string(), nullptr);

    ASSERT_FALSE(load.fault.has_value()) << load.fault->file;
    EXPECT_EQ(load.pack->file("clips/p00_01.wav").size(), fs::file_size(pack.at("clips/p00_02.wav")));
}

// GIVEN a copy of the pack with a spread, a script, a hot spot and a Clip of
// its own  WHEN it is taken for the run  THEN content hands out its bytes.
TEST(PackLoaderTest, ATakenPackIsWhatContentHandsOut) {
    ScratchPack pack;
    // All spreads of a pack must have one size, so the replacement has to be 2136 x 1530 like the
    // ones left in place.
    const std::string spread = jpegBytes(picture(2136, 1530));
    pack.write("pictures/spread00.jpg", spread);
    pack.setLine("pages/p03.script", 1, "Our own heading");
    pack.setSpot(0, 2, "spot 2 110 81 230 21");
    // The replacement is another clip of the same page, so it has a rate that page accepts; a
    // feedback clip would be refused.
    pack.write("clips/p00_01.wav", pack.read("clips/p00_04.wav"));
    app::QtPictureDecoder decoder;
    content::PackLoad load = content::loadPackFolder(pack.folder().string(), &decoder);
    ASSERT_NE(load.pack, nullptr);

    // Ownership passes to content here, and load.pack must not be used afterwards. The pack stays
    // in use after this test ends.
    content::usePack(std::move(load.pack));
    fs::remove_all(pack.folder());  // nothing is read again: the bytes are held

    EXPECT_FALSE(content::usingBuiltInPack());
    const content::ByteView shown = content::pagePicture(0);
    EXPECT_EQ(std::string(shown.begin(), shown.end()), spread);
    EXPECT_EQ(ui::splitText(content::pageContent(3)->script, "\r\n").front(), "Our own heading");
    // Layout lines number the spots from 1 and the vector counts from 0, so spot 2 is element 1.
    // In the same way, clips[0] and clips[3] below are the page's first and fourth clips.
    const content::Rect r = content::pageLayout(0).hotSpots[1];
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.width, r.height}), (std::vector<int>{110, 81, 230, 21}));
    const auto clips = content::pageContent(0)->clips;
    EXPECT_EQ(std::string(clips[0].begin(), clips[0].end()),
              std::string(clips[3].begin(), clips[3].end()));
    // Equal addresses show that the drill lesson and page 34 share one set of bytes for the word
    // clip, not two equal copies.
    EXPECT_EQ(content::drillLesson(1).clips.front().data(), content::hotSpotClip(34, 1).data());
    EXPECT_EQ(content::rightAnswerClips().size(), 3u);
    EXPECT_EQ(content::tickKeys(14).size(), 8u);
}

class OpenPackTest : public testing::Test {
protected:
    ui::Headless h;
    app::QtPictureDecoder decoder;
    // Passes the path on unchanged, so the expected messages can be put together from the same
    // string that was given to openPackFolder.
    static ui::Text asIs(const std::string& name) { return name; }
};

TEST_F(OpenPackTest, APackThatFailsShowsOneMessageAndTheBuiltInPackStays) {
    ScratchPack pack;
    std::string s = pack.read("pictures/spread35.jpg");
    // A loss of 100 bytes at the end is enough to remove the end marker. Spread 35 is the last of
    // the 36, so the loader has accepted the other spreads before it refuses this one.
    pack.write("pictures/spread35.jpg", s.substr(0, s.size() - 100));
    const bool wasBuiltIn = content::usingBuiltInPack();
    const content::ByteView pictureBefore = content::pagePicture(0);
    std::vector<ui::Text> logged;

    auto fault = app::openPackFolder(h.rt, pack.folder().string(), &decoder, asIs,
                                     [&](const ui::Text& m) { logged.push_back(m); });

    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->file, "pictures/spread35.jpg");
    const ui::Text message = "教材包不能用，这次用内置的教材。\n文件：" + pack.folder().string() +
                             "/pictures/spread35.jpg\n问题：JPEG 不完整：文件在结束标记之前就断了";
    ASSERT_EQ(h.messages.log.size(), 1u);
    EXPECT_EQ(h.messages.log[0].text, message);
    EXPECT_EQ(h.messages.log[0].title, "信息：");
    EXPECT_FALSE(h.messages.log[0].yesNo);
    // The log callback must get the very text of the message box, and only once.
    EXPECT_EQ(logged, std::vector<ui::Text>{message});
    // Everything else of the pack had been read and passed: none of it is used.
    EXPECT_EQ(content::usingBuiltInPack(), wasBuiltIn);
    EXPECT_EQ(content::pagePicture(0).data(), pictureBefore.data());
}

TEST_F(OpenPackTest, AFolderThatIsNotThereIsNamedAsAFolder) {
    // This folder is never created. The fault then has no file name, and the message must say 文件夹
    // with the bare path where a fault in a file says 文件 with the joined path.
    const std::string folder = (fs::temp_directory_path() / "packloader-no-such-folder").string();

    app::openPackFolder(h.rt, folder, &decoder, asIs);

    ASSERT_EQ(h.messages.log.size(), 1u);
    EXPECT_EQ(h.messages.log[0].text,
              "教材包不能用，这次用内置的教材。\n文件夹：" + folder + "\n问题：找不到这个文件夹");
}

TEST_F(OpenPackTest, AGoodPackIsTakenWithoutAWord) {
    ScratchPack pack;

    auto fault = app::openPackFolder(h.rt, pack.folder().string(), &decoder, asIs);

    EXPECT_FALSE(fault.has_value());
    EXPECT_TRUE(h.messages.log.empty());
    // Unlike loadPackFolder, which only returns the pack, openPackFolder also puts a good one in
    // use, so no usePack call is needed here.
    EXPECT_FALSE(content::usingBuiltInPack());
    const content::ByteView shown = content::pagePicture(12);
    // The expected bytes are read from disk again, so this has to come before the scratch pack
    // goes out of scope and its folder is deleted.
    EXPECT_EQ(std::string(shown.begin(), shown.end()), pack.read("pictures/spread12.jpg"));
}

}  // namespace
