// Decoded embedded pictures, kept by (bytes, shown size in device pixels).
// Pictures are decoded straight at the size they are drawn, so a page picture
// costs one decode per size and never a rescale at paint time; answer marks
// made as copies of one template share one decoded image.
#pragma once

#include <QCache>
#include <QImage>
#include <QSize>

#include "ui/value.h"

namespace ui::qt {

// Decodes constant picture bytes in place, straight at the given size; a null
// image when they hold no picture Qt can read.
QImage decodePicture(ByteView picture, QSize size);

class PictureCache {
public:
    explicit PictureCache(qint64 maxBytes = 256LL * 1024 * 1024);

    // The picture decoded at size; a null image when the bytes are empty or
    // hold no picture Qt can read, or the size is empty.
    QImage image(ByteView picture, QSize size);

    int decodeCount() const { return decodes_; }

private:
    struct Key {
        const void* data = nullptr;
        size_t bytes = 0;
        int width = 0, height = 0;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& k, size_t seed = 0) {
            return qHashMulti(seed, reinterpret_cast<quintptr>(k.data), k.bytes, k.width, k.height);
        }
    };
    QCache<Key, QImage> cache_;
    int decodes_ = 0;
};

}  // namespace ui::qt
