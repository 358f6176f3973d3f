// Design names of the component kinds; the kinds and names of the roles.
#include "ui/component.h"

namespace ui {

// There is no default case, so a compiler that checks switches over enums can point out a kind
// added without a name here.
Text kindName(Kind kind) {
    switch (kind) {
    case Kind::Window: return "窗口";
    case Kind::PictureBox: return "图片框";
    case Kind::Label: return "标签";
    case Kind::TransparentLabel: return "透明标签";
    case Kind::SuperButton: return "超级按钮";
    case Kind::Button: return "按钮";
    case Kind::EditBox: return "编辑框";
    case Kind::CheckBox: return "选择框";
    case Kind::ComboBox: return "组合框";
    case Kind::GroupBox: return "分组框";
    case Kind::TabControl: return "高级选择夹";
    case Kind::TabPage: return "子夹";
    }
    // Reached only by a value outside the enumerators, such as a bad cast; the result is then
    // empty text.
    return Text();
}

// A new role that holds anything but an int must be listed here, or it falls through to Int
// without any warning.
ValueKind roleKind(Role role) {
    switch (role) {
    case Role::Tag:
    case Role::Caption:
    case Role::ToolTip: return ValueKind::Text;
    case Role::Font: return ValueKind::Font;
    case Role::TextColor:
    case Role::BackColor: return ValueKind::Color;
    case Role::Picture: return ValueKind::Bytes;
    // Takes in the flags, places and sizes as well as the enum-valued roles such as Alignment and
    // WindowState. FontSize lands here too, although Font has a kind of its own.
    default: return ValueKind::Int;
    }
}

// Returns string literals, so the pointer stays valid for the whole run and must not be freed.
const char* roleName(Role role) {
    switch (role) {
    case Role::Left: return "Left";
    case Role::Top: return "Top";
    case Role::Width: return "Width";
    case Role::Height: return "Height";
    case Role::Tag: return "Tag";
    case Role::Visible: return "Visible";
    case Role::Disabled: return "Disabled";
    case Role::Caption: return "Caption";
    case Role::ToolTip: return "ToolTip";
    case Role::Checked: return "Checked";
    case Role::CheckMode: return "CheckMode";
    case Role::Font: return "Font";
    case Role::FontSize: return "FontSize";
    case Role::Alignment: return "Alignment";
    case Role::TextColor: return "TextColor";
    case Role::BackColor: return "BackColor";
    case Role::Picture: return "Picture";
    case Role::Selection: return "Selection";
    case Role::CurrentPage: return "CurrentPage";
    case Role::WindowState: return "WindowState";
    case Role::HandCursor: return "HandCursor";
    case Role::MultiLine: return "MultiLine";
    case Role::Centred: return "Centred";
    case Role::Covering: return "Covering";
    case Role::Outline: return "Outline";
    }
    // Never null, so a message can print the result even for a value that is no role.
    return "?";
}

}  // namespace ui
