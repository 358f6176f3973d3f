// The plain value types: GBK texts, byte sets, fonts, colours and the tagged
// Value that component properties are read and written as. They keep the
// namespace ui: they are the vocabulary of the layer the logic is written
// against, whose run time they do not need.
#pragma once

#include <cassert>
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

// The kinds of value a property can hold.
enum class ValueKind { Int, Text, Font, Color, Bytes };

// The kind's name for messages: "int", "text", "font", "colour", "bytes".
inline const char* valueKindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int: return "int";
    case ValueKind::Text: return "text";
    case ValueKind::Font: return "font";
    case ValueKind::Color: return "colour";
    case ValueKind::Bytes: return "bytes";
    }
    return "?";
}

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

    // The neutral value of a kind: 0, "", the default font or colour, no bytes.
    static Value neutral(ValueKind kind);

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isInt() const { return kind() == ValueKind::Int; }
    bool isText() const { return kind() == ValueKind::Text; }

    // The value as its own kind. Asking for another kind is a type mistake:
    // an assertion fails in debug and sanitizer builds; a release build gives
    // the neutral value (0, "", the default font or colour, no bytes).
    int toInt() const { return as<int>(ValueKind::Int); }
    bool toBool() const { return toInt() != 0; }
    Text toText() const { return as<Text>(ValueKind::Text); }
    Font toFont() const { return as<Font>(ValueKind::Font); }
    Color toColor() const { return as<Color>(ValueKind::Color); }
    ByteView toBytes() const { return as<ByteView>(ValueKind::Bytes); }

    friend bool operator==(const Value& a, const Value& b);

private:
    template <typename T>
    T as(ValueKind wanted) const {
        assert(kind() == wanted && "a value read as another kind");
        (void)wanted;
        const T* v = std::get_if<T>(&v_);
        return v ? *v : T();
    }

    // In the order of ValueKind.
    std::variant<int, Text, Font, Color, ByteView> v_;
};

inline Value Value::neutral(ValueKind kind) {
    switch (kind) {
    case ValueKind::Int: break;
    case ValueKind::Text: return Text();
    case ValueKind::Font: return Font();
    case ValueKind::Color: return Color();
    case ValueKind::Bytes: return ByteView();
    }
    return 0;
}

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
