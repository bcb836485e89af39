#pragma once

// How the views draw, as the desktop asks: dark, high contrast, reduced
// transparency and reduced motion. One object for the run, fed by a source
// (the desktop's settings unless another is set: tests and the view
// gallery set a FixedAppearance). QML reads it as the singleton Appearance.

#include "platform/DesktopAppearance.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QQmlEngine;
class QJSEngine;

namespace brx {

class Appearance : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY changed)
    Q_PROPERTY(bool reduceTransparency READ reduceTransparency NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)

  public:
    // The run's one appearance, made on first use (after the application
    // object) with the desktop as its source, and ended with the application.
    static Appearance& shared();
    static Appearance* create(QQmlEngine*, QJSEngine*);

    // Takes `source` in place of the one before; announces a change when the
    // settings differ.
    void setSource(std::unique_ptr<AppearanceSource> source);
    AppearanceSource& source() const { return *source_; }

    const AppearanceSettings& settings() const { return settings_; }
    bool dark() const { return settings_.dark; }
    bool highContrast() const { return settings_.highContrast; }
    bool reduceTransparency() const { return settings_.reduceTransparency; }
    bool reduceMotion() const { return settings_.reduceMotion; }

  signals:
    void changed();

  private:
    explicit Appearance(QObject* parent);
    void follow();

    std::unique_ptr<AppearanceSource> source_;
    AppearanceSettings settings_;
};

} // namespace brx
