#include "app/main/qtpicturedecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>

#include "ui/qt/gbk.h"

namespace app {

namespace {

// Warnings a decoder gives while this thread decodes a picture; others pass
// on to the handler that was installed before.
thread_local QStringList* tWarnings = nullptr;
QtMessageHandler gPrevious = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (tWarnings != nullptr && type != QtDebugMsg && type != QtInfoMsg) {
        tWarnings->append(message);
        return;
    }
    if (gPrevious) gPrevious(type, context, message);
}

// The largest picture of a pack is 4000 x 2800 (44.8 MB decoded).
constexpr int kAllocationLimitMb = 64;

// image: the decoding thread's own, whose memory the reader reuses when the
// size and format agree (the spreads all have one size), so a batch costs a
// few decoded pictures of memory however many it holds.
std::optional<content::Text> decodeOne(const content::PictureToDecode& p, QImage& image) {
    QStringList warnings;
    tWarnings = &warnings;
    const QByteArray data =
        QByteArray::fromRawData(reinterpret_cast<const char*>(p.bytes.data()), qsizetype(p.bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, p.format == content::PictureFormat::Gif ? "gif" : "jpeg");
    reader.setAllocationLimit(kAllocationLimitMb);
    std::optional<QString> fault;
    const QSize size = reader.size();
    if (size != QSize(p.width, p.height)) {
        fault = QStringLiteral("Qt reads its size as %1 x %2").arg(size.width()).arg(size.height());
    }
    for (int frame = 0; !fault && frame < p.frames; ++frame) {
        if (!reader.read(&image) || image.isNull()) {
            fault = reader.errorString();
        } else if (image.size() != QSize(p.width, p.height)) {
            fault = QStringLiteral("frame %1 is %2 x %3").arg(frame + 1).arg(image.width()).arg(image.height());
        } else if (!warnings.isEmpty()) {
            fault = warnings.first();
        }
    }
    tWarnings = nullptr;
    if (!fault) return std::nullopt;
    return ui::qt::toGbk(fault->trimmed());
}

}  // namespace

QtPictureDecoder::QtPictureDecoder(int threads)
    : threads_(threads > 0 ? threads : std::clamp(int(std::thread::hardware_concurrency()), 1, 8)) {}

std::vector<std::optional<content::Text>> QtPictureDecoder::decodeAll(
    const std::vector<content::PictureToDecode>& pictures) {
    std::vector<std::optional<content::Text>> results(pictures.size());
    // Largest first: the drill panel alone takes as long as several spreads,
    // and started last it would keep the others waiting at the end.
    std::vector<std::size_t> order(pictures.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto pixels = [&](std::size_t i) {
        return std::int64_t(pictures[i].width) * pictures[i].height * std::max(1, pictures[i].frames);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return pixels(a) > pixels(b); });
    gPrevious = qInstallMessageHandler(collectWarnings);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        QImage image;
        for (std::size_t k = next++; k < order.size(); k = next++) results[order[k]] = decodeOne(pictures[order[k]], image);
    };
    std::vector<std::thread> helpers;
    const int count = std::min<int>(threads_, int(pictures.size()));
    for (int t = 1; t < count; ++t) helpers.emplace_back(work);
    work();
    for (auto& h : helpers) h.join();
    qInstallMessageHandler(gPrevious);
    gPrevious = nullptr;
    return results;
}

}  // namespace app
