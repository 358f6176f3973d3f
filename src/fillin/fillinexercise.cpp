/*
 * Hangs the opening of the fill-in window on the FillIn tool button, with the host's page items
 * fetched at the click.
 */
#include "fillin/fillinexercise.h"

namespace fillin {

FillInExercise::FillInExercise(reading::ReadingHost& host, FillInState& state)
    : host_(host), fillIn_(host.runtime(), state) {}

void FillInExercise::designToolButton(reading::ToolButton button, ui::DesignNode& node) {
    if (button != reading::ToolButton::FillIn) return;
    node.on(ui::EventKind::Clicked, [this](const ui::Event&) { openFillInWindow(fillIn_, host_.pageItems()); });
}

}  // namespace fillin
