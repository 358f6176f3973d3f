// What the handlers of an exercise window work on: the run time, the random
// source, and the window (an exercise window's, built from the design of
// that name with the same identity at every opening, or the reading window
// an exercise lies on), with the lookups and writes they all make.
// It must outlive every window opened from the design: the handlers keep a
// reference to it.
#pragma once

#include "exercisekit/randomsource.h"
#include "ui/runtime.h"

namespace exercisekit {

struct ExerciseWindow {
    ExerciseWindow(ui::Runtime& runtime, const char* designName)
        : ExerciseWindow(runtime, runtime.windowId(designName)) {}
    ExerciseWindow(ui::Runtime& runtime, ui::WindowId window) : rt(runtime), random(runtime), window_(window) {}
    ExerciseWindow(const ExerciseWindow&) = delete;
    ExerciseWindow& operator=(const ExerciseWindow&) = delete;

    ui::Runtime& rt;
    RuntimeRandom random;

    ui::WindowId window() const { return window_; }
    ui::ComponentRef named(const char* name) const { return rt.component(window_, name); }
    void write(const char* name, ui::Role role, const ui::Value& value) { rt.writeProperty(named(name), role, value); }
    bool checked(const char* name) const { return rt.readInt(named(name), ui::Role::Checked) != 0; }

private:
    ui::WindowId window_;
};

}  // namespace exercisekit
