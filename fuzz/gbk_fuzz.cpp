// The GBK conversion of the Qt view. Each input is read both ways: as GBK
// bytes, decoded by fromGbk and compared with Qt's own converter over the
// whole text (fromGbk's table must never decode differently); and as UTF-16
// code units, encoded by toGbk, where every code point gives exactly one
// character back ("?" for one GBK cannot hold).
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstddef>
#include <cstdint>

#include "check.h"
#include "ui/qt/gbk.h"

namespace {

bool isLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// The converter on the whole text; a lead byte alone at the end shows as U+FFFD.
QString referenceDecode(const ui::Text& t) {
    bool lone = false;
    for (std::size_t i = 0; i < t.size();) {
        if (isLead(static_cast<unsigned char>(t[i]))) {
            if (i + 1 == t.size()) lone = true;
            i += 2;
        } else {
            ++i;
        }
    }
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    QString out = decoder(QByteArrayView(t.data(), qsizetype(t.size()) - (lone ? 1 : 0)));
    if (lone) out.append(QChar::ReplacementCharacter);
    return out;
}

qsizetype codePoints(const QString& s) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); ++i, ++n)
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ui::Text bytes(reinterpret_cast<const char*>(data), size);
    const QString decoded = ui::qt::fromGbk(bytes);
    FUZZ_CHECK(decoded == referenceDecode(bytes));
    // What decodes cleanly encodes to text that decodes the same again.
    if (!decoded.contains(QChar::ReplacementCharacter)) FUZZ_CHECK(ui::qt::fromGbk(ui::qt::toGbk(decoded)) == decoded);

    QString typed(qsizetype(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2) typed[qsizetype(i / 2)] = QChar(char16_t(data[i] | (data[i + 1] << 8)));
    const ui::Text encoded = ui::qt::toGbk(typed);
    const QString back = ui::qt::fromGbk(encoded);
    FUZZ_CHECK(codePoints(back) == codePoints(typed));
    FUZZ_CHECK(!back.contains(QChar::ReplacementCharacter) || typed.contains(QChar::ReplacementCharacter));
    return 0;
}
