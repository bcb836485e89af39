#pragma once

// The icon of an application, by the id a dictation records for it
// (platform/AppNames.h), drawn at the item's size. An application that is
// not found draws nothing and says so, so that its place can close up.

#include <QIcon>
#include "ui/ShownPaintedItem.h"
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace brx::windows {

class AppIconItem : public ShownPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY appIdChanged)
    Q_PROPERTY(bool found READ found NOTIFY appIdChanged)

  public:
    explicit AppIconItem(QQuickItem* parent = nullptr);

    QString appId() const { return appId_; }
    void setAppId(const QString& appId);
    bool found() const { return icon_.has_value(); }

    void paint(QPainter* painter) override;

  signals:
    void appIdChanged();

  private:
    QString appId_;
    std::optional<QIcon> icon_;
};

} // namespace brx::windows
