// GBK conversion at the view's boundary, key codes and design fonts.
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringDecoder>
#include <QtTest>

#include "ui/qt/fonts.h"
#include "ui/qt/gbk.h"
#include "ui/qt/keycodes.h"

using namespace ui::qt;

// Checks the helpers that stand between the program's GBK byte strings and Qt: decoding, encoding,
// key codes and fonts. Much of it is table driven: a slot ending in _data fills rows, and QtTest
// runs the slot of the same name without the suffix once per row, where QFETCH reads the columns
// by name and type. Two other tests sweep whole ranges of two-byte codes. No state is shared
// between slots, so their order does not matter. The font tests depend on the fonts installed on
// the machine that runs them.
class TextTest : public QObject {
    Q_OBJECT

private slots:
    void decodesGbk_data();
    void decodesGbk();
    void encodesGbk_data();
    void encodesGbk();
    void roundTripKeepsEveryGbkCharacter();
    void everyBytePairDecodesAsTheConverterDoes();
    void fontCacheGivesTheDesignFont();
    void keyCodes_data();
    void keyCodes();
    void pixelSizes_data();
    void pixelSizes();
    void designFacesMapToInstalledFamilies();
    void songLettersKeepTheByteGrid_data();
    void songLettersKeepTheByteGrid();
};

// Copies by length, so a NUL inside the text survives, and gives QCOMPARE a type whose bytes it
// can print on a mismatch.
static QByteArray bytes(const ui::Text& t) { return QByteArray(t.data(), static_cast<qsizetype>(t.size())); }

void TextTest::decodesGbk_data() {
    QTest::addColumn<QByteArray>("gbk");
    QTest::addColumn<QString>("unicode");
    QTest::addRow("empty") << QByteArray() << QString();
    QTest::addRow("ascii") << QByteArray("apple 12!") << QStringLiteral("apple 12!");
    // Written as escapes, this row does not depend on how the source is encoded. The next row
    // does: it passes only if the compiler stores narrow literals as GBK.
    QTest::addRow("chinese, from bytes") << QByteArray("\xd6\xd0\xce\xc4") << QStringLiteral(u"中文");
    QTest::addRow("chinese literal of the program") << QByteArray("中文翻译关") << QStringLiteral(u"中文翻译关");
    // The literal is split because a hex escape takes in each hex digit after it: unsplit, the "a"
    // would become part of the second escape.
    QTest::addRow("full-width space") << QByteArray("\xa1\xa1" "a") << QStringLiteral(u"\u3000a");
    QTest::addRow("CR LF kept") << QByteArray("a\r\nb") << QStringLiteral("a\r\nb");
    // 0x20 cannot be a second byte, so the lead byte alone becomes U+FFFD, the space is decoded by
    // itself and the "z" shows that decoding is still in step.
    QTest::addRow("lead byte with a bad second byte") << QByteArray("\x81\x20z") << QStringLiteral(u"\uFFFD z");
    QTest::addRow("lone lead byte at the end") << QByteArray("ab\xd6") << QStringLiteral(u"ab\uFFFD");
    QTest::addRow("lone lead byte after a character") << QByteArray("\xd6\xd0\xd6") << QStringLiteral(u"中\uFFFD");
    // The length of 3 is needed: without it QByteArray would stop at the NUL and hold just "a".
    QTest::addRow("nul byte inside") << QByteArray("a\0b", 3) << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
}

void TextTest::decodesGbk() {
    QFETCH(QByteArray, gbk);
    QFETCH(QString, unicode);
    QCOMPARE(fromGbk(ui::Text(gbk.constData(), static_cast<size_t>(gbk.size()))), unicode);
}

void TextTest::encodesGbk_data() {
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QByteArray>("gbk");
    QTest::addRow("empty") << QString() << QByteArray();
    QTest::addRow("ascii") << QStringLiteral("nurse") << QByteArray("nurse");
    QTest::addRow("chinese") << QStringLiteral(u"中文") << QByteArray("\xd6\xd0\xce\xc4");
    QTest::addRow("full-width space") << QStringLiteral(u"\u3000") << QByteArray("\xa1\xa1");
    // The emoji is two UTF-16 units but one character, so the surrogate pair has to be taken
    // together to give one "?" and not two.
    QTest::addRow("emoji becomes one ?") << QStringLiteral(u"a\U0001F600b") << QByteArray("a?b");
    QTest::addRow("character outside GBK becomes ?") << QStringLiteral(u"x\u0E01") << QByteArray("x?");
    QTest::addRow("replacement character becomes ?") << QStringLiteral(u"\uFFFD") << QByteArray("?");
    QTest::addRow("lone high surrogate becomes ?") << QString(QChar(0xD800)) + QStringLiteral("k") << QByteArray("?k");
    QTest::addRow("lone low surrogate becomes ?") << QStringLiteral("k") + QString(QChar(0xDC00)) << QByteArray("k?");
    QTest::addRow("misfits among chinese") << QStringLiteral(u"中\U0001F600文") << QByteArray("\xd6\xd0?\xce\xc4");
}

void TextTest::encodesGbk() {
    QFETCH(QString, unicode);
    QFETCH(QByteArray, gbk);
    QCOMPARE(bytes(toGbk(unicode)), gbk);
}

void TextTest::roundTripKeepsEveryGbkCharacter() {
    // Every two-byte code of GB2312's hanzi rows (B0..F7, A1..FE).
    ui::Text all;
    // 72 lead bytes times 94 second bytes make 6768 codes; the five skipped below leave 6763
    // characters.
    for (int lead = 0xB0; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            if (lead == 0xD7 && trail > 0xF9) continue;  // unassigned end of row 55
            all += static_cast<char>(lead);
            all += static_cast<char>(trail);
        }
    const QString decoded = fromGbk(all);
    QVERIFY(!decoded.contains(QChar::ReplacementCharacter));
    // One UTF-16 unit per byte pair: a pair split into two characters or merged with its neighbour
    // changes the count.
    QCOMPARE(decoded.size(), static_cast<qsizetype>(all.size() / 2));
    // Going back to bytes also catches two codes that decode to the same character, which the
    // count alone would miss.
    QCOMPARE(bytes(toGbk(decoded)), bytes(all));
}

// Two-byte characters are decoded by table; the table must agree with the
// system's converter for every lead and second byte, inside a text, before
// a character, and with an ASCII letter after (which a bad pair must not eat).
void TextTest::everyBytePairDecodesAsTheConverterDoes() {
    // Stateless makes each call stand alone, so nothing left over from one byte sequence can
    // colour the result of the next.
    QStringDecoder reference("GBK", QStringConverter::Flag::Stateless);
    // A Qt build that has no GBK converter gives an invalid decoder; the test stops here instead
    // of comparing with nothing.
    QVERIFY(reference.isValid());
    int differing = 0;
    QString first;
    for (int lead = 0x80; lead <= 0xFF; ++lead)
        for (int trail = 0x00; trail <= 0xFF; ++trail) {
            // The pair 0xD6 0xD0 after the tested one is the alarm: if the decoder takes a byte
            // too many or too few, these two no longer line up and the end of the text differs.
            const char raw[] = {'a', static_cast<char>(lead), static_cast<char>(trail), '\xd6', '\xd0', 'z'};
            const ui::Text text(raw, sizeof raw);
            const QString expected = reference(QByteArrayView(raw, sizeof raw));
            // The increment runs only for a differing pair, and its old value is 0 just once, so
            // the count covers the whole sweep while the message names the first pair.
            if (fromGbk(text) != expected && differing++ == 0)
                first = QStringLiteral("%1 %2").arg(lead, 2, 16).arg(trail, 2, 16);
        }
    QVERIFY2(differing == 0, qPrintable(QString::number(differing) + QStringLiteral(" pairs differ, first ") + first));
}

void TextTest::fontCacheGivesTheDesignFont() {
    FontCache cache;
    const ui::Font song{"宋体", 9, false};
    const ui::Font hei{"黑体", 14, true};
    const QFont& a = cache.font(song);
    QCOMPARE(a, qtFont(song));
    QCOMPARE(cache.font(hei), qtFont(hei));
    // Comparing addresses shows that the second request returned the stored font and that adding
    // another did not move it, so callers may hold on to the reference.
    QCOMPARE(&cache.font(song), &a);  // made once, and kept while others are added
    QVERIFY(cache.font(hei) != a);
}

void TextTest::keyCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addRow("Return") << int(Qt::Key_Return) << 0 << 13;
    QTest::addRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13;
    QTest::addRow("letter a gives A") << int(Qt::Key_A) << 0 << 65;
    QTest::addRow("letter z with shift") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << 90;
    QTest::addRow("digit 7") << int(Qt::Key_7) << 0 << 55;
    // The digit row gives 48 + 7 = 55 and the keypad 96 + 7 = 103; Qt uses the same key for both,
    // so the modifier has to decide.
    QTest::addRow("keypad 7") << int(Qt::Key_7) << int(Qt::KeypadModifier) << 103;
    // Qt reports the shifted symbol, while the expected code is that of the key itself, the digit
    // 1.
    QTest::addRow("shifted 1 (!)") << int(Qt::Key_Exclam) << int(Qt::ShiftModifier) << 49;
    QTest::addRow("Backspace") << int(Qt::Key_Backspace) << 0 << 8;
    QTest::addRow("Escape") << int(Qt::Key_Escape) << 0 << 27;
    QTest::addRow("Space") << int(Qt::Key_Space) << 0 << 32;
    QTest::addRow("Left arrow") << int(Qt::Key_Left) << 0 << 37;
    QTest::addRow("Delete") << int(Qt::Key_Delete) << 0 << 46;
    QTest::addRow("F1") << int(Qt::Key_F1) << 0 << 112;
    QTest::addRow("comma") << int(Qt::Key_Comma) << 0 << 188;
    QTest::addRow("apostrophe") << int(Qt::Key_Apostrophe) << 0 << 222;
    QTest::addRow("unknown key") << int(Qt::Key_unknown) << 0 << 0;
}

void TextTest::keyCodes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QCOMPARE(windowsKeyCode(key, Qt::KeyboardModifiers(modifiers)), code);
}

void TextTest::pixelSizes_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("pixels");
    QTest::addRow("9 pt") << 9 << 12;
    // Pixels are points * 96 / 72, rounded: 14 gives 18.67 and so 19, 22 gives 29.33 and so 29.
    QTest::addRow("14 pt rounds up") << 14 << 19;
    QTest::addRow("15 pt") << 15 << 20;
    QTest::addRow("22 pt rounds down") << 22 << 29;
    // Qt accepts no pixel size of 0 or less, so the result is held at 1 or more.
    QTest::addRow("0 pt gives 1 px") << 0 << 1;
    QTest::addRow("negative gives 1 px") << -5 << 1;
}

void TextTest::pixelSizes() {
    QFETCH(int, points);
    QFETCH(int, pixels);
    QCOMPARE(pixelSizeFor(points), pixels);
    QCOMPARE(qtFont(ui::Font{"宋体", points, false}).pixelSize(), pixels);
}

void TextTest::designFacesMapToInstalledFamilies() {
    const QString song = familyFor("宋体");
    const QString hei = familyFor("黑体");
    QVERIFY2(QFontDatabase::hasFamily(song), qPrintable(song));
    QVERIFY2(QFontDatabase::hasFamily(hei), qPrintable(hei));
    // With the original face installed, the checks above suffice; without it, the name of the
    // substitute is fixed too.
    if (!QFontDatabase::hasFamily(QStringLiteral("SimSun"))) {
        QCOMPARE(song, QStringLiteral("Noto Sans Mono CJK SC"));
    }
    if (!QFontDatabase::hasFamily(QStringLiteral("SimHei"))) {
        QCOMPARE(hei, QStringLiteral("Noto Sans Mono CJK SC"));
    }
    // Program texts are sized at a fixed number of pixels per byte: a Latin
    // letter of 宋体 is half as wide as a Chinese character.
    const QFontMetrics m(qtFont(ui::Font{"宋体", 15, false}));
    QCOMPARE(m.horizontalAdvance(QStringLiteral(u"中")), 2 * m.horizontalAdvance(QStringLiteral("a")));
    QCOMPARE(m.horizontalAdvance(QStringLiteral("i")), m.horizontalAdvance(QStringLiteral("W")));
    // An unknown face falls back to the 宋体 family rather than to a Latin font.
    QCOMPARE(familyFor("NoSuchFace"), song);
    // QFontInfo describes the font Qt really matched, not the one requested, so this fails if no
    // bold face was found.
    QCOMPARE(QFontInfo(qtFont(ui::Font{"黑体", 14, true})).bold(), true);
}

void TextTest::songLettersKeepTheByteGrid_data() {
    QTest::addColumn<int>("points");
    QTest::addRow("answer box 15") << 15;
    QTest::addRow("exercise text 16") << 16;
    QTest::addRow("small 9") << 9;
}

void TextTest::songLettersKeepTheByteGrid() {
    // An answer box is placed over a word by its byte offset at half the
    // pixel size (rounded up) per byte: the drawn text must keep that grid
    // to the end of a long sentence.
    QFETCH(int, points);
    const QFont f = qtFont(ui::Font{"宋体", points, false});
    // This is integer division, so an odd size rounds up: 16 pt is 21 px and gives 11 per byte, 15
    // pt is 20 px and gives 10.
    const qreal perByte = (f.pixelSize() + 1) / 2;
    // Its 43 characters are ASCII, one byte each, so size() counts bytes too. An error of half a
    // pixel per letter would add up to 21.5 px, far past the 1 px allowed below.
    const QString sentence = QStringLiteral("That's the music room. Look at the teacher.");
    const qreal drawn = QFontMetricsF(f).horizontalAdvance(sentence);
    QVERIFY2(qAbs(drawn - perByte * sentence.size()) <= 1.0,
             qPrintable(QStringLiteral("%1 px for %2 bytes").arg(drawn).arg(sentence.size())));
}

// QTEST_MAIN makes the application object that fonts need. As the Q_OBJECT class is defined in a
// .cpp, its moc output has to be included after it.
QTEST_MAIN(TextTest)
#include "text_test.moc"
