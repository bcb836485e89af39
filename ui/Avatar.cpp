/*
 * Turns a name into initials and a source address into a round picture. Setting a source clears
 * the old image, cancels the load under way and starts a coroutine that fetches, checks and
 * decodes the bytes, then passes the image to show, the one place where image_ changes. A refused
 * address, a failed request or bytes that cannot be decoded leave the image null, and paint then
 * draws nothing.
 */
#include "ui/Avatar.h"

#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "model/TickGate.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTextBoundaryFinder>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcAvatar, "brenvix.views")

// The largest picture decoded, in pixels a side: avatars are small.
constexpr int kMaxPhotoSide = 4096;

bool splitsName(QChar c) { return c == u' ' || c == u'.' || c == u'@'; }

// One visible character may span several code units, as a letter with a combining accent does, so
// cutting by QChar could split it.
QString firstCharacter(const QString& piece) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, piece);
    const qsizetype end = finder.toNextBoundary();
    return piece.left(end > 0 ? end : 1);
}

} // namespace

QString avatarInitials(const QString& name) {
    QString initials;
    int taken = 0;
    qsizetype i = 0;
    // For "ada.lovelace@example" the pieces ada and lovelace give AL and the rest is not read.
    // Separators in a row or at the end add nothing and are not counted.
    while (i < name.size() && taken < 2) {
        while (i < name.size() && splitsName(name[i]))
            ++i;
        const qsizetype start = i;
        while (i < name.size() && !splitsName(name[i]))
            ++i;
        if (i > start) {
            initials += firstCharacter(name.mid(start, i - start));
            ++taken;
        }
    }
    return uppercased(initials);
}

AvatarPhoto::AvatarPhoto(QQuickItem* parent) : ShownPaintedItem(parent) {
    setAntialiasing(true);
}

AvatarPhoto::~AvatarPhoto() {
    if (loading_)
        loading_->cancel();
}

bool AvatarPhoto::isPhotoAddress(const QUrl& url) {
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

QImage AvatarPhoto::decodePhoto(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The size is asked for before the pixels are read, so a picture beyond the limit on either
    // side is refused without being decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPhotoSide || size.height() > kMaxPhotoSide)
        return {};
    return reader.read();
}

void AvatarPhoto::setSource(const QString& source) {
    if (source == source_)
        return;
    source_ = source;
    emit sourceChanged();
    show({});
    load();
}

void AvatarPhoto::show(QImage image) {
    const bool was = loaded();
    image_ = std::move(image);
    if (was != loaded())
        emit loadedChanged();
    update();
}

void AvatarPhoto::load() {
    if (loading_)
        loading_->cancel();
    loading_.reset();
    if (source_.isEmpty())
        return;
    const QUrl url(source_, QUrl::StrictMode);
    if (!isPhotoAddress(url)) {
        qCInfo(lcAvatar) << "an avatar photo that is not an https address was not fetched";
        return;
    }
    loading_ = std::make_unique<CancelToken>();
    const CancelToken token = *loading_;
    QPointer<AvatarPhoto> self(this);
    // The lambda takes parameters instead of captures: they live in the coroutine's frame, while
    // the closure is gone once this statement ends and the request still waits.
    handOff(
        [](QPointer<AvatarPhoto> self, QUrl url, CancelToken token) -> QCoro::Task<> {
            HttpRequest request;
            request.url = url;
            request.timeoutSeconds = 30;
            // Held to https and to its own origin, as a request that carries
            // a secret is: a redirect cannot take the photo to plain http.
            request.carriesSecret = true;
            const HttpResult result = co_await HttpClient::shared().send(request, token);
            // During the wait the item may have been destroyed or given another source; a late
            // answer must not touch it or replace the newer photo.
            if (!self || token.isCancelled())
                co_return;
            if (!result || !result->isSuccess() || result->body.size() > kAvatarPhotoMaxBytes) {
                qCInfo(lcAvatar) << "an avatar photo could not be had from" << url.host();
                co_return;
            }
            self->show(decodePhoto(result->body));
        }(self, url, token),
        "avatar photo");
}

void AvatarPhoto::paint(QPainter* painter) {
    if (image_.isNull())
        return;
    const QRectF bounds = boundingRect();
    QPainterPath circle;
    circle.addEllipse(bounds);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setClipPath(circle);
    // Scaled to fill: the shorter side fits, the excess of the other is cut.
    const QSizeF filled = QSizeF(image_.size()).scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    // A 200 × 100 picture in a 40 × 40 item becomes 80 × 40 and starts at x = −20, so 20 is cut
    // from either side.
    const QRectF target(bounds.center().x() - filled.width() / 2, bounds.center().y() - filled.height() / 2,
                        filled.width(), filled.height());
    painter->drawImage(target, image_);
}

} // namespace brx
