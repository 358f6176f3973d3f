// Design names of the component kinds.
#include "ui/component.h"

namespace ui {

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
    return Text();
}

}  // namespace ui
