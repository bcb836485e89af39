#pragma once

// The sea behind the glass look, and the sun and moon over it. The sea
// rises with a height from 0 to 1 (the open cards' share of the day) and
// moves in three wave layers on a clock of its own that stands still while
// the sea rests, so waves take up again from the very phase where they
// stopped. The sun walks an arc over the water by day and the moon by
// night; where either stands, a path of light lies on the water.
//   GlassSea { vesk: 0.6; moving: lively.lively && inUse; horizon: ...
//              night: false; lightAt: 0.4 }
//   SkyLightModel { now: ...; width: W; height: H; band: 108; horizon: y }

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "ui/DayPhase.h"
#include "ui/Paper.h"
#include "ui/ShownPaintedItem.h"
#include "ui/Sky.h"

#include <QColor>
#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace brx {

// The sea's clock: the time it has rested so far and, while it rests, since
// when. Its reading stands still during a rest and goes on without a jump
// afterwards. A new clock rests from the moment it is made.
struct RestingClock {
    double rested = 0;
    std::optional<Timestamp> restingSince;

    static RestingClock startingAt(Timestamp t) { return {0, t}; }
    // Seconds since the reference date, less the time rested.
    double reading(Timestamp t) const { return (restingSince ? *restingSince : t).seconds - rested; }
    void rest(Timestamp t);
    void resume(Timestamp t);
    friend bool operator==(const RestingClock&, const RestingClock&) = default;
};

// How far down the scene the water starts for a height v: 0.86 at 0 or
// less, 0.42 at 1 and above.
double waterlineFraction(double v);

// A change of height under way: the height it eases from and the sea time
// the easing began.
struct SeaEasing {
    double from = 0;
    double since = 0;
    friend bool operator==(const SeaEasing&, const SeaEasing&) = default;
};

// The height shown at sea time `time`: the target itself when the sea may
// not move or nothing eases, else a smoothstep from `from` over 2.4 s.
double easedVesk(double vesk, bool moving, double time, const std::optional<SeaEasing>& easing);
// The easing after the target changes from `old` to a new value at `time`:
// while moving, from the height shown until now; else none (a jump).
std::optional<SeaEasing> easingAfterChange(double old, bool moving, double time,
                                           const std::optional<SeaEasing>& easing);

// What one frame of the sea draws.
struct SeaFrame {
    double shownVesk = 0;
    double time = 0;
    Paper::RGBA horizon = horizonFallback();
    bool night = false;
    std::optional<double> lightAt; // 0 to 1 along the light's arc
    // The sky's colour at the horizon when there are no sky colours.
    static constexpr Paper::RGBA horizonFallback() { return Paper::RGBA::bytes(79, 116, 176); }
};

// The colour and outline of wave layer `layer` (0 back, 2 front).
struct SeaLayer {
    Paper::RGBA color;
    std::vector<QPointF> outline; // closed along the bottom corners
};
std::array<SeaLayer, 3> seaLayers(QSizeF size, const SeaFrame& frame);
// The strips of light on the water, each with its white's opacity.
struct LightStrip {
    QRectF rect;
    double opacity = 0;
};
std::vector<LightStrip> lightStrips(QSizeF size, const SeaFrame& frame);
void paintGlassSea(QPainter& painter, QSizeF size, const SeaFrame& frame);

// Where the sun or moon stands along its arc at `t` for the light on the
// water: the moon's arc at night (none while it is down); by day the share
// of the time from sunrise to sunset, 0 to 1, or 0.5 where the sun does not
// rise and set that day.
std::optional<double> lightFraction(Timestamp t, const Sky::Place& place,
                                    const QTimeZone& calendar = QTimeZone::systemTimeZone());

// The sun and moon over the sea: the arc they walk, which of them shows and
// where.
struct SkyLightPlacing {
    bool sun = false;  // by day
    bool moon = false; // at night, while the moon is up
    QPointF at;        // the body's centre, from the scene's top-left corner
    double phase = 0;  // the moon's
    double sunRatio = 0; // the day's share gone, −0.08 to 1.08
};
// `band` is the height of the sky band the light walks in; none over the
// beach. The sun is left out where its share of the day is not a number.
SkyLightPlacing placeSkyLight(Timestamp now, QSizeF size, std::optional<double> band, const Sky::Place& place,
                              const QTimeZone& calendar = QTimeZone::systemTimeZone());

// How far down from the top of a sea `height` high its frames draw while
// its shown height goes no higher than `vesk` (the highest wave's crest and
// its soft edge).
double glassSeaDrawnTop(double height, double vesk);

class GlassSeaPicture;

// The sea, drawn on its own clock while it may move (at most 15 frames a
// second; none while it rests), hidden from accessibility. Its frames are
// painted in a picture that starts where the water does.
class GlassSea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double vesk READ vesk WRITE setVesk NOTIFY changed)
    Q_PROPERTY(bool moving READ moving WRITE setMoving NOTIFY changed)
    Q_PROPERTY(QColor horizon READ horizon WRITE setHorizon NOTIFY changed)
    Q_PROPERTY(bool night READ night WRITE setNight NOTIFY changed)
    // A number from 0 to 1, or undefined for no light on the water.
    Q_PROPERTY(QVariant lightAt READ lightAt WRITE setLightAt NOTIFY changed)
    Q_PROPERTY(double shownVesk READ shownVesk NOTIFY changed)
    // How far down the scene the water starts for the height it rises to.
    Q_PROPERTY(double waterline READ waterline NOTIFY changed)
    // How long the beach takes to come or go, the sea fading the other way,
    // eased in and out (at once under reduced motion), in milliseconds.
    Q_PROPERTY(int beachChange READ beachChange CONSTANT)

  public:
    explicit GlassSea(QQuickItem* parent = nullptr);
    ~GlassSea() override;

    // The clock of the frames and of the sea (the system's unless a test
    // sets another, before the first frame).
    void setClock(Clock& clock);

    double vesk() const { return vesk_; }
    void setVesk(double vesk);
    bool moving() const { return moving_; }
    void setMoving(bool moving);
    QColor horizon() const { return horizon_; }
    void setHorizon(const QColor& horizon);
    bool night() const { return night_; }
    void setNight(bool night);
    QVariant lightAt() const;
    void setLightAt(const QVariant& at);
    double shownVesk() const;
    double waterline() const { return waterlineFraction(vesk_); }
    static int beachChange() { return 350; }
    // The frames drawn (for tests).
    int frameTicks() const { return frameTicks_; }

    SeaFrame frameNow() const;
    // The picture the frames are painted in.
    const ShownPaintedItem& picture() const;

  signals:
    void changed();

  protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    double seaTime() const { return seaClock_.reading(frameClock_->now()); }
    void scheduleFrame();
    void tick();
    // Paints the frame again, in a picture from the top of the water.
    void redraw();

    Clock* frameClock_;
    RestingClock seaClock_;
    double vesk_ = 0;
    bool moving_ = false;
    QColor horizon_;
    bool night_ = false;
    std::optional<double> lightAt_;
    std::optional<SeaEasing> easing_;
    bool frameWaiting_ = false;
    int frameTicks_ = 0;
    GlassSeaPicture* picture_;
};

// The sun's and moon's place for QML, with the sun's colours. Made from
// QML, it places the light once its first inputs are all given, not once
// for each of them.
class SkyLightModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY inputsChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY inputsChanged)
    Q_PROPERTY(double height READ height WRITE setHeight NOTIFY inputsChanged)
    // Below 0 for none (over the beach).
    Q_PROPERTY(double band READ band WRITE setBand NOTIFY inputsChanged)
    // The waterline's y, which the sun rises from over the beach.
    Q_PROPERTY(double horizon READ horizon WRITE setHorizon NOTIFY inputsChanged)
    // The morning's plan is due: the sun rises when it shows and when the
    // morning comes, unless motion is reduced.
    Q_PROPERTY(bool morning READ morning WRITE setMorning NOTIFY inputsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY inputsChanged)
    // Raised once per rise and per dip (a tap on the sun) to play.
    Q_PROPERTY(int rises READ rises NOTIFY risesChanged)
    Q_PROPERTY(int dips READ dips NOTIFY dipsChanged)
    // How far below its place the rising sun starts, and the rise's and the
    // dip's times (ms) and depth.
    Q_PROPERTY(double riseDrop READ riseDrop NOTIFY changed)
    Q_PROPERTY(int riseHold READ riseHold CONSTANT)
    Q_PROPERTY(int riseSettle READ riseSettle CONSTANT)
    Q_PROPERTY(double dipDepth READ dipDepth CONSTANT)
    Q_PROPERTY(int dipDown READ dipDown CONSTANT)
    Q_PROPERTY(int dipBack READ dipBack CONSTANT)
    // The circle around the sun's centre that takes a tap.
    Q_PROPERTY(double sunHit READ sunHit CONSTANT)
    Q_PROPERTY(bool sunShown READ sunShown NOTIFY changed)
    Q_PROPERTY(bool moonShown READ moonShown NOTIFY changed)
    Q_PROPERTY(double x READ x NOTIFY changed)
    Q_PROPERTY(double y READ y NOTIFY changed)
    Q_PROPERTY(double moonPhase READ moonPhase NOTIFY changed)
    Q_PROPERTY(bool southern READ southern NOTIFY changed)
    Q_PROPERTY(QString moonHelp READ moonHelp NOTIFY changed)
    Q_PROPERTY(QColor disc READ disc NOTIFY changed)
    Q_PROPERTY(QColor glow READ glow NOTIFY changed)
    // The day's phase (dawn 0 … night 3) and where the light stands for the
    // path on the water (undefined for none).
    Q_PROPERTY(int dayPhase READ dayPhase NOTIFY changed)
    // The season's visitor on the beach (-1 for none), and whether these are
    // the New Year's minutes (the night sky's fireworks).
    Q_PROPERTY(int season READ season NOTIFY changed)
    Q_PROPERTY(bool newYear READ newYear NOTIFY changed)
    Q_PROPERTY(QVariant lightAt READ lightAt NOTIFY changed)
    Q_PROPERTY(double haloSize READ haloSize CONSTANT)
    Q_PROPERTY(double discSize READ discSize CONSTANT)
    Q_PROPERTY(double moonSize READ moonSize CONSTANT)

  public:
    explicit SkyLightModel(QObject* parent = nullptr);

    QDateTime now() const { return now_; }
    void setNow(const QDateTime& now);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    double width() const { return size_.width(); }
    void setWidth(double width);
    double height() const { return size_.height(); }
    void setHeight(double height);
    double band() const { return band_.value_or(-1); }
    void setBand(double band);
    double horizon() const { return horizon_; }
    void setHorizon(double horizon);
    bool morning() const { return morning_; }
    void setMorning(bool morning);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);
    // The place (the user's from the time zone unless set).
    void setPlace(const Sky::Place& place);

    int rises() const { return rises_; }
    int dips() const { return dips_; }
    double riseDrop() const;
    static int riseHold() { return 250; }
    static int riseSettle() { return 1800; }
    static double dipDepth() { return 7; }
    static int dipDown() { return 220; }
    static int dipBack() { return 700; }
    static double sunHit() { return 92 - 2 * 30; }

    // The scene came on screen: the sun may rise.
    Q_INVOKABLE void appeared();
    // A tap on the sun dips it, unless motion is reduced.
    Q_INVOKABLE void sunTapped();

    void classBegin() override { making_ = true; }
    void componentComplete() override;

    bool sunShown() const { return placing_.sun; }
    bool moonShown() const { return placing_.moon; }
    double x() const { return placing_.at.x(); }
    double y() const { return placing_.at.y(); }
    double moonPhase() const { return placing_.phase; }
    bool southern() const { return place_.latitude < 0; }
    QString moonHelp() const;
    QColor disc() const;
    QColor glow() const;
    int dayPhase() const { return int(phase_); }
    int season() const;
    bool newYear() const;
    QVariant lightAt() const { return lightAt_ ? QVariant(*lightAt_) : QVariant(); }
    static double haloSize() { return 92; }
    static double discSize() { return 24; }
    static double moonSize() { return 18; }

  signals:
    void inputsChanged();
    void changed();
    void risesChanged();
    void dipsChanged();

  private:
    void refresh();
    // Rises by day or at dawn while the morning's plan is due and motion
    // is allowed.
    void maybeRise();

    QDateTime now_;
    bool dark_ = false;
    QSizeF size_;
    std::optional<double> band_;
    double horizon_ = 0;
    bool morning_ = false;
    bool reduceMotion_ = false;
    int rises_ = 0;
    int dips_ = 0;
    // Between classBegin and componentComplete: the inputs are being given.
    bool making_ = false;
    Sky::Place place_;
    SkyLightPlacing placing_;
    DayPhase phase_ = DayPhase::day;
    std::optional<double> lightAt_;
};

} // namespace brx
