// Decoded embedded pictures, kept by (bytes, shown size in device pixels).
// Pictures are decoded straight at the size they are drawn, so a page picture
// costs one decode per size and never a rescale at paint time; answer marks
// made as copies of one template share one decoded image.
//
// What is kept is bounded by a byte budget: once the decoded images pass it,
// the least recently shown go first. Pictures marked as wanted (the page
// shown and the pages next to it) are kept whatever the budget. Wanted
// pictures not decoded yet are decoded ahead on at most two threads of the
// cache's own; asking for one then waits for that decode instead of starting
// another, and one still queued is decoded by the asker at once. While the
// asker decodes or waits, no other background decode begins: a picture to be
// painted now (a page jumped to) does not share the processor with pictures
// wanted later.
#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <condition_variable>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "core/value.h"

namespace ui::qt {

// Decodes constant picture bytes in place, straight at the given size; a null
// image when they hold no picture Qt can read.
QImage decodePicture(ByteView picture, QSize size);

class PictureCache {
public:
    // A full-screen spread at 1920 x 1080 is about 7.5 MiB: the budget holds
    // the shown spread and its two neighbours there, and a dozen spreads of
    // the 800 x 600 window. Larger screens keep the three all the same.
    static constexpr qint64 kDefaultBudgetBytes = 24LL * 1024 * 1024;
    static constexpr int kDecodeThreads = 2;

    struct Request {
        ByteView picture;
        QSize size;
    };

    explicit PictureCache(qint64 budgetBytes = kDefaultBudgetBytes);
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The pictures one owner (a page book, say) shows now or soon, most
    // wanted first. They replace what the owner wanted before: those are
    // kept no longer for it, and their decodes not yet begun are dropped.
    // The ones not decoded yet are decoded in the background in this order.
    void setWanted(quintptr owner, const QList<Request>& wanted);
    // One picture likely to be shown soon: decoded in the background unless
    // it is decoded or under way, and then kept as the budget allows.
    void prefetch(ByteView picture, QSize size);

    // A picture not decoded ahead is likely to be asked for soon (a list to
    // jump from is open, say). A decode at full size (then scaled) spends
    // much of its time getting fresh memory for the full-size image from
    // the system: a buffer for it, of the size of the first picture wanted
    // now, is got and touched here, ahead, and the next such decodes asked
    // for by image() read into it. It is let go at the next setWanted (after the
    // paint that asked for the picture) or by releaseDecodeBuffer.
    void prepareDecodeBuffer();
    void releaseDecodeBuffer() { prepared_ = QImage(); }
    bool decodeBufferReady() const { return !prepared_.isNull(); }

    // The picture decoded at size, now the most recently shown; a null image
    // when the bytes are empty or hold no picture Qt can read, or the size
    // is empty.
    QImage image(ByteView picture, QSize size);

    bool holds(ByteView picture, QSize size) const;
    // Decodes begun so far, in the background or not (one queued and
    // dropped before it began is not counted).
    int decodeCount() const;
    // Bytes of the decoded images kept, and their count.
    qint64 heldBytes() const { return heldBytes_; }
    int heldCount() const { return int(entries_.size()); }
    qint64 budget() const { return budget_; }
    // A new budget, applied at once.
    void setBudget(qint64 bytes);
    // The most background decodes that ran at once.
    int peakInFlight() const;
    // Background decodes begun while the picture asked for last (one not
    // decoded yet) was decoded or waited for: none, as it goes alone.
    int begunBesideShown() const;
    // Background decodes queued or running.
    int pendingCount() const;
    // Waits until no background decode is queued or running (for tests and
    // benchmarks).
    void waitIdle();
    // Called by image() after it finds the picture not in the cache and
    // before it looks at the background decodes: lets a test have a decode
    // finish in between.
    void setBetweenLooksHook(std::function<void()> hook) { betweenLooks_ = std::move(hook); }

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
    struct Entry {
        Key key;
        QImage image;
        qint64 cost = 0;
    };
    struct Job {
        Key key;
        ByteView picture;
        QSize size;
        bool forWanted = false;  // dropped once no owner wants it
    };
    using Lru = std::list<Entry>;  // most recently shown first

    static Key keyOf(ByteView picture, QSize size) {
        return {picture.data(), picture.size(), size.width(), size.height()};
    }
    bool wanted(const Key& key) const;
    void queue(const Key& key, ByteView picture, QSize size, bool forWanted);
    void keep(const Key& key, QImage decoded, bool shown);
    // Moves finished background decodes into the cache.
    void collect();
    void evict();
    void work();

    qint64 budget_;
    Lru entries_;
    QHash<Key, Lru::iterator> index_;
    qint64 heldBytes_ = 0;
    QHash<quintptr, QList<Key>> wanted_;
    QImage prepared_;  // see prepareDecodeBuffer
    std::function<void()> betweenLooks_;  // see setBetweenLooksHook

    // Shared with the decoding threads, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable work_;  // a job is queued, or the cache closes
    std::condition_variable done_;  // a job has finished
    std::deque<Job> queue_;
    QList<Key> running_;
    std::vector<std::pair<Key, QImage>> finished_;
    int peakInFlight_ = 0;
    int shownPending_ = 0;  // pictures the GUI thread decodes or waits for
    int begunBesideShown_ = 0;
    int decodes_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_;

    // Receives the decoding threads' word that a decode finished.
    QObject notifier_;
};

}  // namespace ui::qt
