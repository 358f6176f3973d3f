#include "wordorder/wordorderexercise.h"

#include "reading/names.h"

namespace wordorder {

WordOrderExercise::WordOrderExercise(reading::Context& ctx, WordOrderState& state) : w_{ctx.rt, ctx.g, state} {}

void WordOrderExercise::designToolButton(const ui::Text& name, ui::DesignNode& button) {
    if (name != reading::names::kWordOrder) return;
    button.on(ui::EventKind::Clicked, [this](const ui::Event&) { openWordOrderWindow(w_); });
}

}  // namespace wordorder
