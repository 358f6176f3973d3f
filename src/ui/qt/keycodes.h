// Key codes of the component layer's key-pressed event: the Windows virtual
// key codes the program's handlers compare with (13 for Enter, the capital
// letter's code for a letter key, ...).
#pragma once

#include <Qt>

namespace ui::qt {

// The code for a Qt key; a shifted symbol gives the code of its key on a US
// keyboard ("!" gives the code of "1"). 0 for keys without a code.
int windowsKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

}  // namespace ui::qt
