#include "ui/qt/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ui::qt {

namespace {

bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// True when the last byte starts a two-byte character that has no second byte.
bool endsInLoneLeadByte(const Text& text) {
    size_t i = 0;
    while (i < text.size()) {
        if (isLeadByte(static_cast<unsigned char>(text[i]))) {
            if (i + 1 == text.size()) return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

QString fromGbk(const Text& text) {
    if (text.empty()) return {};
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    if (!decoder.isValid()) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const bool lone = endsInLoneLeadByte(text);
    const qsizetype n = static_cast<qsizetype>(text.size()) - (lone ? 1 : 0);
    QString result = decoder(QByteArrayView(text.data(), n));
    if (lone) result.append(QChar::ReplacementCharacter);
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
