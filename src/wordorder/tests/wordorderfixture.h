// A WordOrderWindow on the headless run time over a made-up page: helpers to
// fill the page lists, read the word labels and press words by their text.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/content.h"
#include "exercisekit/randomsource.h"
#include "reading/tests/madeitems.h"
#include "ui/headless.h"
#include "core/text.h"
#include "wordorder/wordorderwindow.h"

namespace wordordertest {

using ui::ComponentRef;
using ui::Role;
using ui::Text;
using namespace wordorder;
using namespace wordorder::names;

struct Item {
    Text sentence;
    Text translation;
};

class WordOrderFixture : public ::testing::Test {
protected:
    ui::Headless h;
    reading::PageItems pageItems;  // the page the window opens on
    WordOrderState s;
    WordOrder w{h.rt, s};

    // Makes the page's items the way page change does; Clip k is the byte k,
    // so plays can be told apart.
    void page(const std::vector<Item>& items) { pageItems = readingtest::madeItems(sentences(items), translations(items)); }
    // The same page with its clip list cut short after `clips` Clips.
    void pageWithClips(const std::vector<Item>& items, int clips) {
        pageItems = readingtest::madeItemsWithClips(sentences(items), translations(items), clips);
    }
    static std::vector<Text> sentences(const std::vector<Item>& items) {
        std::vector<Text> out;
        for (const Item& item : items) out.push_back(item.sentence);
        return out;
    }
    static std::vector<Text> translations(const std::vector<Item>& items) {
        std::vector<Text> out;
        for (const Item& item : items) out.push_back(item.translation);
        return out;
    }
    static ui::ByteSet clip(int k) { return ui::toByteSet(readingtest::madeClip(k)); }

    void open() { openWordOrderWindow(w, pageItems); }
    ui::WindowId win() const { return w.window(); }
    bool isOpen() const { return h.rt.isOpen(win()); }

    ComponentRef c(const Text& name) const { return h.find(win(), name); }
    ComponentRef label(int k) const { return h.rt.componentByTag(win(), kWordLabelTagBase + k); }
    int num(ComponentRef ref, Role role) const { return h.rt.readInt(ref, role); }
    int num(const Text& name, Role role) const { return num(c(name), role); }
    Text text(ComponentRef ref) const { return h.rt.readText(ref, Role::Caption); }
    Text text(const Text& name) const { return text(c(name)); }
    bool visible(ComponentRef ref) const { return num(ref, Role::Visible) != 0; }
    bool visible(const Text& name) const { return visible(c(name)); }
    ui::Color colour(ComponentRef ref) const { return h.rt.readProperty(ref, Role::TextColor).toColor(); }
    ui::Color colour(const Text& name) const { return colour(c(name)); }
    ui::Font font(ComponentRef ref) const { return h.rt.readProperty(ref, Role::Font).toFont(); }
    Text line() const { return text(kArranged); }

    // The words of the shown labels, label 1 first.
    std::vector<Text> shownWords() const {
        std::vector<Text> words;
        for (int k = 1; k <= kWordLabels; ++k)
            if (visible(label(k))) words.push_back(text(label(k)));
        return words;
    }
    int shownCount() const { return static_cast<int>(shownWords().size()); }
    // The shown label holding the word (the first one when it is held twice).
    ComponentRef labelOf(const Text& word) const {
        for (int k = 1; k <= kWordLabels; ++k)
            if (visible(label(k)) && text(label(k)) == word) return label(k);
        ADD_FAILURE() << "no shown label holds " << word;
        return {};
    }
    void pressWord(const Text& word) { h.press(labelOf(word)); }
    void pressInOrder(const Text& sentence) {
        for (const Text& word : ui::splitText(sentence, " ")) pressWord(word);
    }
    void click(const Text& name) { h.click(c(name)); }

    // Plays since the log position, as Clip fingerprints.
    std::vector<std::uint64_t> playsSince(std::size_t from) const {
        std::vector<std::uint64_t> out;
        for (std::size_t i = from; i < h.sound.log.size(); ++i)
            if (!h.sound.log[i].stop) out.push_back(h.sound.log[i].hash);
        return out;
    }
    static bool isOneOf(std::uint64_t hash, const std::vector<ui::ByteView>& clips) {
        return std::any_of(clips.begin(), clips.end(),
                           [&](ui::ByteView v) { return ui::clipHash(ui::toByteSet(v)) == hash; });
    }
};

inline const ui::Color kBlackText{0, 0, 0};
inline const ui::Color kBlueText{0, 0, 255};
inline const ui::Color kNavyText{0, 0, 128};
inline const ui::Color kGreyText{128, 128, 128};

}  // namespace wordordertest
