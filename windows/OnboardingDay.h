#pragma once

// The day and midday pages of the first run: when the day starts and ends,
// drawn as the sun's path over an arc, and whether Brenvix checks in once
// around midday. Every choice goes straight into the settings.

#include "windows/OnboardingPageView.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>

class QPainter;

namespace brx::windows {

class OnboardingFlow;

// ---- The arc of the day

// Where a time of day (minutes after midnight) falls on the arc: 5:00 and
// earlier at 0, 22:00 and later at 1, linear between.
double dayFraction(double minutes);
// The point of fraction `t` on the arc drawn in `size`: the upper half of an
// ellipse centred 4 points above the bottom edge, 18 points clear of the
// sides and the top; 0 at the left end, 1 at the right.
QPointF dayArcPoint(double t, QSizeF size);
// The arc from fraction `a` to `b` as 61 points joined by straight lines.
QPainterPath dayArcPath(double a, double b, QSizeF size);

// One of the three suns over the arc.
struct DaySun {
    QString symbol;  // "sunrise.fill", "sun.max.fill" or "sunset.fill"
    double fraction; // where it stands on the arc
    double frame;    // the side of its disc, in points
    double glyph;    // the size of its white symbol, in points
};
// Sunrise at the day's start, the midday sun halfway, sunset at its end.
std::array<DaySun, 3> daySuns(double start, double end);

// A symbol drawn for a glyph size of n points takes a square of this many
// times n points, as a font's symbol would.
inline constexpr double kSunSymbolScale = 1.25;

// Draws a sun symbol ("sunrise.fill", "sunset.fill", "sun.max.fill",
// "sun.max", "sunset") filling `box` in `colour`: the desktop's fonts have
// no glyph for them.
void paintSunSymbol(QPainter& painter, const QRectF& box, const QString& symbol, const QColor& colour);

// The arc of the day: the dashed track, the stretch from `start` to `end`
// (minutes after midnight) shaded from dusk to the sea, the horizon and the
// three suns. Hidden from assistive technologies by its page. The item
// reaches `overhang` points past the arc's frame on every side, so that the
// suns and their glow at the ends are not cut off.
class DayArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double overhang READ overhang CONSTANT)
    Q_PROPERTY(double start READ start WRITE setStart NOTIFY changed)
    Q_PROPERTY(double end READ end WRITE setEnd NOTIFY changed)
    Q_PROPERTY(QColor dusk READ dusk WRITE setDusk NOTIFY changed)
    Q_PROPERTY(QColor sea READ sea WRITE setSea NOTIFY changed)
    Q_PROPERTY(QColor seaglass READ seaglass WRITE setSeaglass NOTIFY changed)
    Q_PROPERTY(QColor track READ track WRITE setTrack NOTIFY changed)
    Q_PROPERTY(QColor horizon READ horizon WRITE setHorizon NOTIFY changed)

  public:
    explicit DayArc(QQuickItem* parent = nullptr);

    static double overhang() { return 24; }

    double start() const { return start_; }
    void setStart(double minutes);
    double end() const { return end_; }
    void setEnd(double minutes);
    QColor dusk() const { return dusk_; }
    void setDusk(const QColor& colour);
    QColor sea() const { return sea_; }
    void setSea(const QColor& colour);
    QColor seaglass() const { return seaglass_; }
    void setSeaglass(const QColor& colour);
    QColor track() const { return track_; }
    void setTrack(const QColor& colour);
    QColor horizon() const { return horizon_; }
    void setHorizon(const QColor& colour);

    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    double start_ = 525;
    double end_ = 990;
    QColor dusk_;
    QColor sea_;
    QColor seaglass_;
    QColor track_;
    QColor horizon_;
};

// A sun symbol drawn in one colour, for the day page's tiles.
class SunSymbol : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

  public:
    explicit SunSymbol(QQuickItem* parent = nullptr);

    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    QColor color() const { return color_; }
    void setColor(const QColor& colour);

    void paint(QPainter* painter) override;

  signals:
    void changed();

  private:
    QString symbol_;
    QColor color_;
};

// ---- The pages

// What the day page shows: its heading, the arc's two times and the two
// time tiles, whose picks it writes into the settings.
class OnboardingDayView : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    // The morning plan and wind-down, in minutes after midnight.
    Q_PROPERTY(int start READ start NOTIFY changed)
    Q_PROPERTY(int end READ end NOTIFY changed)
    // Maps with "key" ("morning", "windDown"), "symbol", "tint" ("dusk",
    // "sea"), "title", "detail", "help", "hour", "minute", "firstHour" and
    // "lastHour".
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // Layout, in points.
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int arcHeight READ arcHeight CONSTANT)
    Q_PROPERTY(int tileSpacing READ tileSpacing CONSTANT)
    Q_PROPERTY(int tilePadding READ tilePadding CONSTANT)
    Q_PROPERTY(int tileRadius READ tileRadius CONSTANT)
    Q_PROPERTY(int symbolFrame READ symbolFrame CONSTANT)
    Q_PROPERTY(double symbolWash READ symbolWash CONSTANT)
    Q_PROPERTY(double symbolScale READ symbolScale CONSTANT)

  public:
    using OnboardingPageView::OnboardingPageView;

    static QString title();
    static QString detail();
    int start() const;
    int end() const;
    QVariantList tiles() const;
    static int spacing() { return 14; }
    static int arcHeight() { return 84; }
    static int tileSpacing() { return 8; }
    static int tilePadding() { return 11; }
    static int tileRadius() { return 14; }
    static int symbolFrame() { return 30; }
    static double symbolWash() { return 0.14; }
    static double symbolScale() { return kSunSymbolScale; }

    // Writes a time picked in the tile `key` ("morning" or "windDown").
    Q_INVOKABLE void pickTime(const QString& key, int hour, int minute);
};

// What the midday page shows: its heading, the two answers as numbered
// tiles and the line that follows the answer shown.
class OnboardingMiddayView : public OnboardingPageView {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail CONSTANT)
    // The answer shown: the one given, else what the classic look implies.
    Q_PROPERTY(bool answer READ answer NOTIFY changed)
    // Maps with "symbol", "title", "detail", "selected" and "number".
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // The line under the tiles: the one of the answer shown, and the lines
    // of either answer (a change of answer fades one into the other).
    Q_PROPERTY(QString reflection READ reflection NOTIFY changed)
    Q_PROPERTY(QString yesReflection READ yesReflection CONSTANT)
    Q_PROPERTY(QString noReflection READ noReflection CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int tileSpacing READ tileSpacing CONSTANT)

  public:
    using OnboardingPageView::OnboardingPageView;

    static QString title();
    static QString detail();
    bool answer() const;
    QVariantList tiles() const;
    QString reflection() const;
    static QString yesReflection();
    static QString noReflection();
    static int spacing() { return 16; }
    static int tileSpacing() { return 8; }

    // The tile numbered 1 (yes) or 2 (no) was chosen, by a click or its
    // digit key: stores the answer, even when it is the one shown.
    Q_INVOKABLE void chooseTile(int number);
};

// Stores the midday answer in the settings (the key middayCheckInChoice).
void chooseMidday(OnboardingFlow& flow, bool checkIn);

} // namespace brx::windows
