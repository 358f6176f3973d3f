#include "fillin/fillinexercise.h"

#include "reading/names.h"

namespace fillin {

FillInExercise::FillInExercise(reading::Context& ctx, FillInState& state) : fillIn_(ctx.rt, ctx.g, state) {}

void FillInExercise::designToolButton(const ui::Text& name, ui::DesignNode& button) {
    if (name != reading::names::kFillIn) return;
    button.on(ui::EventKind::Clicked, [this](const ui::Event&) { openFillInWindow(fillIn_); });
}

}  // namespace fillin
