#pragma once

// How the views draw, as the desktop asks: dark, high contrast, reduced
// transparency and reduced motion. One object for the run, fed by a source
// (the desktop's settings unless another is set: tests and the view
// gallery set a FixedAppearance). QML reads it as the singleton Appearance.
//
// The scenes and the sky (the sea's swell, the sky's life, the shore, the
// beach and their visitors) move for a while each time they show. Without a
// graphics processor each of their frames is drawn by the processor, a good
// part of a core for every second they move: there they stand still, as
// under reduced motion (`stillScenes`). What answers the user (a touch on
// the water, a transition) still moves.

#include "platform/DesktopAppearance.h"

#include <QByteArrayView>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;
class QQuickWindow;

namespace brx {

class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY changed)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)
    Q_PROPERTY(bool stillScenes READ stillScenes NOTIFY changed)

  public:
    // The run's one appearance, made on first use (after the application
    // object) with the desktop as its source, and ended with the application.
    static Appearance& shared();
    static Appearance* create(QQmlEngine*, QJSEngine*);

    // Takes `source` in place of the one before; announces a change when the
    // settings differ.
    void setSource(std::unique_ptr<AppearanceSource> source);
    AppearanceSource& source() const { return *source_; }

    // The colour scheme the windows take in place of the desktop's: dark
    // (true) or light (false); none follows the desktop. The other settings
    // stay the desktop's.
    void setSchemeDark(std::optional<bool> dark);

    const AppearanceSettings& settings() const { return settings_; }
    bool dark() const { return settings_.dark; }
    bool highContrast() const { return settings_.highContrast; }
    bool reduceTransparency() const { return settings_.reduceTransparency; }
    bool reduceMotion() const { return settings_.reduceMotion; }
    bool stillScenes() const { return settings_.reduceMotion || drawnInSoftware_; }

    // Whether the views are drawn without a graphics processor, as learnt
    // from the first frame of the window given to followDrawingOf (one is
    // enough: every window of the run is drawn the same way); for tests, the
    // views read stillScenes.
    bool drawnInSoftware() const { return drawnInSoftware_; }
    void setDrawnInSoftware(bool software);
    void followDrawingOf(QQuickWindow* window);

  signals:
    void changed();

  private:
    explicit Appearance(QObject* parent);
    void follow();

    std::unique_ptr<AppearanceSource> source_;
    AppearanceSettings settings_;
    std::optional<bool> schemeDark_;
    bool drawnInSoftware_ = false;
};

// Whether an OpenGL renderer's name (GL_RENDERER) is one of the rasterizers
// that draw on the processor: Mesa's llvmpipe, softpipe and swrast, and the
// like.
bool isSoftwareRasterizer(QByteArrayView renderer);

} // namespace brx
