#include "ui/qt/picturecache.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace ui::qt {

QImage decodePicture(ByteView picture, QSize size) {
    // The bytes are constant embedded data, so they are read in place.
    QByteArray raw = QByteArray::fromRawData(reinterpret_cast<const char*>(picture.data()),
                                             static_cast<qsizetype>(picture.size()));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setScaledSize(size);
    return reader.read();
}

PictureCache::PictureCache(qint64 maxBytes) : cache_(maxBytes) {}

QImage PictureCache::image(ByteView picture, QSize size) {
    if (picture.empty() || size.isEmpty()) return {};
    const Key key{picture.data(), picture.size(), size.width(), size.height()};
    if (const QImage* hit = cache_.object(key)) return *hit;

    QImage decoded = decodePicture(picture, size);
    ++decodes_;
    if (!decoded.isNull() && decoded.size() != size) {
        decoded = decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const qint64 cost = decoded.isNull() ? 1 : qMax<qint64>(1, decoded.sizeInBytes());
    QImage result = decoded;
    cache_.insert(key, new QImage(std::move(decoded)), cost);
    return result;
}

}  // namespace ui::qt
