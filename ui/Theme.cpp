/*
 * Turns the desktop's appearance settings into colours, font sizes and motions. The lookups in the
 * first half work from their arguments alone: a size goes from a step's base through the text size
 * category to a rounded value, a colour from its name and a look. The Theme methods below feed
 * them from the shared Appearance, read again at each call with no copy kept, so a getter
 * evaluated after the changed signal gives the new value. Ints from QML are brought into range
 * there before they become enumerators, because the size tables are indexed by enumerator.
 */
#include "ui/Theme.h"

#include "ui/Appearance.h"
#include "ui/PaperColors.h"

#include <QJSEngine>
#include <algorithm>
#include <array>
#include <cmath>
#include <QPointer>

namespace brx {

namespace {

// Components and alpha run from 0 to 1. A low alpha tints whatever surface lies beneath, so one
// value serves several backgrounds.
Paper::RGBA black(double alpha) { return {0, 0, 0, alpha}; }
Paper::RGBA white(double alpha) { return {1, 1, 1, alpha}; }

// Light, dark, and the two high-contrast values where a colour has them.
Paper::RGBA pick(const Paper::Look& look, Paper::RGBA light, Paper::RGBA dark) {
    return look.dark ? dark : light;
}
Paper::RGBA pick(const Paper::Look& look, Paper::RGBA light, Paper::RGBA dark, Paper::RGBA contrastLight,
                 Paper::RGBA contrastDark) {
    // Contrast is decided before light or dark. Colours that use the three-value form above
    // therefore look the same with high contrast on or off.
    if (look.highContrast)
        return look.dark ? contrastDark : contrastLight;
    return pick(look, light, dark);
}

} // namespace

TypeSize typeSizeForScaling(double textScaling) {
    // The largest threshold comes first and the first match wins, so the order matters: 1.3 fails
    // 1.5 and gives xxLarge, 0.95 lies above 16/17 (about 0.941) and gives medium, 0.85 passes
    // none and gives xSmall.
    if (textScaling >= 1.5) return TypeSize::xxxLarge;
    if (textScaling >= 1.25) return TypeSize::xxLarge;
    if (textScaling >= 1.1) return TypeSize::xLarge;
    if (textScaling >= 1.0) return TypeSize::large;
    if (textScaling >= 16.0 / 17) return TypeSize::medium;
    if (textScaling >= 15.0 / 17) return TypeSize::small;
    return TypeSize::xSmall;
}

double baseSize(GlassType type) {
    // Indexed by enumerator, so the entries must stay in GlassType's order and match it in number:
    // body is the fifth, 13. With at(), a value past the end throws instead of reading beyond the
    // table.
    static constexpr std::array sizes{11.0, 11.5, 12.0, 12.5, 13.0, 13.5, 14.0, 14.5, 15.0,
                                      17.0, 18.0, 19.0, 22.0, 24.0, 25.0, 26.0, 32.0};
    return sizes.at(std::size_t(type));
}

double baseSize(GlassGlyph glyph) {
    static constexpr std::array sizes{6.0, 7.0, 9.0, 10.0};
    return sizes.at(std::size_t(glyph));
}

namespace {

// Doubling before the rounding and halving after it gives steps of half a point. Body at xxxLarge:
// 13 × 23/17 is about 17.59, doubled 35.18, rounded 35, so 17.5.
double scaled(double base, TypeSize typeSize) {
    // Numerators over 17, one for each TypeSize in its order. Large is 17/17 and leaves the base
    // size unchanged; the desktop's own factor only selects the category, so a scaling of 1.5
    // enlarges text by 23/17, about 1.35.
    static constexpr std::array sevenths{14.0, 15.0, 16.0, 17.0, 19.0, 21.0, 23.0};
    const double factor = sevenths.at(std::size_t(typeSize)) / 17;
    return std::round(base * factor * 2) / 2; // std::round takes halves away from zero
}

} // namespace

// The floor applies after rounding: body at xSmall comes to 10.5 and is raised to 11. As a result,
// the smallest text steps can share one size in the small categories.
double glassSize(GlassType type, TypeSize typeSize) { return std::max(11.0, scaled(baseSize(type), typeSize)); }
double glassSize(GlassGlyph glyph, TypeSize typeSize) { return scaled(baseSize(glyph), typeSize); }

FontLook glassFont(GlassType type, TypeSize typeSize, std::optional<int> weight, std::optional<FontDesign> design) {
    // Only the size is set here; weight and design keep FontLook's defaults unless the caller gave
    // them.
    FontLook look{.size = glassSize(type, typeSize)};
    if (weight)
        look.weight = *weight;
    if (design)
        look.design = *design;
    return look;
}

QFont toQFont(const FontLook& look, double pointScale) {
    QFont f;
    f.setPointSizeF(look.size * pointScale);
    f.setWeight(QFont::Weight(look.weight));
    // The desktop has no rounded face of its font: rounded keeps the usual
    // one. Digits of the usual face are of one width already.
    if (look.design == FontDesign::serif) {
        // "serif" is a generic family name; the style hint steers Qt's font matching towards a
        // serif face if that name finds none.
        f.setFamily(QStringLiteral("serif"));
        f.setStyleHint(QFont::Serif);
    }
    return f;
}

FontLook themeFont(ThemeFont font) {
    switch (font) {
    case ThemeFont::caption: return {.size = 11.5};
    case ThemeFont::body: return {.size = 13};
    case ThemeFont::bodyStrong: return {.size = 13.5, .weight = QFont::DemiBold};
    case ThemeFont::labelStrong: return {.size = 12.5, .weight = QFont::DemiBold};
    case ThemeFont::tinyStrong: return {.size = 10.5, .weight = QFont::DemiBold};
    case ThemeFont::tinyMedium: return {.size = 10.5, .weight = QFont::Medium};
    case ThemeFont::roundedTitle: return {.size = 19, .weight = QFont::DemiBold, .design = FontDesign::rounded};
    case ThemeFont::roundedNumber:
        return {.size = 22, .weight = QFont::DemiBold, .design = FontDesign::rounded, .monospacedDigits = true};
    case ThemeFont::serifDisplay: return {.size = 27, .weight = QFont::DemiBold, .design = FontDesign::serif};
    case ThemeFont::serifBody: return {.size = 13.5, .design = FontDesign::serif};
    }
    // Reached only by a value that names no enumerator; it yields FontLook's defaults, 13 at
    // weight 400.
    return {};
}

Paper::RGBA themeColor(ThemeColor color, const Paper::Look& look) {
    switch (color) {
    case ThemeColor::cardFill: return pick(look, white(0.78), white(0.065));
    case ThemeColor::raisedFill: return pick(look, white(0.82), white(0.05));
    case ThemeColor::solidFill: return pick(look, white(1.0), white(0.10));
    // Dark: the desktop's usual dark window background (GTK's Adwaita).
    case ThemeColor::windowPaper: return pick(look, {0.953, 0.953, 0.941, 1}, {0.141, 0.141, 0.141, 1});
    // High contrast strengthens the line by opacity alone: from 0.08 to 0.32 on light, from 0.10
    // to 0.36 on dark.
    case ThemeColor::hairline: return pick(look, black(0.08), white(0.10), black(0.32), white(0.36));
    case ThemeColor::hoverWash: return pick(look, black(0.035), white(0.05));
    case ThemeColor::subtleFill: return pick(look, black(0.05), white(0.07));
    // Quieter text still reads 4.5:1 on every surface it is laid on, the
    // greyest of them included (light: ~#e5e5e2, dark: ~#403f3d).
    case ThemeColor::inkSecondary: return pick(look, black(0.6), white(0.68), black(0.78), white(0.8));
    case ThemeColor::primary: return pick(look, black(0.85), white(0.85), black(1), white(1));
    case ThemeColor::secondary: return pick(look, black(0.6), white(0.68), black(0.78), white(0.8));
    case ThemeColor::tertiary: return pick(look, black(0.56), white(0.62), black(0.72), white(0.74));
    case ThemeColor::cardSurface: return pick(look, white(1), {0.04, 0.10, 0.14, 1});
    }
    return {};
}

Motion quickEaseAnimation() { return {150, QEasingCurve::InOutQuad}; }

Motion themeAnimation(ThemeAnimation animation, bool reduceMotion) {
    // Tested ahead of the switch, so each animation, the 1600 ms one included, becomes the 150 ms
    // ease under reduced motion.
    if (reduceMotion)
        return quickEaseAnimation();
    switch (animation) {
    case ThemeAnimation::quickEase: return quickEaseAnimation();
    case ThemeAnimation::settleSpring: return {700, QEasingCurve::OutBack};
    case ThemeAnimation::slowSpring: return {1600, QEasingCurve::OutCubic};
    }
    return quickEaseAnimation();
}

Motion pressAnimation(bool reduceMotion) {
    return reduceMotion ? Motion{150, QEasingCurve::InOutQuad} : Motion{200, QEasingCurve::OutCubic};
}

Motion changeAnimation(bool reduceMotion) {
    return reduceMotion ? Motion{150, QEasingCurve::InOutQuad} : Motion{300, QEasingCurve::OutCubic};
}

Theme::Theme(QObject* parent) : QObject(parent) {
    // One signal forwarded to another: any change of the appearance makes QML read again every
    // property that names changed as its NOTIFY.
    connect(&Appearance::shared(), &Appearance::changed, this, &Theme::changed);
}

Theme* Theme::create(QQmlEngine*, QJSEngine*) {
    // One instance serves every QML engine that asks. It is a child of the shared Appearance and
    // dies with it; the QPointer then turns null, so a later call builds a new one instead of
    // returning a dangling pointer.
    static QPointer<Theme> shared;
    if (!shared)
        shared = new Theme(&Appearance::shared());
    // Without this an engine could take the object as its own and delete it while others still use
    // it.
    QJSEngine::setObjectOwnership(shared, QJSEngine::CppOwnership);
    return shared;
}

Paper::Look Theme::look() const { return appearanceLook(); }

Paper::Look appearanceLook() {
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
int Theme::slowDuration() const {
    return themeAnimation(ThemeAnimation::slowSpring, Appearance::shared().reduceMotion()).milliseconds;
}
int Theme::slowEasing() const {
    return int(themeAnimation(ThemeAnimation::slowSpring, Appearance::shared().reduceMotion()).easing);
}

TypeSize appearanceTypeSize() { return typeSizeForScaling(Appearance::shared().settings().textScaling); }

int Theme::typeSize() const { return int(appearanceTypeSize()); }

namespace {
TypeSize typeSizeOrRun(int typeSize) {
    // The default of -1, like any other value outside the enumeration, means the run's own
    // category; 3 gives large whatever the desktop asks for.
    if (typeSize < 0 || typeSize > int(TypeSize::xxxLarge))
        return appearanceTypeSize();
    return TypeSize(typeSize);
}
} // namespace

double Theme::textSize(int textStyle, int typeSize) const {
    // An unknown style falls back to body, which keeps the table lookup from throwing. The upper
    // bound names the last enumerator, so a style added after hero has to move it here and in
    // glassFont.
    const auto type = textStyle < 0 || textStyle > int(GlassType::hero) ? GlassType::body : GlassType(textStyle);
    return glassSize(type, typeSizeOrRun(typeSize));
}

double Theme::glyphSize(int glyphStyle, int typeSize) const {
    const auto glyph = glyphStyle < 0 || glyphStyle > int(GlassGlyph::symbol) ? GlassGlyph::symbol : GlassGlyph(glyphStyle);
    return glassSize(glyph, typeSizeOrRun(typeSize));
}

QFont Theme::font(int fixedFont) const {
    const FontLook look = brx::themeFont(fixedFont < 0 || fixedFont > int(ThemeFont::serifBody) ? ThemeFont::body
                                                                                                    : ThemeFont(fixedFont));
    // The pixel-to-point factor is already applied in the returned font, unlike the plain numbers
    // of textSize and glyphSize: a body font of 13 comes out at 9.75 points.
    return toQFont(look, pointScale());
}

QFont Theme::glassFont(int textStyle, int weight, int design, int typeSize) const {
    const auto type = textStyle < 0 || textStyle > int(GlassType::hero) ? GlassType::body : GlassType(textStyle);
    // Weights outside Thin to Black (100 to 900), the default -1 among them, become "not given",
    // and the font keeps weight 400.
    const std::optional<int> w = weight >= QFont::Thin && weight <= QFont::Black ? std::optional<int>(weight)
                                                                                  : std::nullopt;
    const std::optional<FontDesign> d = design >= 0 && design <= int(FontDesign::serif)
                                            ? std::optional<FontDesign>(FontDesign(design))
                                            : std::nullopt;
    // The brx:: prefix is needed: inside the class the plain name finds this method, not the free
    // function.
    return toQFont(brx::glassFont(type, typeSizeOrRun(typeSize), w, d), pointScale());
}

namespace {
Motion runAnimation(int animation) {
    // An unknown number plays as the quick ease. Duration and easing both come through here, so
    // the two values QML reads separately belong to the same motion.
    const auto which = animation < 0 || animation > int(ThemeAnimation::slowSpring) ? ThemeAnimation::quickEase
                                                                                      : ThemeAnimation(animation);
    return themeAnimation(which, Appearance::shared().reduceMotion());
}
} // namespace

int Theme::animationDuration(int animation) const { return runAnimation(animation).milliseconds; }
int Theme::animationEasing(int animation) const { return int(runAnimation(animation).easing); }

} // namespace brx
