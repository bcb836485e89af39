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
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace brx {

enum class ThemeColor : std::uint8_t {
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

// The motion of a change: how long, and whether an ease in and out (under
// reduced motion) or the spring's quick start and soft end.
struct Motion {
    int milliseconds = 0;
    QEasingCurve::Type easing = QEasingCurve::OutCubic;
    friend bool operator==(const Motion&, const Motion&) = default;
};
// Presses and hovers: a spring of 0.2 s, or the 0.15 s ease.
Motion pressAnimation(bool reduceMotion);
// Window and content changes (folding, showing): a spring of 0.3 s, or the
// 0.15 s ease.
Motion changeAnimation(bool reduceMotion);

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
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
    Q_PROPERTY(int pressDuration READ pressDuration NOTIFY changed)
    Q_PROPERTY(int pressEasing READ pressEasing NOTIFY changed)
    Q_PROPERTY(int changeDuration READ changeDuration NOTIFY changed)
    Q_PROPERTY(int changeEasing READ changeEasing NOTIFY changed)

  public:
    explicit Theme(QObject* parent = nullptr);
    static Theme* create(QQmlEngine*, QJSEngine*);

    Paper::Look look() const;
    QColor color(ThemeColor color) const;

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
    int pressDuration() const;
    int pressEasing() const;
    int changeDuration() const;
    int changeEasing() const;

  signals:
    void changed();
};

} // namespace brx
