#pragma once

// The shared look beyond the palette: the hairline, washes and fills of
// controls, secondary text, the card surface of filled buttons, the text
// sizes, and the motion of presses and changes (a short ease while the
// desktop asks for reduced motion). Colours follow the run's Appearance;
// QML reads them as the singleton Theme.
//   border.color: Theme.hairline

#include "ui/Paper.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace brx {

// Text size steps; each has a base size in points at the desktop's usual
// text size (the `large` category below).
enum class GlassType : std::uint8_t {
    label, caption, footnote, row, body, callout, fill, message, lead,
    headline, stat, subtitle, title, itemTitle, pageTitle, display, hero,
};
// Size steps of small symbol glyphs drawn beside text.
enum class GlassGlyph : std::uint8_t { dot, pip, chevron, symbol };

// How large the user wants text, from the smallest to the largest step;
// every step above xxLarge scales as xxxLarge.
enum class TypeSize : std::uint8_t { xSmall, small, medium, large, xLarge, xxLarge, xxxLarge };

// The desktop's text scaling factor (1.0 the usual size) as a category:
// 1.1 and up xLarge, 1.25 and up xxLarge, 1.5 and up xxxLarge; below 1,
// 16/17, 15/17 and 14/17 and under step down to medium, small and xSmall.
TypeSize typeSizeForScaling(double textScaling);

double baseSize(GlassType type);
double baseSize(GlassGlyph glyph);
// The size in points at `typeSize`: base × factor, rounded to half a point
// (halves away from zero); text never below 11, glyphs without a floor.
double glassSize(GlassType type, TypeSize typeSize);
double glassSize(GlassGlyph glyph, TypeSize typeSize);

// The fixed fonts, which do not follow the text size.
enum class ThemeFont : std::uint8_t {
    caption, body, bodyStrong, labelStrong, tinyStrong, tinyMedium,
    roundedTitle, roundedNumber, serifDisplay, serifBody,
};
enum class FontDesign : std::uint8_t { standard, rounded, serif };
struct FontLook {
    double size = 13; // points
    int weight = 400; // QFont::Weight
    FontDesign design = FontDesign::standard;
    bool monospacedDigits = false;
    friend bool operator==(const FontLook&, const FontLook&) = default;
};
FontLook themeFont(ThemeFont font);
// The font of a glass text step at `typeSize`: its scaled size, with the
// weight and the design when given (the usual weight and face otherwise).
FontLook glassFont(GlassType type, TypeSize typeSize, std::optional<int> weight = std::nullopt,
                   std::optional<FontDesign> design = std::nullopt);
// The font value of a look, its size in points (`pointScale` points a pixel
// when the sizes are pixels of a 96-dpi screen).
QFont toQFont(const FontLook& look, double pointScale = 1);

enum class ThemeColor : std::uint8_t {
    cardFill,     // card surfaces
    raisedFill,   // surfaces raised above cards
    solidFill,    // opaque surfaces
    windowPaper,  // the paper behind a window's content
    hairline,     // borders of key hints and unselected choice rows
    hoverWash,    // the resting fill of choice rows
    subtleFill,   // the hover fill of quiet and icon buttons
    inkSecondary, // secondary text
    primary,      // text at full strength (the desktop's label colour)
    secondary,    // quieter text
    tertiary,     // placeholder text
    cardSurface,  // the label of filled buttons
};

Paper::RGBA themeColor(ThemeColor color, const Paper::Look& look);

// What the run's appearance asks of the palette (dark, contrast,
// transparency), for views that resolve colours themselves.
Paper::Look appearanceLook();
// The text size category the run's appearance asks for.
TypeSize appearanceTypeSize();

// The motion of a change: how long, and whether an ease in and out (under
// reduced motion) or the spring's quick start and soft end.
struct Motion {
    int milliseconds = 0;
    QEasingCurve::Type easing = QEasingCurve::OutCubic;
    friend bool operator==(const Motion&, const Motion&) = default;
};
// The app's common short animation: an ease in and out of 0.15 s; every
// animation falls back to it under reduced motion, never to none.
Motion quickEaseAnimation();
// The shared springs, as durations and curves: settle (response 0.7 s,
// damping 0.72) overshoots a little, slow (response 1.6 s, damping 1) comes
// to rest without.
enum class ThemeAnimation : std::uint8_t { quickEase, settleSpring, slowSpring };
Motion themeAnimation(ThemeAnimation animation, bool reduceMotion);

// Presses and hovers: a spring of 0.2 s, or the 0.15 s ease.
Motion pressAnimation(bool reduceMotion);
// Window and content changes (folding, showing): a spring of 0.3 s, or the
// 0.15 s ease.
Motion changeAnimation(bool reduceMotion);

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor cardFill READ cardFill NOTIFY changed)
    Q_PROPERTY(QColor raisedFill READ raisedFill NOTIFY changed)
    Q_PROPERTY(QColor solidFill READ solidFill NOTIFY changed)
    Q_PROPERTY(QColor windowPaper READ windowPaper NOTIFY changed)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY changed)
    Q_PROPERTY(QColor hoverWash READ hoverWash NOTIFY changed)
    Q_PROPERTY(QColor subtleFill READ subtleFill NOTIFY changed)
    Q_PROPERTY(QColor inkSecondary READ inkSecondary NOTIFY changed)
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor secondary READ secondary NOTIFY changed)
    Q_PROPERTY(QColor tertiary READ tertiary NOTIFY changed)
    Q_PROPERTY(QColor cardSurface READ cardSurface NOTIFY changed)
    // Text sizes in pixels: caption 11.5, body 13, tiny 10.5 (chips).
    Q_PROPERTY(double captionSize READ captionSize CONSTANT)
    Q_PROPERTY(double bodySize READ bodySize CONSTANT)
    Q_PROPERTY(double tinySize READ tinySize CONSTANT)
    // Sizes here are pixels of a 96-dpi screen; fonts take points, so that
    // the desktop's text scaling applies: points = pixels × pointScale.
    Q_PROPERTY(double pointScale READ pointScale CONSTANT)
    // Body text with 1.5 pixels between lines, as a share of the line.
    Q_PROPERTY(double quoteLineHeight READ quoteLineHeight CONSTANT)
    // How long the pointer rests on a control before its tooltip shows, in
    // milliseconds: the same for every tooltip of the app.
    Q_PROPERTY(int toolTipDelay READ toolTipDelay CONSTANT)
    Q_PROPERTY(int pressDuration READ pressDuration NOTIFY changed)
    Q_PROPERTY(int pressEasing READ pressEasing NOTIFY changed)
    Q_PROPERTY(int changeDuration READ changeDuration NOTIFY changed)
    Q_PROPERTY(int changeEasing READ changeEasing NOTIFY changed)
    // The slow spring's (a view's whole state turning), or the quick ease.
    Q_PROPERTY(int slowDuration READ slowDuration NOTIFY changed)
    Q_PROPERTY(int slowEasing READ slowEasing NOTIFY changed)
    // The run's text size category (TypeSize's order), from the desktop's
    // text scaling.
    Q_PROPERTY(int typeSize READ typeSize NOTIFY changed)

  public:
    // The styles by name, for QML: a view names the step it draws in, so that
    // a number can never stand for a style (or a point size pass for one):
    //   font: Theme.glassFont(Theme.Title, Font.DemiBold, -1, Theme.typeSize)
    // Each mirrors the C++ enumeration above it takes its values from.
    enum TextStyle {
        Label = int(GlassType::label), Caption = int(GlassType::caption), Footnote = int(GlassType::footnote),
        Row = int(GlassType::row), Body = int(GlassType::body), Callout = int(GlassType::callout),
        Fill = int(GlassType::fill), Message = int(GlassType::message), Lead = int(GlassType::lead),
        Headline = int(GlassType::headline), Stat = int(GlassType::stat), Subtitle = int(GlassType::subtitle),
        Title = int(GlassType::title), ItemTitle = int(GlassType::itemTitle), PageTitle = int(GlassType::pageTitle),
        Display = int(GlassType::display), Hero = int(GlassType::hero),
    };
    Q_ENUM(TextStyle)
    enum GlyphStyle {
        Dot = int(GlassGlyph::dot), Pip = int(GlassGlyph::pip), Chevron = int(GlassGlyph::chevron),
        Symbol = int(GlassGlyph::symbol),
    };
    Q_ENUM(GlyphStyle)
    enum FixedFont {
        CaptionFont = int(ThemeFont::caption), BodyFont = int(ThemeFont::body),
        BodyStrongFont = int(ThemeFont::bodyStrong), LabelStrongFont = int(ThemeFont::labelStrong),
        TinyStrongFont = int(ThemeFont::tinyStrong), TinyMediumFont = int(ThemeFont::tinyMedium),
        RoundedTitleFont = int(ThemeFont::roundedTitle), RoundedNumberFont = int(ThemeFont::roundedNumber),
        SerifDisplayFont = int(ThemeFont::serifDisplay), SerifBodyFont = int(ThemeFont::serifBody),
    };
    Q_ENUM(FixedFont)
    enum Design {
        Standard = int(FontDesign::standard), Rounded = int(FontDesign::rounded), Serif = int(FontDesign::serif),
    };
    Q_ENUM(Design)
    enum Animation {
        QuickEase = int(ThemeAnimation::quickEase), SettleSpring = int(ThemeAnimation::settleSpring),
        SlowSpring = int(ThemeAnimation::slowSpring),
    };
    Q_ENUM(Animation)

    explicit Theme(QObject* parent = nullptr);
    static Theme* create(QQmlEngine*, QJSEngine*);

    Paper::Look look() const;
    QColor color(ThemeColor color) const;

    QColor cardFill() const { return color(ThemeColor::cardFill); }
    QColor raisedFill() const { return color(ThemeColor::raisedFill); }
    QColor solidFill() const { return color(ThemeColor::solidFill); }
    QColor windowPaper() const { return color(ThemeColor::windowPaper); }
    QColor hairline() const { return color(ThemeColor::hairline); }
    QColor hoverWash() const { return color(ThemeColor::hoverWash); }
    QColor subtleFill() const { return color(ThemeColor::subtleFill); }
    QColor inkSecondary() const { return color(ThemeColor::inkSecondary); }
    QColor primary() const { return color(ThemeColor::primary); }
    QColor secondary() const { return color(ThemeColor::secondary); }
    QColor tertiary() const { return color(ThemeColor::tertiary); }
    QColor cardSurface() const { return color(ThemeColor::cardSurface); }
    double captionSize() const { return 11.5; }
    double bodySize() const { return 13; }
    double tinySize() const { return 10.5; }
    double pointScale() const { return 0.75; }
    double quoteLineHeight() const { return 1 + 1.5 / bodySize(); }
    static constexpr int kToolTipDelay = 100;
    int toolTipDelay() const { return kToolTipDelay; }
    int pressDuration() const;
    int pressEasing() const;
    int changeDuration() const;
    int changeEasing() const;
    int slowDuration() const;
    int slowEasing() const;

    int typeSize() const;
    // Text and glyph sizes in points at a text size category (the run's when
    // left out), for font.pointSize; passing Theme.typeSize makes the
    // binding follow the desktop's changes:
    //   font.pointSize: Theme.textSize(Theme.Body, Theme.typeSize) * Theme.pointScale
    // The styles arrive as ints (QML hands enumerations over as numbers); a
    // model's style property holds one of the enumerations above, as an int.
    Q_INVOKABLE double textSize(int textStyle, int typeSize = -1) const;
    Q_INVOKABLE double glyphSize(int glyphStyle, int typeSize = -1) const;
    // A fixed font (a FixedFont) as a font value, sized for the view's pixels
    // as glassFont's are.
    Q_INVOKABLE QFont font(int fixedFont) const;
    // The font of a glass text step at a text size category (the run's when
    // left out), with a QFont weight and a Design when given (-1 for the
    // defaults), sized for the view's pixels:
    //   font: Theme.glassFont(Theme.Headline, Font.DemiBold, -1, Theme.typeSize)
    Q_INVOKABLE QFont glassFont(int textStyle, int weight = -1, int design = -1, int typeSize = -1) const;
    // Duration and QEasing type of a shared animation (an Animation) under
    // the run's reduce-motion setting.
    Q_INVOKABLE int animationDuration(int themeAnimation) const;
    Q_INVOKABLE int animationEasing(int themeAnimation) const;

  signals:
    void changed();
};

} // namespace brx
