// Basic value types of the component layer: GBK texts, byte sets, fonts,
// colours and the tagged Value that properties are read and written as.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace ui {

// A text is a byte string in code page 936 (GBK). Its length is its byte
// count: a Chinese character counts 2. Source literals are compiled to
// GB18030, which holds every GBK character in the same bytes, so "中文" in
// the code already holds GBK bytes.
using Text = std::string;

// A counted array of bytes owned by its holder; copies are deep.
using ByteSet = std::vector<std::uint8_t>;

// A view of constant bytes (embedded content: pictures, Clips).
using ByteView = std::span<const std::uint8_t>;

inline ByteSet toByteSet(ByteView v) { return ByteSet(v.begin(), v.end()); }

struct Color {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

struct Font {
    Text face;      // design face name, e.g. "宋体" or "黑体"
    int size = 9;   // points
    bool bold = false;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class Alignment { Left = 0, Centre = 1 };
enum class WindowState { Normal = 0, Maximised = 1 };

// What a property holds. Integers also carry booleans (visible, disabled,
// checked), alignment and window state; pictures are views of constant bytes.
class Value {
public:
    Value() : v_(0) {}
    Value(int i) : v_(i) {}
    Value(bool b) : v_(b ? 1 : 0) {}
    Value(Alignment a) : v_(static_cast<int>(a)) {}
    Value(WindowState s) : v_(static_cast<int>(s)) {}
    Value(const char* t) : v_(Text(t)) {}
    Value(Text t) : v_(std::move(t)) {}
    Value(Font f) : v_(std::move(f)) {}
    Value(Color c) : v_(c) {}
    Value(ByteView b) : v_(b) {}

    // Neutral values are returned for a mismatched kind: 0, "", default font.
    int toInt() const { return std::holds_alternative<int>(v_) ? std::get<int>(v_) : 0; }
    bool toBool() const { return toInt() != 0; }
    Text toText() const { return std::holds_alternative<Text>(v_) ? std::get<Text>(v_) : Text(); }
    Font toFont() const { return std::holds_alternative<Font>(v_) ? std::get<Font>(v_) : Font(); }
    Color toColor() const { return std::holds_alternative<Color>(v_) ? std::get<Color>(v_) : Color(); }
    ByteView toBytes() const { return std::holds_alternative<ByteView>(v_) ? std::get<ByteView>(v_) : ByteView(); }

    bool isInt() const { return std::holds_alternative<int>(v_); }
    bool isText() const { return std::holds_alternative<Text>(v_); }

    friend bool operator==(const Value& a, const Value& b);

private:
    std::variant<int, Text, Font, Color, ByteView> v_;
};

inline bool operator==(const Value& a, const Value& b) {
    if (a.v_.index() != b.v_.index()) return false;
    if (auto* x = std::get_if<ByteView>(&a.v_)) {
        auto y = std::get<ByteView>(b.v_);
        return x->data() == y.data() && x->size() == y.size();
    }
    if (auto* x = std::get_if<int>(&a.v_)) return *x == std::get<int>(b.v_);
    if (auto* x = std::get_if<Text>(&a.v_)) return *x == std::get<Text>(b.v_);
    if (auto* x = std::get_if<Font>(&a.v_)) return *x == std::get<Font>(b.v_);
    return std::get<Color>(a.v_) == std::get<Color>(b.v_);
}

}  // namespace ui
