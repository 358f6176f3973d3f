/*
 * Hooks the word-order tool button's click to opening the window on the page items the host
 * returns at that moment, ignoring other buttons.
 */
#include "wordorder/wordorderexercise.h"

namespace wordorder {

WordOrderExercise::WordOrderExercise(reading::ReadingHost& host, WordOrderState& state)
    : host_(host), w_(host.runtime(), state) {}

void WordOrderExercise::designToolButton(reading::ToolButton button, ui::DesignNode& node) {
    if (button != reading::ToolButton::WordOrder) return;
    node.on(ui::EventKind::Clicked, [this](const ui::Event&) { openWordOrderWindow(w_, host_.pageItems()); });
}

}  // namespace wordorder
