#include "ui/qt/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QThreadPool>
#include <future>
#include <initializer_list>
#include <mutex>

#ifdef PR_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "ui/qt/gbk.h"

namespace ui::qt {

namespace {

QString firstInstalled(std::initializer_list<const char16_t*> families) {
    for (const char16_t* f : families) {
        QString name = QString::fromUtf16(f);
        if (QFontDatabase::hasFamily(name)) return name;
    }
    return QString::fromUtf16(*families.begin());
}

const QString& songFamily() {
    // Noto Sans Mono CJK draws Latin letters half as wide as Chinese ones,
    // as SimSun does; the proportional faces are the fallbacks.
    static const QString family = firstInstalled({u"SimSun", u"NSimSun", u"Noto Sans Mono CJK SC",
                                                  u"Noto Serif CJK SC", u"Noto Sans CJK SC"});
    return family;
}

const QString& heiFamily() {
    // SimHei too draws Latin letters and digits half as wide as Chinese ones;
    // without it the 宋体 stand-in serves (a sans face as well, and the face
    // is loaded once for both).
    static const QString family = firstInstalled({u"SimHei", u"Noto Sans Mono CJK SC", u"Noto Sans CJK SC"});
    return family;
}

// fontconfig's own start, when readFontConfigurationAhead began it.
std::shared_future<void>& fontConfiguration() {
    static std::shared_future<void> done;
    return done;
}

}  // namespace

void readFontConfigurationAhead() {
#ifdef PR_HAVE_FONTCONFIG
    static std::once_flag once;
    std::call_once(once, [] { fontConfiguration() = std::async(std::launch::async, [] { FcInit(); }).share(); });
#endif
}

void lookUpFontsAhead() {
    static std::once_flag once;
    // The font database is safe to use from any thread; whoever asks for a
    // family meanwhile waits for the same lookup instead of starting another.
    std::call_once(once, [] {
        QThreadPool::globalInstance()->start([] {
            // Qt's database reads fontconfig's, once fontconfig has read its own.
            if (fontConfiguration().valid()) fontConfiguration().wait();
            songFamily();
            heiFamily();
        });
    });
}

QString familyFor(const Text& face) {
    if (face.empty() || face == "宋体" || face == "新宋体") return songFamily();
    if (face == "黑体") return heiFamily();
    static QHash<QString, QString> others;
    const QString name = fromGbk(face);
    auto it = others.find(name);
    if (it == others.end()) it = others.insert(name, QFontDatabase::hasFamily(name) ? name : songFamily());
    return *it;
}

int pixelSizeFor(int points) {
    if (points <= 0) return 1;
    // Guards against absurd sizes written by the program.
    if (points > 1000) points = 1000;
    return (points * 96 + 36) / 72;
}

QFont qtFont(const Font& font) {
    QFont f(familyFor(font.face));
    f.setPixelSize(pixelSizeFor(font.size));
    f.setBold(font.bold);
    if (f.family() == songFamily()) {
        // The program lays text out at half the pixel size, rounded up, per
        // byte (an answer box is placed over a word by its byte offset).
        // Noto's half-width letters advance a little less; space them out to
        // that grid so a box lies over its word also at the end of a line.
        const qreal target = (f.pixelSize() + 1) / 2;
        const qreal advance = QFontMetricsF(f).horizontalAdvance(QLatin1Char('a'));
        if (advance > 0 && advance < target) f.setLetterSpacing(QFont::AbsoluteSpacing, target - advance);
    }
    return f;
}

const QFont& FontCache::font(const Font& font) {
    for (const auto& [design, made] : fonts_)
        if (design == font) return made;
    fonts_.emplace_back(font, qtFont(font));
    return fonts_.back().second;
}

}  // namespace ui::qt
