// The reference for the page benchmark: the least a Qt program does to turn
// pages of spreads it has decoded ahead. A window of the reading window's
// size (800 x 600, or the whole screen) shows spread k in a label at the
// size the reading window shows it; the spreads before and after it are
// decoded on a thread of their own meanwhile and kept as pixmaps, and
// PageDown and PageUp swap the label's pixmap for one of them. Return jumps
// to spread k + 7 (neither neighbour) and Home to spread 0, decoded there and
// then on the GUI thread: what a turn to a spread not decoded ahead costs at
// the least.
//
// Run as  page_bare FOLDER WIDTH HEIGHT [full]  with FOLDER holding
// spread00.jpg … spread35.jpg; "full" shows the window on the whole screen.
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <map>
#include <thread>

namespace {

constexpr int kSpreads = 36;

class Pages : public QWidget {
public:
    Pages(QString folder, QSize picture) : folder_(std::move(folder)), picture_(picture) {
        label_ = new QLabel(this);
        label_->setGeometry(QRect(QPoint(0, 0), picture_));
        label_->setPixmap(QPixmap::fromImage(decode(0)));
        ahead();
    }
    ~Pages() override {
        if (worker_.joinable()) worker_.join();
    }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        int to = shown_;
        if (e->key() == Qt::Key_PageDown) to = std::min(kSpreads - 1, shown_ + 1);
        else if (e->key() == Qt::Key_PageUp) to = std::max(0, shown_ - 1);
        else if (e->key() == Qt::Key_Return) to = (shown_ + 7) % kSpreads;
        else if (e->key() == Qt::Key_Home) to = 0;
        if (to == shown_) return;
        shown_ = to;
        auto ready = ready_.find(to);
        if (ready != ready_.end()) label_->setPixmap(ready->second);
        else label_->setPixmap(QPixmap::fromImage(decode(to)));
        ahead();
    }

private:
    QImage decode(int k) const {
        QImageReader reader(folder_ + QStringLiteral("/spread%1.jpg").arg(k, 2, 10, QLatin1Char('0')));
        reader.setScaledSize(picture_);
        QImage image = reader.read();
        if (!image.isNull() && image.size() != picture_)
            image = image.scaled(picture_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return image;
    }

    // Keeps the neighbours of the shown spread, decoding those missing on
    // the worker thread one after the other.
    void ahead() {
        for (auto it = ready_.begin(); it != ready_.end();)
            it = std::abs(it->first - shown_) > 1 ? ready_.erase(it) : std::next(it);
        if (busy_) return;
        for (int k : {shown_ + 1, shown_ - 1}) {
            if (k < 0 || k >= kSpreads || ready_.count(k)) continue;
            busy_ = true;
            if (worker_.joinable()) worker_.join();
            worker_ = std::thread([this, k] {
                QImage image = decode(k);
                QMetaObject::invokeMethod(
                    this,
                    [this, k, image] {
                        busy_ = false;
                        if (std::abs(k - shown_) <= 1) ready_[k] = QPixmap::fromImage(image);
                        ahead();
                    },
                    Qt::QueuedConnection);
            });
            return;
        }
    }

    QString folder_;
    QSize picture_;
    QLabel* label_ = nullptr;
    int shown_ = 0;
    std::map<int, QPixmap> ready_;
    bool busy_ = false;
    std::thread worker_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) return 2;
    const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
    const bool full = argc > 4 && QByteArray(argv[4]) == "full";
    // The reading window's page band: the window less the tool bar's 60 pixels.
    Pages window(QString::fromLocal8Bit(argv[1]), QSize(width, height - 60));
    if (full) {
        window.setGeometry(QGuiApplication::primaryScreen()->geometry());
        window.showFullScreen();
    } else {
        window.setFixedSize(width, height);
        window.show();
    }
    return app.exec();
}
