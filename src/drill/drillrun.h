// The rules of the word drill, over DrillState and without any component: a
// run loads a lesson, presents its words in textbook or random order, judges
// each answer, records what was missed or skipped, and says what the counter
// and the error record show. The panel code shows what this decides.
#pragma once

#include <optional>

#include "drill/drillstate.h"
#include "exercisekit/randomsource.h"

namespace drill {

inline constexpr int kLessons = 6;
inline constexpr int kTextbookOrderValue = 1;  // the order combo box's item value; any other is random

// True when the pupil's text is the stored word, exactly (letter case, every
// space), or the stored word without the spaces at its end, which the pupil
// can neither see nor know about.
bool answerMatches(const ui::Text& typed, const ui::Text& stored);

class DrillRun {
public:
    explicit DrillRun(DrillState& state) : s_(state) {}

    // A new run of lesson `lesson` (1 to 6); any other number loads nothing,
    // and the run then ends at its first word.
    void start(int lesson);

    struct Word {
        ui::ByteView clip;
        ui::Text meaning;
    };
    // Reseeds and presents the next word in the order given; nothing once the
    // run is past its last word.
    std::optional<Word> presentNext(int orderMode, exercisekit::IRandom& random);

    // The typed answer to the current word: right, or wrong and recorded.
    bool confirm(const ui::Text& typed);
    // A skipped word counts as an error.
    void skip() { recordError(); }
    // Another lesson or order was chosen: the errors start over, the run's
    // words stay until the next start.
    void resetChoices() { s_.errorList.clear(); }

    // The counter: the lesson's item text, "共", the number of meanings, the
    // running or final middle, the errors so far and "个", with nothing between.
    ui::Text counterText(const ui::Text& lessonItem, bool finished) const;
    // The error record: each entry (already ending in CR LF) and one more CR
    // LF, so one missed word a line with an empty line after each.
    ui::Text errorRecord() const;

    const DrillState& state() const { return s_; }

private:
    void recordError();

    DrillState& s_;
};

}  // namespace drill
