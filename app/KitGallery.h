#pragma once

// The gallery's pictures of the shared controls: each a QML text of the
// controls in one state, or a type with fixture properties.

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

struct KitGalleryCase {
    QString view;
    QString state;
    QString type;
    std::function<QVariantMap(QObject& owner)> fixture;
    QSize size;
    QString source;
};

std::vector<KitGalleryCase> kitGalleryCases();
