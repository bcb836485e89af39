#pragma once

// What an avatar shows of a person: the initials of their name, and their
// photo. Photos come only over https, through the app's HTTP client, and are
// decoded off the view's way: until one has arrived (and when it cannot be
// had) the photo layer is clear and the initials show through.

#include "ui/ShownPaintedItem.h"

#include <QImage>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace brx {

class CancelToken;

// Up to two initials of `name`, upper-cased: the first character of each of
// its first two pieces, split at spaces, full stops and at signs.
QString avatarInitials(const QString& name);

// The biggest photo body read, in bytes.
inline constexpr qsizetype kAvatarPhotoMaxBytes = 4 * 1024 * 1024;

// The photo layer of an avatar: the picture at `source`, scaled to fill the
// item (its excess cropped) and clipped to a circle. Loads asynchronously
// when `source` changes; a source that is not an https address is never
// fetched.
class AvatarPhoto : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)

  public:
    explicit AvatarPhoto(QQuickItem* parent = nullptr);
    ~AvatarPhoto() override;

    QString source() const { return source_; }
    void setSource(const QString& source);
    bool loaded() const { return !image_.isNull(); }

    void paint(QPainter* painter) override;

    // True for the addresses a photo may come from: absolute https with a host.
    static bool isPhotoAddress(const QUrl& url);
    // The picture in a photo's bytes, or a null image when they are not one.
    static QImage decodePhoto(const QByteArray& bytes);

  signals:
    void sourceChanged();
    void loadedChanged();

  private:
    void load();
    void show(QImage image);

    QString source_;
    QImage image_;
    std::unique_ptr<CancelToken> loading_;
};

} // namespace brx
