// A ReadingWindow on the headless run time, with helpers to read components
// by name and to adjust the design before the window opens.
#pragma once

#include <functional>

#include <gtest/gtest.h>

#include "reading/readingstate.h"
#include "content/content.h"
#include "reading/readingwindow.h"
#include "ui/headless.h"

namespace readingtest {

using ui::ComponentRef;
using ui::Role;
using ui::Text;

// The design node of that name, or nullptr.
inline ui::DesignNode* findNode(ui::DesignNode& node, const Text& name) {
    if (node.name == name) return &node;
    for (auto& child : node.children)
        if (auto* hit = findNode(child, name)) return hit;
    return nullptr;
}

inline void setRect(ui::DesignNode& node, int left, int top, int width, int height) {
    node.props.left = left;
    node.props.top = top;
    node.props.width = width;
    node.props.height = height;
}

class ReadingFixture : public ::testing::Test {
protected:
    ui::Headless h;
    reading::ReadingState g;
    reading::Context ctx{h.rt, g};
    ui::WindowId win = 0;

    // Opens the window the way start-up does; tweak may change the design first.
    void open(const std::function<void(ui::DesignNode&)>& tweak = {}) {
        ui::DesignNode design = reading::readingWindowDesign(ctx);
        if (tweak) tweak(design);
        h.rt.showLoading(content::loadingGif());
        win = h.rt.openWindow(design);
    }

    ComponentRef c(const Text& name) const { return h.find(win, name); }
    int num(const Text& name, Role role) const { return h.rt.readInt(c(name), role); }
    Text text(const Text& name, Role role) const { return h.rt.readText(c(name), role); }
    bool disabled(const Text& name) const { return num(name, Role::Disabled) != 0; }
    bool visible(const Text& name) const { return num(name, Role::Visible) != 0; }
    int page() const { return num("高级选择夹1", Role::CurrentPage); }

    void clickTool(const Text& name) { h.click(c(name)); }
    // Chooses the unit combo box's item of that text.
    void chooseUnit(const Text& item) {
        const ComponentRef combo = c("组合框课程选择");
        for (int i = 0; i < h.rt.comboItemCount(combo); ++i)
            if (h.rt.comboItemText(combo, i) == item) return h.choose(combo, i);
        ADD_FAILURE() << "no unit item " << item;
    }
    // Sets the page book's page the way the drill button does.
    void setPage(int k) { h.rt.writeProperty(c("高级选择夹1"), Role::CurrentPage, k); }

    int messagesShown() const { return static_cast<int>(h.messages.log.size()); }
};

}  // namespace readingtest
