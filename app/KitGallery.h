#pragma once

// The gallery's pictures of the shared controls: each a QML text of the
// controls in one state, or a type with fixture properties.

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

// One picture of a component: a type of the module with fixture properties
// (made with the picture's window as their owner), or a QML text.
struct ComponentCase {
    QString view;
    QString state;
    QString type;
    std::function<QVariantMap(QObject& owner)> fixture;
    // The window's size; empty: the component's own size and a margin.
    QSize size = {};
    QString source = {};
};

std::vector<ComponentCase> kitGalleryCases();
