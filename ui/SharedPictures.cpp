/*
 * Paints a picture once and lays the same pixels for later requests with an equal key.
 * paintSharedPicture widens the caller's key with the surface size, the placement and the render
 * hints, looks it up in one list shared by the whole process, and on a miss paints into an image
 * and keeps it. The lock is held only inside take and keep, not while painting, so two threads may
 * paint the same picture at once; the second one's copy is then not added to the list.
 */
#include "ui/SharedPictures.h"

#include <QColor>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

namespace brx {

namespace {

// Relaxed order is enough, as the count guards no other data.
std::atomic<int> picturesMade{0};

// The pictures painted lately, the latest first. Kept to a few screens'
// worth of pixels.
class KeptPictures {
  public:
    std::optional<QImage> take(const QByteArray& key) {
        // Needed for a lookup too, since finding a picture reorders the list.
        const QMutexLocker locked(&lock_);
        const auto found = std::ranges::find(kept_, key, &Entry::first);
        if (found == kept_.end())
            return std::nullopt;
        // Moves the found entry to the front and the ones before it back by one: A B C with C
        // found becomes C A B. keep relies on this order to drop the least recently used.
        std::rotate(kept_.begin(), found, found + 1);
        // The copy shares its pixels with the kept image, so it is cheap to make under the lock
        // and outlives the entry's removal.
        return kept_.front().second;
    }
    void keep(const QByteArray& key, const QImage& picture) {
        static constexpr qsizetype kKeptBytes = 16 * 1024 * 1024;
        const QMutexLocker locked(&lock_);
        if (std::ranges::find(kept_, key, &Entry::first) != kept_.end())
            return; // painted meanwhile by another window
        kept_.insert(kept_.begin(), {key, picture});
        qsizetype bytes = 0;
        // Adds up sizes from the latest on and stops at the first entry that passes the limit.
        // Three pictures of 6 MiB reach 6, 12 and 18, so the third goes, with all behind it.
        const auto over = std::ranges::find_if(kept_, [&](const Entry& entry) {
            bytes += entry.second.sizeInBytes();
            return bytes > kKeptBytes;
        });
        // A picture over the limit by itself is still kept, alone, until the next one comes.
        kept_.erase(over == kept_.begin() ? over + 1 : over, kept_.end());
    }

  private:
    using Entry = std::pair<QByteArray, QImage>;
    QMutex lock_;
    std::vector<Entry> kept_;
};

KeptPictures& keptPictures() {
    static KeptPictures pictures;
    return pictures;
}

} // namespace

// Appends the raw bytes with no separator, so callers of one kind must add their parts in the same
// order.
PictureKey& PictureKey::add(double value) {
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
    return *this;
}

PictureKey& PictureKey::add(const QString& text) {
    // The length goes first so that "ab" then "c" differs from "a" then "bc".
    add(double(text.size()));
    bytes_.append(reinterpret_cast<const char*>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
    return *this;
}

PictureKey& PictureKey::add(const QColor& color) {
    const QRgba64 rgba = color.rgba64();
    bytes_.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);
    return *this;
}

void paintSharedPicture(QPainter* painter, const PictureKey& key, const std::function<void(QPainter*)>& paint) {
    QPaintDevice* device = painter->device();
    const QTransform placed = painter->worldTransform();
    // The key records only scale and offset, so a turned, sheared, clipped, faded or otherwise
    // blended painter paints for itself and keeps nothing.
    if (!device || painter->hasClipping() || placed.type() > QTransform::TxScale ||
        painter->compositionMode() != QPainter::CompositionMode_SourceOver || painter->opacity() != 1) {
        paint(painter);
        return;
    }
    // The same picture is the same pixels only under a painter placed alike.
    PictureKey full = key;
    full.add(device->width()).add(device->height()).add(placed.m11()).add(placed.m22()).add(placed.dx()).add(
        placed.dy());
    full.add(double(painter->renderHints().toInt()));
    std::optional<QImage> picture = keptPictures().take(full.bytes());
    if (!picture) {
        QImage painted(device->width(), device->height(), QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            // The block ends this painter before the image is copied into the list and drawn.
            QPainter on(&painted);
            on.setRenderHints(painter->renderHints());
            on.setTransform(placed);
            paint(&on);
        }
        picturesMade.fetch_add(1, std::memory_order_relaxed);
        keptPictures().keep(full.bytes(), painted);
        picture = std::move(painted);
    }
    // Over a clear surface the picture is laid as it is.
    painter->save();
    // The picture is already in device pixels with the placement applied; drawing it under the
    // transform would move and scale it twice.
    painter->resetTransform();
    painter->drawImage(0, 0, *picture);
    painter->restore();
}

int sharedPicturesMade() { return picturesMade.load(std::memory_order_relaxed); }

} // namespace brx
