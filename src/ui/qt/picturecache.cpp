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

namespace {

QImage decodeAtSize(ByteView picture, QSize size) {
    QImage decoded = decodePicture(picture, size);
    if (!decoded.isNull() && decoded.size() != size) {
        decoded = decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return decoded;
}

}  // namespace

PictureCache::PictureCache(qint64 maxBytes) : cache_(maxBytes) {}

PictureCache::~PictureCache() {
    for (auto& pending : decoding_) pending.wait();
}

void PictureCache::prefetch(ByteView picture, QSize size) {
    if (picture.empty() || size.isEmpty()) return;
    const Key key{picture.data(), picture.size(), size.width(), size.height()};
    if (cache_.contains(key) || decoding_.contains(key)) return;
    // The bytes are constant embedded data and the decode touches nothing
    // else, so it may run beside the GUI thread.
    decoding_.insert(key, std::async(std::launch::async, decodeAtSize, picture, size).share());
    ++decodes_;
}

QImage PictureCache::image(ByteView picture, QSize size) {
    if (picture.empty() || size.isEmpty()) return {};
    const Key key{picture.data(), picture.size(), size.width(), size.height()};
    if (const QImage* hit = cache_.object(key)) return *hit;
    if (auto pending = decoding_.find(key); pending != decoding_.end()) {
        QImage decoded = pending->get();
        decoding_.erase(pending);
        keep(key, decoded);
        return decoded;
    }
    QImage decoded = decodeAtSize(picture, size);
    ++decodes_;
    keep(key, decoded);
    return decoded;
}

void PictureCache::keep(const Key& key, QImage decoded) {
    const qint64 cost = decoded.isNull() ? 1 : qMax<qint64>(1, decoded.sizeInBytes());
    cache_.insert(key, new QImage(std::move(decoded)), cost);
}

}  // namespace ui::qt
