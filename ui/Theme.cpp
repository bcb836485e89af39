#include "ui/Theme.h"

#include "ui/Appearance.h"
#include "ui/PaperColors.h"

#include <QJSEngine>
#include <QPointer>

namespace brx {

namespace {

Paper::RGBA black(double alpha) { return {0, 0, 0, alpha}; }
Paper::RGBA white(double alpha) { return {1, 1, 1, alpha}; }

// Light, dark, and the two high-contrast values where a colour has them.
Paper::RGBA pick(const Paper::Look& look, Paper::RGBA light, Paper::RGBA dark) {
    return look.dark ? dark : light;
}
Paper::RGBA pick(const Paper::Look& look, Paper::RGBA light, Paper::RGBA dark, Paper::RGBA contrastLight,
                 Paper::RGBA contrastDark) {
    if (look.highContrast)
        return look.dark ? contrastDark : contrastLight;
    return pick(look, light, dark);
}

} // namespace

Paper::RGBA themeColor(ThemeColor color, const Paper::Look& look) {
    switch (color) {
    case ThemeColor::hairline: return pick(look, black(0.08), white(0.10), black(0.32), white(0.36));
    case ThemeColor::hoverWash: return pick(look, black(0.035), white(0.05));
    case ThemeColor::subtleFill: return pick(look, black(0.05), white(0.07));
    case ThemeColor::inkSecondary: return pick(look, black(0.45), white(0.46), black(0.70), white(0.72));
    case ThemeColor::primary: return pick(look, black(0.85), white(0.85), black(1), white(1));
    case ThemeColor::secondary: return pick(look, black(0.5), white(0.55), black(0.7), white(0.72));
    case ThemeColor::tertiary: return pick(look, black(0.26), white(0.25), black(0.5), white(0.5));
    case ThemeColor::cardSurface: return pick(look, white(1), {0.04, 0.10, 0.14, 1});
    }
    return {};
}

Motion pressAnimation(bool reduceMotion) {
    return reduceMotion ? Motion{150, QEasingCurve::InOutQuad} : Motion{200, QEasingCurve::OutCubic};
}

Motion changeAnimation(bool reduceMotion) {
    return reduceMotion ? Motion{150, QEasingCurve::InOutQuad} : Motion{300, QEasingCurve::OutCubic};
}

Theme::Theme(QObject* parent) : QObject(parent) {
    connect(&Appearance::shared(), &Appearance::changed, this, &Theme::changed);
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    static QPointer<Theme> shared;
    if (!shared)
        shared = new Theme(&Appearance::shared());
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

Paper::Look Theme::look() const {
    const AppearanceSettings& s = Appearance::shared().settings();
    return {.dark = s.dark, .reduceTransparency = s.reduceTransparency, .highContrast = s.highContrast};
}

QColor Theme::color(ThemeColor color) const {
    return toQColor(themeColor(color, look()));
}

int Theme::pressDuration() const { return pressAnimation(Appearance::shared().reduceMotion()).milliseconds; }
int Theme::pressEasing() const { return int(pressAnimation(Appearance::shared().reduceMotion()).easing); }
int Theme::changeDuration() const { return changeAnimation(Appearance::shared().reduceMotion()).milliseconds; }
int Theme::changeEasing() const { return int(changeAnimation(Appearance::shared().reduceMotion()).easing); }

} // namespace brx
