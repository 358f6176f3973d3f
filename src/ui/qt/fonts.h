// Fonts of the designs on this machine. The designs name the Chinese faces
// 宋体 and 黑体 and size texts at a fixed number of pixels per byte, so the
// faces are mapped to installed ones of the same build (half-width,
// monospaced Latin letters) and sizes are turned into pixels at
// 96 dpi, whatever the screen's dpi.
#pragma once

#include <QFont>
#include <QString>
#include <deque>
#include <utility>

#include "core/value.h"

namespace ui::qt {

// The installed family used for a design face (GBK name).
QString familyFor(const Text& face);

// Pixel size of a point size at 96 dpi, rounded; at least 1.
int pixelSizeFor(int points);

QFont qtFont(const Font& font);

// Starts fontconfig reading its configuration and font caches (a few
// milliseconds) on a thread of its own; meant to be called first thing in
// main, before the application object exists.
void readFontConfigurationAhead();

// Reads the installed fonts into Qt's font database and picks the families
// for the design faces on a pool thread, once per process, so that the first
// text of a window need not wait for it. Needs the application object.
void lookUpFontsAhead();

// The QFonts of the design fonts met so far, made once each: a window shows
// a handful of fonts over a thousand components.
class FontCache {
public:
    const QFont& font(const Font& font);

private:
    std::deque<std::pair<Font, QFont>> fonts_;  // a deque: references stay valid
};

}  // namespace ui::qt
