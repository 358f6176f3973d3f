#include "ui/qt/picturecache.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <algorithm>
#include <cstdint>
#include <vector>

#ifdef __linux__
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace ui::qt {

namespace {

// A reader of picture bytes in place: they are constant embedded data.
class InPlaceReader {
public:
    explicit InPlaceReader(ByteView picture)
        : raw_(QByteArray::fromRawData(reinterpret_cast<const char*>(picture.data()),
                                       static_cast<qsizetype>(picture.size()))),
          buffer_(&raw_) {
        buffer_.open(QIODevice::ReadOnly);
        reader_.setDevice(&buffer_);
    }
    QImageReader* operator->() { return &reader_; }

private:
    QByteArray raw_;
    QBuffer buffer_;
    QImageReader reader_;
};

}  // namespace

QImage decodePicture(ByteView picture, QSize size) {
    InPlaceReader reader(picture);
    reader->setScaledSize(size);
    return reader->read();
}

namespace {

#ifdef __linux__
// The read-only segments of the program and its libraries, where embedded
// data lies: their pages hold the file's bytes and are never written.
std::vector<std::pair<std::uintptr_t, std::uintptr_t>> readOnlySegments() {
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> out;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto& into = *static_cast<std::vector<std::pair<std::uintptr_t, std::uintptr_t>>*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& ph = info->dlpi_phdr[i];
                if (ph.p_type == PT_LOAD && !(ph.p_flags & PF_W))
                    into.emplace_back(info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz);
            }
            return 0;
        },
        &out);
    return out;
}
#endif

// Once decoded, a picture's bytes are not read again until it is decoded
// anew. When they are embedded in the program, the memory pages wholly
// inside them go back to the system: a read-only segment's pages are read
// from the program file again when next touched. Bytes anywhere else are
// left alone (dropping their pages would lose them).
void releasePages(ByteView bytes) {
#ifdef __linux__
    static const auto segments = readOnlySegments();
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t end = begin + bytes.size();
    const bool embedded = std::any_of(segments.begin(), segments.end(),
                                      [&](const auto& s) { return begin >= s.first && end <= s.second; });
    if (!embedded) return;
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)bytes;
#endif
}

// Whether Qt's JPEG reader reads a picture of size `whole` shown at `size`
// at its own size (then scales it): it has libjpeg decode at M/8 of the size
// (M = 1..7) only when that is still at least the size shown.
bool readsWhole(QSize whole, QSize size) {
    if (!whole.isValid() || size.isEmpty()) return false;
    const double f = std::min(double(whole.width()) / size.width(), double(whole.height()) / size.height());
    return f * 7 < 8;
}

// The picture decoded at size. When it is read at its own size and `buffer`
// is an image of that size and format, it is read into it (Qt's reader keeps
// an image it is given that fits), so that its memory is not got anew.
QImage decodeAtSize(ByteView picture, QSize size, QImage* buffer = nullptr) {
    QImage decoded;
    if (buffer) {
        InPlaceReader reader(picture);
        const QSize whole = reader->size();
        if (readsWhole(whole, size) && whole == buffer->size() && reader->read(buffer) && buffer->size() == whole)
            decoded = buffer->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (decoded.isNull()) decoded = decodePicture(picture, size);
    if (!decoded.isNull() && decoded.size() != size) {
        decoded = decoded.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    releasePages(picture);
    return decoded;
}

}  // namespace

PictureCache::PictureCache(qint64 budgetBytes) : budget_(std::max<qint64>(0, budgetBytes)) {}

PictureCache::~PictureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
        queue_.clear();
    }
    work_.notify_all();
    for (std::thread& t : threads_) t.join();
}

bool PictureCache::wanted(const Key& key) const {
    for (const QList<Key>& keys : wanted_)
        if (keys.contains(key)) return true;
    return false;
}

void PictureCache::setWanted(quintptr owner, const QList<Request>& wanted) {
    prepared_ = QImage();
    QList<Key> keys;
    for (const Request& r : wanted)
        if (!r.picture.empty() && !r.size.isEmpty()) keys.append(keyOf(r.picture, r.size));
    if (keys.isEmpty()) wanted_.remove(owner);
    else wanted_.insert(owner, keys);
    {
        // Decodes not begun that nobody wants any more are dropped.
        std::lock_guard<std::mutex> lock(mutex_);
        std::erase_if(queue_, [this](const Job& job) { return job.forWanted && !this->wanted(job.key); });
    }
    collect();
    for (const Request& r : wanted)
        if (!r.picture.empty() && !r.size.isEmpty()) queue(keyOf(r.picture, r.size), r.picture, r.size, true);
    evict();
}

void PictureCache::prepareDecodeBuffer() {
    if (!prepared_.isNull()) return;
    for (const QList<Key>& keys : std::as_const(wanted_)) {
        if (keys.isEmpty()) continue;
        const Key& k = keys.first();
        InPlaceReader reader(ByteView(static_cast<const std::uint8_t*>(k.data), k.bytes));
        const QSize whole = reader->size();
        if (!readsWhole(whole, QSize(k.width, k.height))) continue;
        // The reader's format for the picture: it keeps a buffer only of that.
        QImage image(whole, reader->imageFormat());
        if (image.isNull()) continue;
        // Touched, so that its pages are there when the decode writes them.
        image.fill(0);
        prepared_ = std::move(image);
        return;
    }
}

void PictureCache::prefetch(ByteView picture, QSize size) {
    if (picture.empty() || size.isEmpty()) return;
    collect();
    queue(keyOf(picture, size), picture, size, false);
}

void PictureCache::queue(const Key& key, ByteView picture, QSize size, bool forWanted) {
    if (index_.contains(key)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (running_.contains(key)) return;
        if (auto j = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
            j != queue_.end()) {
            j->forWanted = j->forWanted || forWanted;
            return;
        }
        if (std::any_of(finished_.begin(), finished_.end(), [&](const auto& f) { return f.first == key; })) return;
        queue_.push_back(Job{key, picture, size, forWanted});
        if (threads_.size() < size_t(kDecodeThreads) && threads_.size() < queue_.size() + running_.size())
            threads_.emplace_back([this] { work(); });
    }
    work_.notify_one();
}

void PictureCache::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return closing_ || (!queue_.empty() && shownPending_ == 0); });
        if (closing_) return;
        const Job job = queue_.front();
        queue_.pop_front();
        running_.append(job.key);
        ++decodes_;
        peakInFlight_ = std::max(peakInFlight_, int(running_.size()));
        lock.unlock();
        // The bytes are constant embedded data and the decode touches
        // nothing else, so it runs beside the GUI thread.
        QImage decoded = decodeAtSize(job.picture, job.size);
        lock.lock();
        running_.removeOne(job.key);
        finished_.emplace_back(job.key, std::move(decoded));
        done_.notify_all();
        // The GUI thread takes the image into the cache (and counts it
        // against the budget) from its event loop.
        QMetaObject::invokeMethod(&notifier_, [this] { collect(); evict(); }, Qt::QueuedConnection);
    }
}

void PictureCache::collect() {
    std::vector<std::pair<Key, QImage>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(finished_);
    }
    for (auto& [key, image] : done) {
        // Decoded ahead, not shown yet: it counts as the least recently
        // shown (kept while wanted, else as the budget allows).
        if (!index_.contains(key)) keep(key, std::move(image), false);
    }
}

QImage PictureCache::image(ByteView picture, QSize size) {
    if (picture.empty() || size.isEmpty()) return {};
    const Key key = keyOf(picture, size);
    collect();
    if (auto hit = index_.find(key); hit != index_.end()) {
        entries_.splice(entries_.begin(), entries_, hit.value());
        return hit.value()->image;
    }
    if (betweenLooks_) betweenLooks_();
    bool decodeHere = true;
    int begunBefore = 0;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // The paint waits for this picture alone: no other background
        // decode begins until it is decoded (those under way go on).
        ++shownPending_;
        begunBefore = decodes_;
        // One still queued is decoded here at once rather than after the
        // decodes ahead of it; one under way is waited for.
        const auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
        // A decode may have finished since the look into the cache above:
        // that one is taken, not decoded again.
        if (std::any_of(finished_.begin(), finished_.end(), [&](const auto& f) { return f.first == key; })) {
            decodeHere = false;
        } else if (queued != queue_.end()) {
            queue_.erase(queued);
            ++decodes_;
        } else if (running_.contains(key)) {
            done_.wait(lock, [&] { return !running_.contains(key); });
            decodeHere = false;
        } else {
            ++decodes_;
        }
    }
    const auto shown = [&] {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            --shownPending_;
            begunBesideShown_ = decodes_ - begunBefore - (decodeHere ? 1 : 0);
        }
        work_.notify_all();
    };
    if (!decodeHere) {
        collect();
        if (auto hit = index_.find(key); hit != index_.end()) {
            shown();
            entries_.splice(entries_.begin(), entries_, hit.value());
            QImage image = hit.value()->image;
            evict();
            return image;
        }
        // Not in the cache after all: decoded here.
        decodeHere = true;
        std::lock_guard<std::mutex> lock(mutex_);
        ++decodes_;
    }
    // A buffer made ready stays for other decodes until setWanted: letting
    // go of it takes a while too, after the paint rather than before it.
    QImage decoded = decodeAtSize(picture, size, prepared_.isNull() ? nullptr : &prepared_);
    shown();
    keep(key, decoded, true);
    evict();
    return decoded;
}

void PictureCache::keep(const Key& key, QImage decoded, bool shown) {
    // A picture that does not decode is kept as a null image, so it is not
    // decoded again at every paint.
    const qint64 cost = decoded.isNull() ? 1 : qMax<qint64>(1, decoded.sizeInBytes());
    if (shown) {
        entries_.push_front(Entry{key, std::move(decoded), cost});
        index_.insert(key, entries_.begin());
    } else {
        entries_.push_back(Entry{key, std::move(decoded), cost});
        index_.insert(key, std::prev(entries_.end()));
    }
    heldBytes_ += cost;
}

void PictureCache::evict() {
    // The picture shown last stays, whatever its size: it is on the screen.
    if (entries_.empty()) return;
    auto it = entries_.end();
    while (heldBytes_ > budget_ && it != std::next(entries_.begin())) {
        const auto victim = std::prev(it);
        if (wanted(victim->key)) {
            it = victim;
            continue;
        }
        heldBytes_ -= victim->cost;
        index_.remove(victim->key);
        entries_.erase(victim);
    }
}

void PictureCache::setBudget(qint64 bytes) {
    budget_ = std::max<qint64>(0, bytes);
    evict();
}

bool PictureCache::holds(ByteView picture, QSize size) const { return index_.contains(keyOf(picture, size)); }

int PictureCache::decodeCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decodes_;
}

int PictureCache::begunBesideShown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return begunBesideShown_;
}

int PictureCache::peakInFlight() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return peakInFlight_;
}

int PictureCache::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(queue_.size() + running_.size());
}

void PictureCache::waitIdle() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return queue_.empty() && running_.empty(); });
    }
    collect();
    evict();
}

}  // namespace ui::qt
