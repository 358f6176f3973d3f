// Conversions between the component layer's GBK texts and Qt's Unicode
// strings. They are used only where the view hands texts to Qt widgets and
// takes typed text back, so the rest of the program sees GBK bytes alone.
#pragma once

#include <QString>

#include "core/value.h"

namespace ui::qt {

// Decodes code page 936. A byte pair that is not a character and a lead byte
// left alone at the end both show as U+FFFD, so a broken text stays visible
// and never hides the characters after it.
QString fromGbk(const Text& text);

// Encodes to code page 936. A character GBK cannot hold (an emoji, a rare
// character, a lone surrogate) becomes "?", so typed text keeps its length.
Text toGbk(const QString& text);

}  // namespace ui::qt
