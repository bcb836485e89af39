/*
 * Shows the share picture in a QML item: setContent makes the image from the map's texts, and
 * paint only scales the stored image.
 */
#include "day/ClearShareCard.h"

#include "day/BookPageBeside.h"

#include <QPainter>

namespace brx::day {

namespace {

// A missing key and an empty text both give none.
std::optional<QString> optionalText(const QVariantMap& map, const char* key) {
    const QString text = map.value(QString::fromLatin1(key)).toString();
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

} // namespace

ClearShareCard::ClearShareCard(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // 600 by 337.5 is a 16 to 9 shape.
    setImplicitSize(600, 337.5);
}

void ClearShareCard::setContent(const QVariantMap& content) {
    if (content == content_)
        return;
    content_ = content;
    picture_ = sharePicture({content.value(QStringLiteral("clear")).toString(), optionalText(content, "closed"),
                             optionalText(content, "streak")});
    update();
    emit changed();
}

void ClearShareCard::paint(QPainter* painter) {
    // Nothing is drawn until content has given a picture.
    if (picture_.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture fills the whole item, so other proportions stretch it.
    painter->drawImage(QRectF(0, 0, width(), height()), picture_);
}

} // namespace brx::day
