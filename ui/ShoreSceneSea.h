#pragma once

// The sea's small life: a creature that surfaces once for a surprise (a
// fish jumps, a dolphin leaps twice, a whale surfaces and blows; birds are
// the sky's), and the touches of the water: rings where the user clicks it
// and, at night, soft glows that follow the pointer. Drawn with QPainter in
// the scene's points, as functions of the time since each began.

#include "ui/DayPhase.h"
#include "ui/ShoreKit.h"

#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <vector>

class QPainter;

namespace brx {

// Every visit starts with this lead-in; the creature then shows for its
// visible time, and the visit ends 0.2 s after that.
inline constexpr double kVisitorLeadIn = 1.6;
struct VisitorTimes {
    double visible = 0;
    double run = 0;
};
VisitorTimes visitorTimes(Surprise surprise);

void drawSplash(QPainter& painter, double x, double y, double t);
void drawFish(QPainter& painter, double t, double x, double y, bool night);
void drawDolphin(QPainter& painter, double direction, double t, double x, double y, bool night);
void drawWhale(QPainter& painter, double t, double x, double y, bool night);

struct SeaVisit {
    Surprise surprise = Surprise::fish;
    double horizon = 0; // the horizon's y
    double bottom = 0;  // the lower edge of the water
    double sunX = 0;
    DayPhase phase = DayPhase::day;
    bool dark = false;
};
// The visit `elapsed` seconds after it started, in a canvas `width` wide:
// nothing during the lead-in or after the creature's visible time; the sun
// in the middle counts as on the left.
void drawSeaVisitor(QPainter& painter, const SeaVisit& visit, double elapsed, double width);

// Clicks and, at night, hovers on the water; each touch goes after its
// lifetime (rings 1.9 s, drawn up to 1.78 s; glows 1.5 s, drawn 1.3 s).
class WaterTouches {
  public:
    struct Touch {
        std::uint64_t id = 0;
        QPointF at;
        double start = 0; // continuous seconds
    };

    // A click at `at`: a ring when inside `water` and motion is allowed.
    bool click(QPointF at, double now, const QRectF& water, bool reduceMotion);
    // The pointer at `at`: a glow at night inside `water`, unless the last
    // glow is less than 7 points away.
    bool hover(QPointF at, double now, const QRectF& water, bool night, bool reduceMotion);
    // Drops the touches whose time is over; true when any went.
    bool expire(double now);
    bool empty() const { return ripples_.empty() && glows_.empty(); }
    // The touches drawn now (for tests).
    const std::vector<Touch>& ripples() const { return ripples_; }
    const std::vector<Touch>& glows() const { return glows_; }

    void draw(QPainter& painter, double now, bool night) const;

  private:
    std::uint64_t next_ = 1;
    std::vector<Touch> ripples_;
    std::vector<Touch> glows_;
};

} // namespace brx
