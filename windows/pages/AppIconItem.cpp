/*
 * Looks an application's icon up when its id changes and keeps the result, so that painting only
 * draws it; an empty id is not looked up and draws nothing.
 */
#include "windows/pages/AppIconItem.h"

#include "platform/AppNames.h"

#include <QPainter>

namespace brx::windows {

AppIconItem::AppIconItem(QQuickItem* parent) : ShownPaintedItem(parent) { setAntialiasing(true); }

void AppIconItem::setAppId(const QString& appId) {
    if (appId == appId_)
        return;
    appId_ = appId;
    icon_ = appId.isEmpty() ? std::nullopt : appIcon(appId);
    emit appIdChanged();
    update();
}

void AppIconItem::paint(QPainter* painter) {
    if (icon_)
        icon_->paint(painter, boundingRect().toAlignedRect());
}

} // namespace brx::windows
