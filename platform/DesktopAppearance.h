#pragma once

// What the desktop says about how the user wants things drawn: a dark colour
// scheme, high contrast, less transparency, less motion. Read from the
// settings portal (org.freedesktop.portal.Settings) and, for what it does not
// answer, from GSettings; followed as the user changes it. A fixed source
// stands in for tests and the view gallery.

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <memory>

namespace brx {

struct AppearanceSettings {
    bool dark = false;
    bool highContrast = false;
    bool reduceTransparency = false;
    bool reduceMotion = false;
    // How much larger than usual the user wants text (1 the usual size).
    double textScaling = 1;
    friend bool operator==(const AppearanceSettings&, const AppearanceSettings&) = default;
};

class AppearanceSource : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
    virtual AppearanceSettings settings() const = 0;

  signals:
    // After each change of settings().
    void changed();
};

// Settings that change only when told to.
class FixedAppearance : public AppearanceSource {
    Q_OBJECT

  public:
    explicit FixedAppearance(AppearanceSettings settings = {}, QObject* parent = nullptr)
        : AppearanceSource(parent), settings_(settings) {}
    AppearanceSettings settings() const override { return settings_; }
    // Announces the change when the settings differ.
    void set(AppearanceSettings settings);

  private:
    AppearanceSettings settings_;
};

// The desktop's settings. At once what GSettings holds (nothing when its
// schemas are not installed); the portal's answers, asked without blocking,
// replace them as they arrive, and its SettingChanged signal and GSettings'
// own change notices keep them current.
//   dark: portal org.freedesktop.appearance color-scheme = 1 (prefer dark),
//         else org.gnome.desktop.interface color-scheme = 'prefer-dark'
//   highContrast: portal org.freedesktop.appearance contrast = 1, or
//         org.gnome.desktop.a11y.interface high-contrast (portal, else GSettings)
//   reduceMotion: portal org.freedesktop.appearance reduced-motion = 1, or
//         org.gnome.desktop.interface enable-animations off (portal, else
//         GSettings)
//   reduceTransparency: no desktop here says it; always off.
//   textScaling: org.gnome.desktop.interface text-scaling-factor (portal,
//         else GSettings); 1 when unset or not a positive number.
class DesktopAppearance : public AppearanceSource {
    Q_OBJECT

  public:
    // `bus` is where the portal is asked (the session bus by default).
    explicit DesktopAppearance(QObject* parent = nullptr);
    DesktopAppearance(const QDBusConnection& bus, QObject* parent = nullptr);
    ~DesktopAppearance() override;

    AppearanceSettings settings() const override;

  private slots:
    void portalSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

  private:
    void ask(const QString& nameSpace, const QString& key, bool fallBackToRead);
    void take(const QString& nameSpace, const QString& key, const QVariant& value);
    void refresh();

    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace brx
