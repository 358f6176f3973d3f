// The learning aids, a plug-in of the reading window: after a press on a
// sentence a strip of buttons beside it offers the sentence again slowly
// (0.75 and 0.5 of its speed, the pitch kept), listen and repeat (the
// sentence, the child's turn recorded into memory, both heard one after the
// other with their loudness drawn one above the other), and the reading of
// the whole page with each sentence framed while it plays. Everything runs on
// the sound port's sequences and completions, never on a blocking wait, so
// any press, key or page turn is heard at once: it stops what runs and puts
// the page back as it was (frame gone, popup as the child left it).
//
// It reaches the window through its host alone. Presses are heard by
// handlers it adds to the design: one in front of every input handler (it
// stops the aids before the press does its own work), two on every text box
// (a click into it and text typed there stop them, as a key does), one after
// each hot spot's (it notes the sentence and shows the strip there). The
// strip is only offered after a press on a sentence of a textbook page, so
// never while the quiz overlays take the presses, never on the drill page
// and never in the exercise windows; it goes at the next press elsewhere
// (but into a text box) or page change.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "aids/aidsmodel.h"
#include "reading/exercise.h"
#include "reading/readinghost.h"
#include "ui/services.h"

namespace aids {

class LearningAids : public reading::Exercise {
public:
    // What is under way.
    enum class Run { None, ReadingPage, Listening, ChildSpeaking, Comparing };

    LearningAids(reading::ReadingHost& host, ui::ISound& sound);

    void designWindow(ui::DesignNode& window) override;
    void windowCreated(const reading::Scale& scale) override;
    void pageChanged(const reading::PageChange& change) override;
    void atExit() override;

    // The aids' actions, as the strip's buttons and keys start them; each
    // does nothing unless the strip is offered.
    void slowReplay(ui::PlaySpeed speed);
    void toggleReadingPage();
    void listenAndRepeat();

    Run running() const { return run_; }
    bool offered() const { return pressed_ > 0; }

private:
    ui::ComponentRef named(const char* name) const;
    void addToDesign(ui::DesignNode& node);
    void onSentencePressed();
    void onKey(int key);
    // Stops what runs and takes back what it showed; with `dismiss`, also
    // the strip and the picture.
    void stop(bool dismiss);
    void endRun();
    void playNextSentence();
    void afterListening(ui::PlayEnd end);
    void afterChildSpoke(const ui::RecordResult& result);
    void showStrip();
    void hideStrip();
    void showPicture(const char* line);
    void setPictureLine(const char* line);
    void drawBars(const char* prefix, const std::vector<int>& bars, int rowTop);
    void hidePicture();
    void showMark(int k);
    void hideMark();
    void restorePopup();
    void setReadPageCaption(const char* caption);
    ui::PlayDone whileCurrent(std::function<void(ui::PlayEnd)> then);

    reading::ReadingHost& host_;
    ui::ISound& sound_;
    // The item the child pressed last (its K in the page's items), 0 when
    // the strip is not offered, and where its hot spot is.
    int pressed_ = 0;
    content::Rect pressedPlace_;
    bool stripShown_ = false, pictureShown_ = false;
    Run run_ = Run::None;
    std::vector<int> order_;  // the reading's items
    std::size_t next_ = 0;    // the next of them to play
    int markedPage_ = -1;     // the page whose frame shows, or -1
    bool popupTouched_ = false;
    // Completions of a run that was stopped find another number here.
    int runNumber_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace aids
