// Decoded embedded pictures, kept by (bytes, shown size in device pixels).
// Pictures are decoded straight at the size they are drawn, so a page picture
// costs one decode per size and never a rescale at paint time; answer marks
// made as copies of one template share one decoded image. A picture known
// to be shown soon can be decoded ahead on a thread of its own; asking for it
// then waits for that decode instead of starting another.
#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QSize>
#include <future>

#include "core/value.h"

namespace ui::qt {

// Decodes constant picture bytes in place, straight at the given size; a null
// image when they hold no picture Qt can read.
QImage decodePicture(ByteView picture, QSize size);

class PictureCache {
public:
    explicit PictureCache(qint64 maxBytes = 256LL * 1024 * 1024);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // Starts decoding the picture at size in the background, unless it is
    // decoded or being decoded already.
    void prefetch(ByteView picture, QSize size);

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
    void keep(const Key& key, QImage decoded);

    QCache<Key, QImage> cache_;
    QHash<Key, std::shared_future<QImage>> decoding_;
    int decodes_ = 0;
};

}  // namespace ui::qt
