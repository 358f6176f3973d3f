#include "ui/qt/gbk.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <memory>

#include "core/gbk.h"

namespace ui::qt {

namespace {

// True when the last byte starts a two-byte character that has no second byte.
bool endsInLoneLeadByte(const Text& text) {
    size_t i = 0;
    while (i < text.size()) {
        if (isGbkLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 == text.size()) return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

// Opening the converter costs far more than decoding a short text, so one
// stateless decoder serves every call of the thread.
QStringDecoder& converter() {
    thread_local QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    return decoder;
}

// The converter's decoding, with a lone lead byte at the end shown as U+FFFD.
QString convert(const Text& text) {
    QStringDecoder& decoder = converter();
    if (!decoder.isValid()) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const bool lone = endsInLoneLeadByte(text);
    const qsizetype n = static_cast<qsizetype>(text.size()) - (lone ? 1 : 0);
    QString result = decoder(QByteArrayView(text.data(), n));
    if (lone) result.append(QChar::ReplacementCharacter);
    return result;
}

// Two-byte characters by table, one row per lead byte, each row filled from
// the converter the first time a text uses it. A pair is looked up only when
// its second byte is one GBK uses (0x40..0xFE but 0x7F); an entry of 0 marks
// a pair the converter does not turn into exactly one character (unassigned,
// say), and a text holding one is left to the converter whole, so the table
// never decodes differently from it.
constexpr int kFirstTrail = 0x40;
constexpr int kTrails = 0xFE - kFirstTrail + 1;
using Row = std::array<char16_t, kTrails>;

bool isTrailByte(unsigned char b) { return b >= kFirstTrail && b <= 0xFE && b != 0x7F; }

const Row& row(unsigned char lead) {
    thread_local std::array<std::unique_ptr<Row>, 0xFE - 0x81 + 1> rows;
    std::unique_ptr<Row>& r = rows[lead - 0x81];
    if (!r) {
        r = std::make_unique<Row>();
        r->fill(0);
        // The whole row in one call (a call costs far more than a pair), each
        // pair followed by a line feed: no GBK pair holds that byte, so it
        // marks where each pair's decoding ends, whatever the pair decodes
        // to. Should the pieces not come back one per pair, the row stays
        // empty and texts with this lead byte go to the converter whole.
        QByteArray pairs;
        for (int trail = kFirstTrail; trail <= 0xFE; ++trail) {
            if (!isTrailByte(static_cast<unsigned char>(trail))) continue;
            pairs.append(static_cast<char>(lead));
            pairs.append(static_cast<char>(trail));
            pairs.append('\n');
        }
        const QString all = converter()(pairs);
        const QList<QStringView> decoded = QStringView(all).split(u'\n');
        if (decoded.size() != pairs.size() / 3 + 1) return *r;
        qsizetype at = 0;
        for (int trail = kFirstTrail; trail <= 0xFE; ++trail) {
            if (!isTrailByte(static_cast<unsigned char>(trail))) continue;
            const QStringView one = decoded[at++];
            if (one.size() == 1 && one[0] != QChar::ReplacementCharacter) (*r)[trail - kFirstTrail] = one[0].unicode();
        }
    }
    return *r;
}

}  // namespace

QString fromGbk(const Text& text) {
    if (text.empty()) return {};
    if (!converter().isValid()) return convert(text);
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    qsizetype n = 0;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {  // code page 936 keeps ASCII as it is
            out[n++] = QChar(char16_t(b));
            ++i;
            continue;
        }
        if (!isGbkLeadByte(b) || i + 1 == text.size()) return convert(text);
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        const char16_t c = isTrailByte(trail) ? row(b)[trail - kFirstTrail] : 0;
        if (c == 0) return convert(text);
        out[n++] = QChar(c);
        i += 2;
    }
    result.truncate(n);
    return result;
}

Text toGbk(const QString& text) {
    if (text.isEmpty()) return {};
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    if (!encoder.isValid()) return text.toLatin1().toStdString();
    QByteArray whole = encoder(text);
    if (!encoder.hasError()) return Text(whole.constData(), static_cast<size_t>(whole.size()));

    // Some character did not fit: encode one code point at a time so that
    // each misfit becomes exactly one "?".
    Text result;
    result.reserve(static_cast<size_t>(text.size()) * 2);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype len = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) len = 2;
        QStringEncoder one("GBK", QStringConverter::Flag::Stateless);
        QByteArray bytes = one(QStringView(text).mid(i, len));
        if (one.hasError() || bytes.isEmpty()) {
            result += '?';
        } else {
            result.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        }
        i += len;
    }
    return result;
}

}  // namespace ui::qt
