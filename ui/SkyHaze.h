#pragma once

// The washes that keep words readable over a sky, and the sky's glow:
//  - the horizon haze rises 76 points from the bottom of a sky band, under
//    words that sit at its bottom (the horizon header, the day column);
//  - the glass sky haze hangs 144 points from the top of the tall glass sky,
//    over its top 108 points;
//  - the sky glow is a soft wash in the colour of the lower sky at the top
//    of a surface, 220 points high.
// Each haze samples the sky where the words sit and takes the smallest wash
// that gives the secondary ink enough contrast (skyVeil, ui/DayLight.h).
// QML: HorizonHaze, GlassSkyHaze and SkyGlow (ui/qml) over a SkyHazes.

#include "ui/DayLight.h"
#include "foundation/Timestamp.h"
#include "ui/Paper.h"
#include "ui/Sky.h"
#include "ui/SkyPhase.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <vector>

namespace brx {

// The colours of evenly spaced stops (top to bottom) at the fractions a,
// a + c, a + 2c, … up to b, each position worked out as a + k·c; b itself
// only when a + k·c equals it exactly. None for a step of 0 or a position
// that is not finite.
std::vector<SkyComponents> sampleSky(const std::vector<Paper::RGBA>& stops, double a, double b, double c);

// A wash: its colour at its opacity; nothing is drawn at opacity 0.
struct SkyWash {
    Paper::RGBA color{0, 0, 0, 0};
    double opacity = 0;
    friend bool operator==(const SkyWash&, const SkyWash&) = default;
};

struct SkyHazeLayout {
    static constexpr double horizonHeight = 76;
    static constexpr double glassHeight = 144;
    static constexpr double glassCovers = 108;
    static constexpr double glowHeight = 220;
    // The horizon haze behind a heading on the sky reaches this far past its
    // words at the sides and below them.
    static constexpr double headingReach = 40;
    static constexpr double headingBelow = 14;
};

// The horizon haze at `now`: eleven samples down the whole sky gradient;
// black under light words (`whiteInk`), else white.
SkyWash horizonHaze(Timestamp now, bool dark, bool whiteInk, bool increaseContrast, const Sky::Place& place,
                    const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The glass sky's haze over its top 108 points of a sky `height` tall:
// none for a height of 0 or less or fewer than two stops of the glass sky.
SkyWash glassSkyHaze(Timestamp now, bool dark, double height, bool increaseContrast, const Sky::Place& place,
                     const QTimeZone& calendar = QTimeZone::systemTimeZone());
// The same over stops already read (the glass sky's 13, top to bottom).
SkyWash glassSkyHaze(const std::vector<Paper::RGBA>& stops, SkyPhase phase, bool dark, double height,
                     bool increaseContrast);
// The still sea's sky: the lowest sky stop washed by the horizon haze's
// opacity, toward black at dusk, at night and in the dark scheme, else
// toward white.
Paper::RGBA stillWaterSky(Timestamp now, bool dark, bool increaseContrast, const Sky::Place& place,
                          const QTimeZone& calendar = QTimeZone::systemTimeZone());

// The sky glow's colour: the last and the second sky colour mixed half and
// half in OKLab (clear when either is missing), and its stops' opacities.
Paper::RGBA skyGlowColor(const std::vector<Paper::RGBA>& skyColours);
struct SkyGlowStop {
    double opacity;
    double position;
};
std::array<SkyGlowStop, 3> skyGlowStops(bool dark);

// The three layers for QML at a moment, in the run's appearance (the view
// sets `dark` and `increaseContrast`); the place is the user's. Made from
// QML, it works them out once its first inputs are all given, not once for
// each of them.
class SkyHazes : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool increaseContrast READ increaseContrast WRITE setIncreaseContrast NOTIFY changed)
    // The words over the horizon haze are light.
    Q_PROPERTY(bool whiteInk READ whiteInk WRITE setWhiteInk NOTIFY changed)
    // The height of the glass sky under the glass haze.
    Q_PROPERTY(double skyHeight READ skyHeight WRITE setSkyHeight NOTIFY changed)
    // Each wash's colour at its opacity; clear when nothing is drawn.
    Q_PROPERTY(QColor horizon READ horizon NOTIFY changed)
    Q_PROPERTY(bool horizonShown READ horizonShown NOTIFY changed)
    Q_PROPERTY(QColor glass READ glass NOTIFY changed)
    Q_PROPERTY(bool glassShown READ glassShown NOTIFY changed)
    Q_PROPERTY(QColor glowTop READ glowTop NOTIFY changed)
    Q_PROPERTY(QColor glowMiddle READ glowMiddle NOTIFY changed)
    Q_PROPERTY(double glowMiddleAt READ glowMiddleAt CONSTANT)
    Q_PROPERTY(double horizonHeight READ horizonHeight CONSTANT)
    Q_PROPERTY(double glassHeight READ glassHeight CONSTANT)
    Q_PROPERTY(double glowHeight READ glowHeight CONSTANT)
    Q_PROPERTY(double headingReach READ headingReach CONSTANT)
    Q_PROPERTY(double headingBelow READ headingBelow CONSTANT)

  public:
    explicit SkyHazes(QObject* parent = nullptr);

    QDateTime now() const { return now_; }
    void setNow(const QDateTime& now);
    bool dark() const { return dark_; }
    void setDark(bool on);
    bool increaseContrast() const { return increaseContrast_; }
    void setIncreaseContrast(bool on);
    bool whiteInk() const { return whiteInk_; }
    void setWhiteInk(bool on);
    double skyHeight() const { return skyHeight_; }
    void setSkyHeight(double height);

    QColor horizon() const;
    bool horizonShown() const { return horizon_.opacity > 0; }
    QColor glass() const;
    bool glassShown() const { return glass_.opacity > 0; }
    QColor glowTop() const;
    QColor glowMiddle() const;
    static double glowMiddleAt() { return 0.45; }
    static double horizonHeight() { return SkyHazeLayout::horizonHeight; }
    static double glassHeight() { return SkyHazeLayout::glassHeight; }
    static double glowHeight() { return SkyHazeLayout::glowHeight; }
    static double headingReach() { return SkyHazeLayout::headingReach; }
    static double headingBelow() { return SkyHazeLayout::headingBelow; }

    void classBegin() override { making_ = true; }
    void componentComplete() override;

  signals:
    void changed();

  private:
    void refresh();
    QDateTime now_;
    // Between classBegin and componentComplete: the inputs are being given.
    bool making_ = false;
    bool dark_ = false;
    bool increaseContrast_ = false;
    bool whiteInk_ = false;
    double skyHeight_ = 0;
    SkyWash horizon_;
    SkyWash glass_;
    Paper::RGBA glow_{0, 0, 0, 0};
};

} // namespace brx
