/*
 * Resolves palette entries into Qt colours for QML. Role and surface reads take the look afresh
 * from the shared Appearance, resolve the entry for it and convert the result, so no colour is
 * cached here. The avatar colours instead take light or dark from the caller. Relaying the
 * appearance's changed signal is what makes QML bindings read again.
 */
#include "ui/PaperColors.h"

#include "ui/Appearance.h"

#include <QJSEngine>
#include <QPointer>

namespace brx {

QColor toQColor(const Paper::RGBA& c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)); }

PaperColors::PaperColors(QObject* parent) : QObject(parent) {
    connect(&Appearance::shared(), &Appearance::changed, this, &PaperColors::changed);
}

PaperColors* PaperColors::create(QQmlEngine*, QJSEngine*) {
    static QPointer<PaperColors> shared;
    // The shared Appearance is the parent, so the QPointer turns null if it is destroyed, and the
    // next call builds another.
    if (!shared)
        shared = new PaperColors(&Appearance::shared());
    // Keeps the QML engine from deleting it.
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

Paper::Look PaperColors::look() const {
    const AppearanceSettings& s = Appearance::shared().settings();
    return {.dark = s.dark, .reduceTransparency = s.reduceTransparency, .highContrast = s.highContrast};
}

bool PaperColors::dark() const { return look().dark; }
bool PaperColors::highContrast() const { return look().highContrast; }

QColor PaperColors::role(Paper::Role role) const { return toQColor(Paper::resolve(role, look())); }

QColor PaperColors::surface(Paper::Surface surface, bool opaque) const {
    return toQColor(opaque ? Paper::opaqueSurfaceColor(surface, look()) : Paper::surfaceColor(surface, look()));
}

QColor PaperColors::avatarFill(const QString& name, bool dark) const {
    const Paper::AvatarTint& t = Paper::avatarTints[std::size_t(Paper::avatarTintIndex(name))];
    return toQColor(dark ? t.dark.fill : t.light.fill);
}

QColor PaperColors::avatarInk(const QString& name, bool dark) const {
    const Paper::AvatarTint& t = Paper::avatarTints[std::size_t(Paper::avatarTintIndex(name))];
    return toQColor(dark ? t.dark.ink : t.light.ink);
}

} // namespace brx
