// Page items made up for the exercises' tests: item K holds the sentence
// given, the translation given (or "TK"), a one-byte Clip of its own (the
// byte K) and hot spot K.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "reading/pageitems.h"
#include "core/text.h"

namespace readingtest {

// The Clip of made-up item K (1 to 255): the one byte K.
inline ui::ByteView madeClip(int k) {
    static const auto bytes = [] {
        std::array<std::uint8_t, 256> b{};
        for (int i = 0; i < 256; ++i) b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        return b;
    }();
    return ui::ByteView(bytes.data() + k, 1);
}

inline ui::Text madeTranslation(const std::vector<ui::Text>& translations, std::size_t k) {
    return k <= translations.size() ? translations[k - 1] : ui::concat({"T", ui::intToText(static_cast<int>(k))});
}

inline reading::PageItems madeItems(const std::vector<ui::Text>& sentences,
                                    const std::vector<ui::Text>& translations = {}) {
    std::vector<reading::PageItem> items;
    for (std::size_t k = 1; k <= sentences.size(); ++k)
        items.push_back({sentences[k - 1], madeTranslation(translations, k), madeClip(static_cast<int>(k)),
                         static_cast<int>(k)});
    return reading::PageItems::fromItems(std::move(items));
}

// The same page as its script and clip list would give it, the list cut
// short after `clips` Clips: the items' parts disagree.
inline reading::PageItems madeItemsWithClips(const std::vector<ui::Text>& sentences,
                                             const std::vector<ui::Text>& translations, int clips) {
    ui::Text script;
    std::vector<ui::ByteView> views;
    for (std::size_t k = 1; k <= sentences.size(); ++k) {
        script += ui::concat({k > 1 ? "\r\n" : "", sentences[k - 1], "\r\n", madeTranslation(translations, k)});
        if (static_cast<int>(k) <= clips) views.push_back(madeClip(static_cast<int>(k)));
    }
    return reading::PageItems::fromScript(script, views, static_cast<int>(sentences.size()));
}

}  // namespace readingtest
