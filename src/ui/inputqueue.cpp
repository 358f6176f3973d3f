// The order in which queued input is handled.
#include "ui/inputqueue.h"

#include <algorithm>
#include <string_view>

#include "core/gbk.h"

namespace ui {

// Picks the next input from two parallel deques, which must be changed at the same index together,
// and replays typing on a box whose content has changed. Answers from a wait are skipped but stay
// queued while anything else remains: with two of them before a control, the first call returns
// the control, the next returns the first answer and drops the second.
Input InputQueue::take(const InputClassifier& classify, std::vector<Input>* dropped) {
    std::size_t next = 0;
    if (classify) {
        while (next < items_.size() && duringWait_[next] && classify(items_[next]) == InputClass::Answer) ++next;
        if (next == items_.size()) {
            // Answers made during a wait alone: the oldest is handled, the
            // rest go.
            Input answer = std::move(items_.front());
            if (dropped) dropped->insert(dropped->end(), items_.begin() + 1, items_.end());
            items_.clear();
            duringWait_.clear();
            return answer;
        }
    }
    Input taken = std::move(items_[next]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(next));
    duringWait_.erase(duringWait_.begin() + static_cast<std::ptrdiff_t>(next));
    return taken;
}

namespace {

// The views point into t, so it must outlive the result. Splitting by character keeps a two-byte
// GBK character whole.
std::vector<std::string_view> characters(const Text& t) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < t.size();) {
        const std::size_t n = gbkCharSize(t, i);
        out.push_back(std::string_view(t).substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

Text retyped(const Text& base, const Text& typed, const Text& now) {
    if (now == base) return typed;
    const auto b = characters(base), t = characters(typed), c = characters(now);
    // What stayed before and after the keystrokes, in characters.
    std::size_t kept = 0;
    while (kept < b.size() && kept < t.size() && b[kept] == t[kept]) ++kept;
    std::size_t after = 0;
    // The limits stop the suffix from overlapping the kept prefix, as when "aa" becomes "aaa".
    while (after < b.size() - kept && after < t.size() - kept && b[b.size() - 1 - after] == t[t.size() - 1 - after])
        ++after;
    const std::size_t removed = b.size() - kept - after;
    // With base "abc", typed "abxd" and now "xyz12", one character is removed at the end, giving
    // "xyz1xd". The min calls keep short content from underflowing.
    const std::size_t at = after == 0 ? c.size() - std::min(removed, c.size()) : std::min(kept, c.size());
    const std::size_t cut = std::min(removed, c.size() - at);
    Text out;
    for (std::size_t i = 0; i < at; ++i) out += c[i];
    for (std::size_t i = kept; i < t.size() - after; ++i) out += t[i];
    for (std::size_t i = at + cut; i < c.size(); ++i) out += c[i];
    return out;
}

}  // namespace ui
