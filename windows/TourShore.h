#pragma once

// The shore of the first run: a thin strip of beach with one station per
// page, footprints on the pages passed, a dot on each page ahead and a
// sandpiper on the page shown. When the page changes the bird walks to its
// new station in 0.75 s; on the last page it turns to face the user. The
// strip is drawn on the glass card (glass) or under the plain window's
// header, where its sand fades into the window. Frames come only while the
// bird walks.
//   TourShoreCanvas { count: ...; current: ...; daylight: ...; glass: Environment.glassSea
//                     reduceMotion: Appearance.reduceMotion; dark: Paper.dark; fade: ... }

#include "ui/Sandpiper.h"

#include <QColor>
#include <QMetaObject>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class Clock;
} // namespace brx

namespace brx::windows {

inline constexpr double kShoreWalkSeconds = 0.75;

// How far a walk that began at `runStart` has come at `now` (seconds on the
// continuous clock): quadratic ease in and out over 0.75 s; 1 with no walk.
double shoreWalkProgress(std::optional<double> runStart, double now);
// The x of a station position (whole or between two) on a strip `width`
// wide: 40 from the left for the first, 40 from the right for the last;
// the middle with fewer than two stations.
double shoreStationX(double position, int count, double width);

// The stations that carry footprints (passed, more than 0.35 behind the
// bird) and those that carry a dot (ahead, more than 0.35 beyond it).
struct ShoreMarks {
    std::vector<int> footprints;
    std::vector<int> dots;
};
ShoreMarks shoreMarks(int count, double position);

// "Page 3 of 12", for assistive technologies.
QString tourShoreLabel(int current, int count);

// Where the bird is and how it moves. `from`: the station the walk under way
// began at, or the one the bird stands on once it ended; below 0 before the
// strip first showed. `runStart`: when the walk under way began.
struct ShoreWalk {
    double from = -1;
    std::optional<double> runStart;

    bool walking() const { return runStart.has_value(); }
    // The bird's position in stations at `now`.
    double shownPosition(int current, double now) const;
    // The strip came on screen.
    void appear(int current);
    // The page changed from `old` to `current`: the bird walks from where it
    // is drawn now, or stands on the new station at once with reduced
    // motion. Returns the walk's start, for its end.
    std::optional<double> pageChanged(int old, int current, bool reduceMotion, double now);
    // The walk that began at `started` is over; a walk begun since keeps on.
    void walkEnded(double started, int current);
    // The bird's pose at `now`: facing right, or left while walking back;
    // stepping and bobbing while it walks; facing the user when it stands
    // on the last page.
    SandpiperPose pose(int current, int count, double now) const;
};

class TourShoreCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count WRITE setCount NOTIFY shoreChanged)
    Q_PROPERTY(int current READ current WRITE setCurrent NOTIFY shoreChanged)
    Q_PROPERTY(double daylight READ daylight WRITE setDaylight NOTIFY shoreChanged)
    Q_PROPERTY(bool glass READ glass WRITE setGlass NOTIFY shoreChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY shoreChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY shoreChanged)
    // What the sand fades into at the bottom of the plain strip: the window.
    Q_PROPERTY(QColor fade READ fade WRITE setFade NOTIFY shoreChanged)
    Q_PROPERTY(QString label READ label NOTIFY shoreChanged)
    Q_PROPERTY(bool walking READ walking NOTIFY walkingChanged)

  public:
    explicit TourShoreCanvas(QQuickItem* parent = nullptr);
    ~TourShoreCanvas() override;

    // The clock of the walk (the system's unless a test sets another).
    void setClock(Clock& clock) { clock_ = &clock; }

    int count() const { return count_; }
    void setCount(int count);
    int current() const { return current_; }
    void setCurrent(int current);
    double daylight() const { return daylight_; }
    void setDaylight(double daylight);
    bool glass() const { return glass_; }
    void setGlass(bool glass);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);
    bool dark() const { return dark_; }
    void setDark(bool dark);
    QColor fade() const { return fade_; }
    void setFade(const QColor& fade);
    QString label() const { return tourShoreLabel(current_, count_); }
    bool walking() const { return walk_.walking(); }
    const ShoreWalk& walk() const { return walk_; }

    // The strip came on screen (once made in QML): the bird stands on the
    // current page, and later changes of page walk it.
    void appear();

    void paint(QPainter* painter) override;
    // Draws the strip at `now` (continuous clock) into `painter` for a size.
    void draw(QPainter& painter, QSizeF size, double now) const;

  signals:
    void shoreChanged();
    void walkingChanged();

  protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

  private:
    void followFrames();

    Clock* clock_;
    int count_ = 0;
    int current_ = 0;
    double daylight_ = 1;
    bool glass_ = false;
    bool reduceMotion_ = false;
    bool dark_ = false;
    QColor fade_ = Qt::white;
    bool shown_ = false;
    ShoreWalk walk_;
    QMetaObject::Connection frames_;
};

} // namespace brx::windows
