#pragma once

// How far an item travels as it comes or goes, as an eye on the window
// would see it: its place in the window (its own and its parents'
// transforms counted) sampled frame by frame from a change until it stands
// still, against where it stands at rest, counted only while it is drawn.
// The animations' clock is the test's while it looks: it moves on a few
// milliseconds between samples (the window still lays out and draws as the
// real clock goes), so the samples follow the motion closely however busy
// the computer is. Something that moves from an edge travels
// its own height or width, and what leaves stays drawn until its motion
// ends, so both come out near its size:
//   const test::Travel t = test::travelOf(item, [&] { view.close(); }, test::Rest::before);
//   EXPECT_GE(t.farthest.y(), test::kSeenShare * t.size.height());

#include <QAbstractAnimation>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QSizeF>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::test {

// Where the item rests: where it stood before the change (it leaves), or
// where it stands once the motion is over (it comes).
enum class Rest { before, after };

// The share of its size that something moving from an edge is seen to
// travel at the least: what comes in is first drawn a step into its motion,
// and what goes is last drawn a step short of its end.
inline constexpr double kSeenShare = 0.75;

// The animations' clock, moved by hand: installed, every animation (and
// spring) of the process moves only when `step` says time has passed.
class SteppedTime : public QAnimationDriver {
  public:
    SteppedTime() { install(); }
    ~SteppedTime() override { uninstall(); }
    void step(int ms) {
        now_ += ms;
        advance();
    }
    qint64 elapsed() const override { return now_; }

  private:
    qint64 now_ = 0;
};

struct Travel {
    // The largest distance from the place of rest, across and down, seen
    // while it moved and was drawn (visible, with some opacity).
    QPointF farthest;
    // Its size at rest.
    QSizeF size;
};

// Seen on screen: visible, and with an opacity above nothing all the way up.
inline bool drawn(const QQuickItem* item) {
    if (!item->isVisible())
        return false;
    double opacity = 1;
    for (const QQuickItem* i = item; i; i = i->parentItem())
        opacity *= i->opacity();
    return opacity > 0.001;
}

// Where to look from: the place of rest in the window (that of the row a
// leaving copy stands in for, say), in place of the one `rest` picks; and
// the item whose corner places are counted from, in place of the window's
// (the room the item moves in, when the layout moves that room too).
// How far the animations' clock moves between two samples.
inline constexpr int kStepMs = 4;

struct Watch {
    std::optional<QPointF> restAt;
    QQuickItem* within = nullptr;
    int ms = 2000;
};
inline Watch restingAt(std::optional<QPointF> place) {
    Watch w;
    w.restAt = place;
    return w;
}
inline Watch inside(QQuickItem* room) {
    Watch w;
    w.within = room;
    return w;
}
inline Watch forUpTo(int ms) {
    Watch w;
    w.ms = ms;
    return w;
}

// `find` gives the item as it stands (none while there is none: one that
// the change makes).
inline Travel travelOf(const std::function<QQuickItem*()>& find, const std::function<void()>& change, Rest rest,
                       const Watch& watch = {}) {
    struct Sample {
        QPointF at;
        QSizeF size;
        bool shown;
    };
    QPointer<QQuickItem> within(watch.within);
    const auto sample = [&]() -> std::optional<Sample> {
        QQuickItem* item = find();
        if (!item || (watch.within && !within))
            return std::nullopt;
        const QPointF at = within ? item->mapToItem(within, QPointF(0, 0)) : item->mapToScene(QPointF(0, 0));
        return Sample{at, QSizeF(item->width(), item->height()), drawn(item)};
    };
    Travel travel;
    const std::optional<Sample> before = sample();
    std::vector<Sample> samples;
    SteppedTime time;
    change();
    // Sampled a step apart, until it has stood still (or stayed gone) for
    // a while; what the change set off runs between.
    int still = 0;
    std::optional<Sample> last;
    for (int elapsed = 0; elapsed < watch.ms && (still < 25 || samples.empty()); elapsed += kStepMs) {
        QTest::qWait(2);
        const std::optional<Sample> s = sample();
        const bool same = s.has_value() == last.has_value() &&
                          (!s || (s->at == last->at && s->shown == last->shown && s->size == last->size));
        still = same ? still + 1 : 0;
        last = s;
        if (s)
            samples.push_back(*s);
        time.step(kStepMs);
    }
    if (samples.empty() || (rest == Rest::before && !before && !watch.restAt))
        return travel;
    const Sample& resting = rest == Rest::before && before ? *before : samples.back();
    const QPointF at = watch.restAt ? *watch.restAt : resting.at;
    travel.size = resting.size;
    for (const Sample& s : samples)
        if (s.shown)
            travel.farthest = QPointF(std::max(travel.farthest.x(), std::abs(s.at.x() - at.x())),
                                      std::max(travel.farthest.y(), std::abs(s.at.y() - at.y())));
    return travel;
}

inline Travel travelOf(QQuickItem* item, const std::function<void()>& change, Rest rest, const Watch& watch = {}) {
    QPointer<QQuickItem> watched(item);
    return travelOf([watched] { return watched.data(); }, change, rest, watch);
}

// One step in the life of a row that comes and goes from an edge and is
// replaced by a newer one (a toast, a notice): what changes, whether it is
// the copy that stands in for the row as it goes (`leaving`) that moves,
// and where the moving one rests.
struct RowStep {
    const char* name;
    std::function<void()> change;
    bool leaving;
    Rest rest;
};

// Takes the steps in turn: at each the row (or the leaving copy, from the
// row's place) travels at least kSeenShare of the row's height, up or down.
inline void expectRowStepsMoveByTheirHeight(QQuickItem* row, QQuickItem* leaving, const std::vector<RowStep>& steps) {
    for (const RowStep& step : steps) {
        SCOPED_TRACE(step.name);
        const QPointF place = row->mapToScene(QPointF(0, 0));
        const double height = row->height();
        const Travel travel = travelOf(step.leaving ? leaving : row, step.change, step.rest,
                                       restingAt(step.leaving ? std::optional<QPointF>(place) : std::nullopt));
        EXPECT_GE(travel.farthest.y(), kSeenShare * std::max(height, row->height()));
    }
}

} // namespace brx::test
