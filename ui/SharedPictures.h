#pragma once

// The pictures of painted items, painted once for every item that draws the
// same one. Cards of one look and size, or the same logo at the same size,
// paint one picture between them, in every window: an item hands the key of
// what its picture depends on and the painting, and the painting runs only
// when no item painted that picture lately. Items paint on the render
// threads of their windows, so the pictures are shared under a lock.

#include <QByteArray>
#include <QImage>
#include <functional>

class QPainter;

namespace brx {

// What a picture depends on, packed into a key.
class PictureKey {
  public:
    explicit PictureKey(const char* kind) : bytes_(kind) {}
    PictureKey& add(double value);
    PictureKey& add(const QString& text);
    PictureKey& add(const QColor& color);
    const QByteArray& bytes() const { return bytes_; }

  private:
    QByteArray bytes_;
};

// Paints the picture of `key` with `painter` as `paint` would, over a
// clear surface: painted once by `paint` into a picture of the pixels
// `painter` covers, which every item painting the same key, with a painter
// placed alike, then lays as it is. A painter that clips paints directly.
void paintSharedPicture(QPainter* painter, const PictureKey& key, const std::function<void(QPainter*)>& paint);

// The pictures painted since the program started, for every key (for
// tests).
int sharedPicturesMade();

} // namespace brx
