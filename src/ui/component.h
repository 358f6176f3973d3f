// Component kinds, property roles, events and the design tree that windows
// are built from. Pure data: no behaviour beyond small builders.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/value.h"

namespace ui {

enum class Kind {
    Window,            // 窗口
    PictureBox,        // 图片框
    Label,             // 标签
    TransparentLabel,  // 透明标签
    SuperButton,       // 超级按钮
    Button,            // 按钮
    EditBox,           // 编辑框
    CheckBox,          // 选择框
    ComboBox,          // 组合框
    GroupBox,          // 分组框
    TabControl,        // 高级选择夹
    TabPage,           // a page of a tab control (holds children)
};

// The design name of a kind ("图片框" for PictureBox, ...), GBK.
Text kindName(Kind kind);

enum class Role {
    Left, Top, Width, Height,  // int, pixels relative to the parent's client area
    Tag,                       // Text; lookups read it as a number ("abc" reads 0)
    Visible, Disabled,         // int 0/1
    Caption,     // Text: label caption, transparent label text, button caption,
                 // edit box content, check box caption, tab page caption, window title
    ToolTip,     // Text
    Checked,     // int 0/1: check boxes and toggle super buttons
    CheckMode,   // int 0/1: a super button that works as a check button
    Font,        // Font
    FontSize,    // int: writes the size alone
    Alignment,   // int (ui::Alignment)
    TextColor,   // Color
    BackColor,   // Color (edit boxes)
    Picture,     // ByteView: an embedded JPEG (or GIF) drawn stretched to the box
    Selection,   // int: combo box current item, 0-based (-1: none)
    CurrentPage, // int: tab control current page, 0-based; writing it raises PageChanged
    WindowState, // int (ui::WindowState)
    HandCursor,  // int 0/1: hand mouse pointer
    MultiLine,   // int 0/1: edit box with several lines and a vertical scroll bar
    Centred,     // int 0/1: a window placed in the middle of the screen, not at its left, top
    Covering,    // int 0/1: while shown and enabled, the components behind it that it
                 // covers whole take no input (no presses, keys, typing or focus)
    Outline,     // int, pixels: labels draw a half-translucent frame of that width in
                 // their text colour along their edges (0: none)
};

// The kind of value a role holds: Tag, Caption and ToolTip are texts, Font a
// font, TextColor and BackColor colours, Picture bytes, every other an int.
ValueKind roleKind(Role role);
// The role's name for messages ("Caption").
const char* roleName(Role role);

enum class EventKind {
    Created,         // window: after all components exist, before the user can act
    Pressed,         // left button pressed; x, y in the component's own coordinates
    Clicked,         // buttons, check boxes (after the checked state toggled)
    ContentChanged,  // edit box content changed (also by the program's own writes)
    KeyPressed,      // edit box key; key = key code (13 Enter); the key is not swallowed.
                     // A window gets the keys typed while no edit box of it has the focus.
    ItemSelected,    // combo box list item selected
    PageChanged,     // tab control current page changed
    Closed,          // window closed by its close box (after it is destroyed)
};

// Names one component: the window identity plus the component identity.
// A ComponentRef that was never set names nothing: writes through it do
// nothing, reads give the neutral value (0 or empty text).
struct ComponentRef {
    int window = 0;     // 0: unset
    int component = 0;  // 0: the window itself
    bool isSet() const { return window != 0; }
    friend bool operator==(const ComponentRef&, const ComponentRef&) = default;
};

struct Event {
    EventKind kind = EventKind::Clicked;
    ComponentRef source;
    int x = 0, y = 0;
    int key = 0;
};

using Handler = std::function<void(const Event&)>;

struct ComboItem {
    Text text;
    int value = 0;
};

// Every property a component can hold, with its design default.
struct Props {
    int left = 0, top = 0, width = 0, height = 0;
    Text tag;
    bool visible = true;
    bool disabled = false;
    Text caption;
    Text toolTip;
    int checked = 0;
    bool checkMode = false;
    Font font{"宋体", 9, false};
    Alignment alignment = Alignment::Left;
    Color textColor{0, 0, 0};
    Color backColor{255, 255, 255};  // labels keep their kind's background while it is white
    ByteView picture;
    int selection = 0;
    int currentPage = 0;
    WindowState windowState = WindowState::Normal;
    bool handCursor = false;
    bool multiLine = false;
    std::vector<ComboItem> items;  // combo boxes
    // Windows: placed in the middle of the screen instead of at left, top
    // (which are otherwise relative to the screen's top left corner).
    bool centred = false;
    bool covering = false;
    int outline = 0;
    // Design only: clicks, presses and choices on it and on everything inside
    // it are controls (a tool bar, a 返回 button): made during a wait, they
    // are handled as soon as it ends, ahead of the answers (inputqueue.h).
    bool control = false;
};

// One node of a window design: a component with its children and handlers.
struct DesignNode {
    Kind kind = Kind::GroupBox;
    Text name;
    Props props;
    std::vector<std::pair<EventKind, Handler>> handlers;
    std::vector<DesignNode> children;

    DesignNode() = default;
    DesignNode(Kind k, Text n, int left, int top, int width, int height) : kind(k), name(std::move(n)) {
        props.left = left;
        props.top = top;
        props.width = width;
        props.height = height;
    }
    // Fluent helpers for compact designs.
    DesignNode& caption(Text t) { props.caption = std::move(t); return *this; }
    DesignNode& tag(Text t) { props.tag = std::move(t); return *this; }
    DesignNode& tip(Text t) { props.toolTip = std::move(t); return *this; }
    DesignNode& font(Text face, int size) { props.font = Font{std::move(face), size, false}; return *this; }
    DesignNode& hidden() { props.visible = false; return *this; }
    DesignNode& disabled() { props.disabled = true; return *this; }
    DesignNode& picture(ByteView p) { props.picture = p; return *this; }
    DesignNode& centred() { props.centred = true; return *this; }
    DesignNode& covering() { props.covering = true; return *this; }
    DesignNode& control() { props.control = true; return *this; }
    DesignNode& on(EventKind e, Handler h) { handlers.emplace_back(e, std::move(h)); return *this; }
    DesignNode& add(DesignNode child) { children.push_back(std::move(child)); return *this; }
};

}  // namespace ui
