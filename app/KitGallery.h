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
    // The window's size; empty: the component's own size and a margin. The
    // window grows to hold the whole component and its margin.
    QSize size = {};
    QString source = {};
    // Set when the picture catches texts fading on purpose (a frame of an
    // animation, say): why their contrast is not measured.
    QString faintBecause = {};
    // Set when the state draws nothing by design: why a picture of one flat
    // colour is right (any other such picture fails).
    QString emptyBecause = {};
    // Drawn once more in each look with the desktop's reduce motion on, as
    // <View>-<state>-<look>-reduceMotion.png: for views that move otherwise
    // under it.
    bool reduceMotionToo = false;
    // How long the view takes to come in (a fade and a move as it is made),
    // in milliseconds: the picture is taken once it has.
    int arrivesInMs = 0;
};

// Each gallery source registers its cases once, at start-up, with a
// file-scope `GalleryCases` object; the gallery pictures them all in the
// order of their views' names.
struct GalleryCases {
    explicit GalleryCases(std::function<std::vector<ComponentCase>()> make);
};

std::vector<ComponentCase> registeredGalleryCases();

// Shared by gallery sources: a QML text importing QtQuick and the module.
QString galleryQml(const char* body);
