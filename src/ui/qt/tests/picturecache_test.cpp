// The picture cache on its own: what its byte budget keeps and drops, that
// wanted pictures stay and are decoded ahead on at most two threads, that
// asking for a picture under way or queued decodes it once, and that no other
// decode begins while one is asked for; a decode buffer made ready ahead
// gives the same picture and is let go with the next wanted pictures.
#include <QBuffer>
#include <QtTest>
#include <map>
#include <random>
#include <thread>

#include "ui/qt/picturecache.h"

using namespace ui;
using namespace ui::qt;

namespace {

// A JPEG of noise (so that it takes a while to decode) in one colour's tint.
QByteArray jpegOf(QColor tint, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    std::mt19937 random(unsigned(tint.rgb()));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((tint.red() + int(random() % 40)) % 256, (tint.green() + int(random() % 40)) % 256,
                                      (tint.blue() + int(random() % 40)) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

ByteView viewOf(const QByteArray& bytes) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
}

constexpr QSize kShown(100, 100);                    // 40,000 bytes decoded
constexpr qint64 kImageBytes = 100 * 100 * 4;

}  // namespace

class PictureCacheTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void leastRecentlyShownGoesFirst_data();
    void leastRecentlyShownGoesFirst();
    void wantedPicturesStayPastTheBudget();
    void shownLastStaysWhateverItsSize();
    void atMostTwoDecodesAtOnce();
    void decodesNoLongerWantedAreDropped();
    void askingForOneUnderWayDecodesItOnce_data();
    void askingForOneUnderWayDecodesItOnce();
    void aPictureAskedForGoesAlone_data();
    void aPictureAskedForGoesAlone();
    void oneFinishedWhileAskedForIsTaken_data();
    void oneFinishedWhileAskedForIsTaken();
    void decodeBufferMadeReadyAhead_data();
    void decodeBufferMadeReadyAhead();

private:
    std::map<char, QByteArray> pictures_;  // 'a' .. 'h'
    ByteView picture(char name) const { return viewOf(pictures_.at(name)); }
};

void PictureCacheTest::initTestCase() {
    const QColor tints[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::gray, Qt::darkRed};
    for (int i = 0; i < 8; ++i) pictures_[char('a' + i)] = jpegOf(tints[i], QSize(400, 300));
}

void PictureCacheTest::leastRecentlyShownGoesFirst_data() {
    QTest::addColumn<QString>("shown");  // pictures shown, in order
    QTest::addColumn<QString>("held");   // those kept afterwards
    // The budget holds three pictures.
    QTest::addRow("under the budget all stay") << "abc" << "abc";
    QTest::addRow("the oldest goes when a fourth comes") << "abcd" << "bcd";
    QTest::addRow("shown again, a picture is the newest") << "abcad" << "acd";
    QTest::addRow("many shown, the last three stay") << "abcdefgh" << "fgh";
    QTest::addRow("one shown over and over costs one place") << "aaaabbbb" << "ab";
}

void PictureCacheTest::leastRecentlyShownGoesFirst() {
    QFETCH(QString, shown);
    QFETCH(QString, held);
    PictureCache cache(3 * kImageBytes);
    for (QChar c : shown) QCOMPARE(cache.image(picture(char(c.unicode())), kShown).size(), kShown);
    QString kept;
    for (char c = 'a'; c <= 'h'; ++c)
        if (cache.holds(picture(c), kShown)) kept += QChar(c);
    QCOMPARE(kept, held);
    QVERIFY(cache.heldBytes() <= cache.budget());
}

void PictureCacheTest::wantedPicturesStayPastTheBudget() {
    // GIVEN a budget of one picture and a page book that wants three
    PictureCache cache(kImageBytes);
    const quintptr book = 1;
    cache.setWanted(book, {{picture('a'), kShown}, {picture('b'), kShown}, {picture('c'), kShown}});
    cache.waitIdle();
    // THEN all three are decoded ahead and kept, and showing them decodes nothing
    QCOMPARE(cache.decodeCount(), 3);
    for (char c : {'a', 'b', 'c'}) QVERIFY(cache.holds(picture(c), kShown));
    for (char c : {'c', 'a', 'b'}) cache.image(picture(c), kShown);
    QCOMPARE(cache.decodeCount(), 3);
    // WHEN pictures nobody wants are shown, they do not push the wanted out
    cache.image(picture('d'), kShown);
    cache.image(picture('e'), kShown);
    for (char c : {'a', 'b', 'c', 'e'}) QVERIFY(cache.holds(picture(c), kShown));
    QVERIFY(!cache.holds(picture('d'), kShown));
    // WHEN the book turns: b and c wanted no more, f wanted
    cache.setWanted(book, {{picture('a'), kShown}, {picture('f'), kShown}});
    cache.waitIdle();
    QVERIFY(cache.holds(picture('a'), kShown));
    QVERIFY(cache.holds(picture('f'), kShown));
    QVERIFY(!cache.holds(picture('b'), kShown));
    QVERIFY(!cache.holds(picture('c'), kShown));
    // Another owner's wants are its own.
    cache.setWanted(2, {{picture('g'), kShown}});
    cache.waitIdle();
    QVERIFY(cache.holds(picture('a'), kShown) && cache.holds(picture('f'), kShown) && cache.holds(picture('g'), kShown));
    cache.setWanted(book, {});
    cache.setWanted(2, {});
    QVERIFY(cache.heldBytes() <= kImageBytes || cache.heldCount() == 1);
}

void PictureCacheTest::shownLastStaysWhateverItsSize() {
    // A budget smaller than one picture: the one on the screen is not
    // decoded again at every paint.
    PictureCache cache(10);
    cache.image(picture('a'), kShown);
    cache.image(picture('a'), kShown);
    cache.image(picture('a'), kShown);
    QCOMPARE(cache.decodeCount(), 1);
    cache.image(picture('b'), kShown);
    QVERIFY(!cache.holds(picture('a'), kShown));
    QCOMPARE(cache.heldCount(), 1);
}

void PictureCacheTest::atMostTwoDecodesAtOnce() {
    PictureCache cache(64 * kImageBytes);
    QList<PictureCache::Request> wanted;
    for (char c = 'a'; c <= 'h'; ++c) wanted.append({picture(c), QSize(1600, 1200)});
    cache.setWanted(1, wanted);
    QVERIFY(cache.pendingCount() > 0);
    cache.waitIdle();
    QCOMPARE(cache.decodeCount(), 8);
    QCOMPARE(cache.heldCount(), 8);
    QVERIFY2(cache.peakInFlight() <= PictureCache::kDecodeThreads, qPrintable(QString::number(cache.peakInFlight())));
    QVERIFY(cache.peakInFlight() >= 1);
}

void PictureCacheTest::decodesNoLongerWantedAreDropped() {
    PictureCache cache(64 * kImageBytes);
    QList<PictureCache::Request> wanted;
    for (char c = 'a'; c <= 'g'; ++c) wanted.append({picture(c), QSize(1600, 1200)});
    cache.setWanted(1, wanted);
    // Turned on at once: of the seven only those already begun are decoded.
    cache.setWanted(1, {{picture('h'), QSize(1600, 1200)}});
    cache.waitIdle();
    QVERIFY(cache.holds(picture('h'), QSize(1600, 1200)));
    QVERIFY2(cache.decodeCount() <= PictureCache::kDecodeThreads + 1, qPrintable(QString::number(cache.decodeCount())));
}

void PictureCacheTest::askingForOneUnderWayDecodesItOnce_data() {
    QTest::addColumn<int>("ahead");  // pictures asked ahead before the one shown
    QTest::addRow("asked at once: under way") << 0;
    QTest::addRow("behind four others: still queued") << 4;
}

void PictureCacheTest::askingForOneUnderWayDecodesItOnce() {
    QFETCH(int, ahead);
    PictureCache cache(64 * kImageBytes);
    for (int i = 0; i < ahead; ++i) cache.prefetch(picture(char('b' + i)), QSize(1600, 1200));
    cache.prefetch(picture('a'), kShown);
    const QImage shown = cache.image(picture('a'), kShown);
    QCOMPARE(shown, decodePicture(picture('a'), kShown));
    cache.waitIdle();
    QCOMPARE(cache.decodeCount(), ahead + 1);
    QCOMPARE(cache.image(picture('a'), kShown), shown);
    QCOMPARE(cache.decodeCount(), ahead + 1);
}

void PictureCacheTest::aPictureAskedForGoesAlone_data() {
    QTest::addColumn<bool>("askedAhead");
    QTest::addRow("not asked ahead: decoded here") << false;
    QTest::addRow("asked ahead first: queued or under way") << true;
}

void PictureCacheTest::aPictureAskedForGoesAlone() {
    // A page jumped to while the pages around the one left are still being
    // decoded: the decodes under way go on, no queued one begins beside it.
    QFETCH(bool, askedAhead);
    constexpr QSize kLarge(1600, 1200);
    PictureCache cache(kImageBytes);
    QList<PictureCache::Request> wanted;
    if (askedAhead) wanted.append({picture('a'), kLarge});
    for (char c = 'b'; c <= 'h'; ++c) wanted.append({picture(c), kLarge});
    cache.setWanted(1, wanted);
    QCOMPARE(cache.image(picture('a'), kLarge), decodePicture(picture('a'), kLarge));
    QCOMPARE(cache.begunBesideShown(), 0);
    // Then the rest are decoded all the same.
    cache.waitIdle();
    for (char c = 'b'; c <= 'h'; ++c) QVERIFY2(cache.holds(picture(c), kLarge), QByteArray(1, c).constData());
    QCOMPARE(cache.decodeCount(), 8);
}

void PictureCacheTest::oneFinishedWhileAskedForIsTaken_data() {
    QTest::addColumn<bool>("wanted");  // asked ahead as wanted, else prefetched
    QTest::addRow("prefetched") << false;
    QTest::addRow("wanted") << true;
}

void PictureCacheTest::oneFinishedWhileAskedForIsTaken() {
    // A background decode that finishes after image() found the picture not
    // in the cache, before it looks at the decodes queued and under way: the
    // image decoded is taken, the picture is not decoded a second time.
    QFETCH(bool, wanted);
    // A worker may finish before image() first looks into the cache, and the
    // picture is then a plain hit, not the case here: set up again until the
    // hook runs between the looks.
    for (int attempt = 0; attempt < 200; ++attempt) {
        PictureCache cache(64 * kImageBytes);
        if (wanted) cache.setWanted(1, {{picture('a'), kShown}, {picture('b'), kShown}});
        else for (char c : {'a', 'b'}) cache.prefetch(picture(c), kShown);
        int calls = 0;
        cache.setBetweenLooksHook([&] {
            ++calls;
            // Not waitIdle: that would move the finished images into the cache.
            while (cache.pendingCount() > 0) std::this_thread::yield();
        });
        QCOMPARE(cache.image(picture('a'), kShown), decodePicture(picture('a'), kShown));
        if (calls == 0) {
            cache.waitIdle();
            continue;
        }
        QCOMPARE(calls, 1);
        QCOMPARE(cache.decodeCount(), 2);
        QCOMPARE(cache.begunBesideShown(), 0);
        QVERIFY(cache.holds(picture('a'), kShown));
        QVERIFY(cache.holds(picture('b'), kShown));
        // Shown again, it is found in the cache at once.
        QCOMPARE(cache.image(picture('a'), kShown), decodePicture(picture('a'), kShown));
        QCOMPARE(calls, 1);
        QCOMPARE(cache.decodeCount(), 2);
        return;
    }
    QFAIL("every decode finished before the first look into the cache");
}

void PictureCacheTest::decodeBufferMadeReadyAhead_data() {
    QTest::addColumn<QSize>("shownAt");  // the pictures are 400 x 300
    QTest::addColumn<bool>("ready");
    QTest::addRow("shown larger: read whole, then scaled") << QSize(1600, 1200) << true;
    QTest::addRow("shown a ninth smaller: read whole") << QSize(360, 270) << true;
    QTest::addRow("shown at three quarters: decoded at 6/8") << QSize(300, 200) << false;
    QTest::addRow("shown at a quarter: decoded at 2/8") << QSize(100, 75) << false;
}

void PictureCacheTest::decodeBufferMadeReadyAhead() {
    QFETCH(QSize, shownAt);
    QFETCH(bool, ready);
    PictureCache cache(kImageBytes);
    // Nothing wanted: no size to make it for.
    cache.prepareDecodeBuffer();
    QVERIFY(!cache.decodeBufferReady());
    cache.setWanted(1, {{picture('a'), shownAt}, {picture('b'), shownAt}});
    cache.waitIdle();
    cache.prepareDecodeBuffer();
    QCOMPARE(cache.decodeBufferReady(), ready);
    // A page jumped to: decoded into the buffer, the same picture as
    // decoded on its own, and again for a second one before the next
    // wanted pictures come.
    for (char c : {'c', 'd'}) QCOMPARE(cache.image(picture(c), shownAt), decodePicture(picture(c), shownAt));
    QCOMPARE(cache.decodeBufferReady(), ready);
    cache.setWanted(1, {{picture('c'), shownAt}});
    QVERIFY(!cache.decodeBufferReady());
    // Made ready again, and let go without a decode.
    cache.prepareDecodeBuffer();
    QCOMPARE(cache.decodeBufferReady(), ready);
    cache.releaseDecodeBuffer();
    QVERIFY(!cache.decodeBufferReady());
    cache.setWanted(1, {});
}

QTEST_MAIN(PictureCacheTest)
#include "picturecache_test.moc"
