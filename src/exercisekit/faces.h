// The exercise windows' buttons: super buttons that show a picture face from
// the content set behind their caption, so they look pressable. Each window
// gives its buttons their font and colours itself.
#pragma once

#include "ui/component.h"

namespace exercisekit {

// A super button at left, top of width x height with the caption over the
// face of that name (no face: the plain button).
ui::DesignNode faceButton(ui::Text name, int left, int top, int width, int height, ui::Text caption,
                          const char* face);

}  // namespace exercisekit
