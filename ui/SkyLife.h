#pragma once

// The life of the glass skies: seeded stars (the same on every drawing), the
// clouds that drift with the clock, one shooting star a night, a flight of
// three birds and the moon in its phase. The geometry is worked out here as
// plain values, so the views only paint it; the once-a-night and
// once-a-day rules read and write the user defaults.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"
#include "ui/DayPhase.h"
#include "ui/SeededDraws.h"
#include "ui/ShownPaintedItem.h"
#include "ui/Sky.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QDateTime>
#include <QtQml/qqmlregistration.h>
#include <QPainterPath>
#include <QQuickItem>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace brx {

class Clock;
class UserDefaults;

// An integer stored under `key`: a number that converts exactly to an
// integer (3.0 gives 3); empty for anything else (3.5, 1e300, "3", true) and
// when nothing is stored.
std::optional<qint64> defaultsInt(const UserDefaults& defaults, const QString& key);

// The stars' draws, restarted at every drawing ("STAR").
inline constexpr SeededDraws starDraws() { return SeededDraws::fromLetters("STAR"); }

struct SkyStar {
    QRectF rect;
    double opacity = 0;
};
// The first `count` seeded stars over `size`, at `alpha`. With `twinkleAt`
// (seconds since 1 January 2001 UTC) every third star twinkles.
std::vector<SkyStar> seededStars(int count, QSizeF size, double alpha, std::optional<double> twinkleAt = std::nullopt);
void paintStars(QPainter& painter, const std::vector<SkyStar>& stars);

struct SkyCloud {
    std::array<QRectF, 3> puffs{};
    double fade = 0;
};
// The clouds' colour for the phase and scheme.
QColor cloudColor(DayPhase phase, bool dark);
// The three clouds across a frame `width` wide, `secondsIntoDay` after the
// start of the day.
std::array<SkyCloud, 3> cloudsAt(double secondsIntoDay, double width);

struct ShootingStarStroke {
    QPointF tail;
    QPointF head;
    double headOpacity = 0;
};
// The shooting star at progress `p`; empty outside 0 < p < 1.
std::optional<ShootingStarStroke> shootingStarAt(double p, QSizeF size);

struct BirdStroke {
    QPainterPath path;
    double opacity = 0;
};
QColor birdColor(DayPhase phase, bool dark);
// The three birds at progress `p` (empty outside 0 < p < 1); right to left
// at dusk, else left to right.
std::vector<BirdStroke> birdsAt(double p, QSizeF size, DayPhase phase);

// The lit part of the moon in `rect` for `phase` (0 new, 0.5 full).
QPainterPath moonLitPath(const QRectF& rect, double phase, bool southern);
// The moon `size` across centred at `centre`: its glow, the faint unlit
// disc and the lit shape.
void paintMoon(QPainter& painter, QPointF centre, double size, double phase, bool southern);

// The number of the night that holds `now`: the day number twelve hours
// earlier, so a night keeps one number from noon to noon.
qint64 nightNumber(Timestamp now, const Calendar& calendar);

// Whether a night showing at `now` gets a shooting star: the first of the
// night does, and every one on a meteor-shower night. Stores the night
// under "shootingStarNight" when it does: at once for the process, so that
// no other window claims it, and in the file on the defaults' worker, so
// that the showing does not wait for the disk.
bool claimShootingStar(UserDefaults& defaults, Timestamp now, const Sky::Place& place, const Calendar& calendar);

// Whether the sun rises on this showing: at dawn or by day, once a calendar
// day. Stores the day under "sunRoseOn" when it does, as the night's star
// is stored.
bool sunShouldRise(UserDefaults& defaults, Timestamp date, const Sky::Place& place, const Calendar& calendar);

// One frame of the sky's life.
struct SkyLifeFrame {
    QSizeF size;
    Timestamp date;                 // the frame's moment
    std::optional<double> age;      // seconds since the showing began
    DayPhase phase = DayPhase::day;
    bool dark = false;
    bool birds = false;
    bool fireworks = false;
    bool shootingStar = false;
    QTimeZone timeZone = QTimeZone::systemTimeZone();
};
// The stars of a frame: by night, and at dusk in the dark scheme; none else.
std::vector<SkyStar> skyLifeStars(const SkyLifeFrame& frame);
// The whole frame: its stars, and what lies over them.
void paintSkyLife(QPainter& painter, const SkyLifeFrame& frame);
// What a frame draws over its stars: the clouds by day, the shooting star,
// the birds and the fireworks.
void paintSkyLifeOverStars(QPainter& painter, const SkyLifeFrame& frame);
// How far down from the top what a frame of that kind draws over its stars
// reaches, whatever its moment: the clouds' band by day, the birds' flight,
// the shooting star by night, the whole sky for fireworks; none for a
// night of stars alone; never more than its height.
double skyLifeDrawnHeight(const SkyLifeFrame& frame);

// The stars laid as small pictures of one sheet instead of one picture of
// the whole sky: each star's picture is the square of device pixels it
// touches and a clear pixel all round, painted where the star falls in it,
// so that laid at its place it puts on screen the pixels a picture of the
// whole sky would.
struct StarSprites {
    QImage sheet;                 // the pictures side by side, in device pixels
    std::vector<QRect> cells;     // each star's picture on the sheet
    std::vector<QRectF> places;   // and where it lies, in the item's points
};
StarSprites starSprites(const std::vector<SkyStar>& stars, double devicePixelRatio);

class SkyLifePicture;
class SkyLifeStars;

// The sky's life as an overlay: shown, it animates for twelve seconds
// (frames every 50 ms on the clock, only while the window is in use) and
// then stands still; under reduced motion it never moves. Takes no clicks.
// Its stars are laid as their own small pictures, and what lies over them
// is painted in a picture at its top only as high as it draws: a night sky
// is no longer a clear picture of the sky's size with a few stars on it.
class SkyLife : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime now READ now WRITE setNow NOTIFY changed)
    Q_PROPERTY(int phase READ phase WRITE setPhase NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(bool birds READ birds WRITE setBirds NOTIFY changed)
    Q_PROPERTY(bool fireworks READ fireworks WRITE setFireworks NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY changed)
    Q_PROPERTY(bool inUse READ inUse WRITE setInUse NOTIFY changed)
    // Whether the night's shooting star is kept in the standard user
    // defaults; a showing that keeps nothing draws none.
    Q_PROPERTY(bool remembers READ remembers WRITE setRemembers NOTIFY changed)
    Q_PROPERTY(bool alive READ alive NOTIFY changed)

  public:
    static constexpr double kFrameSeconds = 0.05;
    static constexpr double kLivesSeconds = 12;

    explicit SkyLife(QQuickItem* parent = nullptr);
    ~SkyLife() override;

    // The clock and the defaults (the system's and the standard ones unless
    // set, for tests); set them before the item is shown.
    void setClock(Clock& clock) { clock_ = &clock; }
    void setDefaults(UserDefaults* defaults) { defaults_ = defaults; }

    QDateTime now() const { return now_; }
    void setNow(const QDateTime& now);
    int phase() const { return int(phase_); }
    void setPhase(int phase);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    bool birds() const { return birds_; }
    void setBirds(bool birds);
    bool fireworks() const { return fireworks_; }
    void setFireworks(bool fireworks);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);
    bool inUse() const { return inUse_; }
    void setInUse(bool inUse);
    bool remembers() const { return remembers_; }
    void setRemembers(bool remembers);
    bool alive() const { return alive_; }
    bool shootingStar() const { return shootingStar_; }
    std::optional<Timestamp> openedAt() const { return openedAt_; }
    // Frames asked for since the item was made.
    // The frames drawn (for tests).
    int frameTicks() const { return frameTicks_; }

    // A showing begins and ends (the item calls these as it is shown and
    // hidden).
    void show();
    void goAway();
    // Shows the still frame `age` seconds into a showing, with or without
    // the night's shooting star (for the gallery's pictures of a moment, and
    // tests): nothing moves.
    Q_INVOKABLE void showFrameAt(double age, bool shootingStar = false);

    // The frame the item would draw at the clock's present moment.
    SkyLifeFrame frameNow(QSizeF size) const;
    // The picture what lies over the stars is painted in.
    const ShownPaintedItem& picture() const;
    // The item the stars are laid in.
    const QQuickItem& stars() const;

  signals:
    void changed();

  protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    // Paints the frame again, in a picture as high as it draws.
    void redraw();
    void tick();
    void scheduleFrame();
    Clock* clock_;
    SkyLifeStars* stars_;
    SkyLifePicture* picture_;
    UserDefaults* defaults_ = nullptr;
    QDateTime now_;
    DayPhase phase_ = DayPhase::day;
    bool dark_ = false;
    bool birds_ = false;
    bool fireworks_ = false;
    bool reduceMotion_ = false;
    bool inUse_ = true;
    bool remembers_ = true;
    std::optional<Timestamp> openedAt_;
    bool alive_ = false;
    bool shootingStar_ = false;
    std::optional<Timestamp> stillAt_; // the moment the last frame keeps
    bool frameWaiting_ = false;
    quint64 showing_ = 0;
    int frameTicks_ = 0;
};

} // namespace brx
