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
// And a wait, on the same clock, for a motion to end before a click lands
// where the item comes to rest:
//   ASSERT_TRUE(test::untilStill(row));

#include <QAbstractAnimation>
#include <QMessageLogContext>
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
// spring) of the process moves only when `step` says time has passed; one
// at a time. Qt's threaded render loop (the one windows on X11 draw with)
// drives the animations with a clock of its own for as long as it runs and
// refuses another: there the animations keep the real clock, and a step
// waits for that long.
class SteppedTime : public QAnimationDriver {
  public:
    SteppedTime() {
        // The refusal is only a warning: it is read here, not printed.
        static bool refused;
        static QtMessageHandler before;
        refused = false;
        before = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.startsWith(u"QUnifiedTimer: animation driver already installed"))
                refused = true;
            else if (before)
                before(type, context, text);
        });
        install();
        qInstallMessageHandler(before);
        held_ = !refused;
    }
    ~SteppedTime() override {
        if (held_)
            uninstall();
    }
    SteppedTime(const SteppedTime&) = delete;
    SteppedTime& operator=(const SteppedTime&) = delete;
    void step(int ms) {
        if (!held_) {
            QTest::qWait(ms);
            return;
        }
        now_ += ms;
        advance();
    }
    qint64 elapsed() const override { return now_; }

  private:
    qint64 now_ = 0;
    bool held_ = false;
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

// How far the animations' clock moves between two samples.
inline constexpr int kStepMs = 4;

// Where to look from: the place of rest in the window (that of the row a
// leaving copy stands in for, say), in place of the one `rest` picks; the
// item whose corner places are counted from, in place of the window's (the
// room the item moves in, when the layout moves that room too); and how long
// to look at the most:
//   test::travelOf(draft, open, test::Rest::after, {.within = room});
struct Watch {
    std::optional<QPointF> restAt = std::nullopt;
    QQuickItem* within = nullptr;
    int ms = 2000;
};

// Where an item stands at one moment.
struct Placed {
    QPointF at;
    QSizeF size;
    bool shown;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Samples the item as `place` finds it (none while there is none), a step of
// `time` apart, until it has stood still (or stayed gone) for a while once
// it was first seen, or `ms` of the animations' clock have passed; what was
// set off before runs between. `seen` takes each sample of it. Whether it
// stood still.
inline bool sampleUntilStill(SteppedTime& time, const std::function<std::optional<Placed>()>& place, int ms,
                             const std::function<void(const Placed&)>& seen = {}) {
    constexpr int kStillSamples = 25;
    int still = 0;
    bool found = false;
    std::optional<Placed> last;
    for (int elapsed = 0; elapsed < ms && (still < kStillSamples || !found); elapsed += kStepMs) {
        QTest::qWait(2);
        const std::optional<Placed> now = place();
        still = now == last ? still + 1 : 0;
        last = now;
        if (now) {
            found = true;
            if (seen)
                seen(*now);
        }
        time.step(kStepMs);
    }
    return found && still >= kStillSamples;
}

// The item as it stands in the window, or in `within`.
inline Placed placeOf(const QQuickItem* item, const QQuickItem* within = nullptr) {
    const QPointF at = within ? item->mapToItem(within, QPointF(0, 0)) : item->mapToScene(QPointF(0, 0));
    return Placed{at, QSizeF(item->width(), item->height()), drawn(item)};
}

// Waits, with the animations' clock held and stepped, until the item as
// `find` gives it (none while there is none) stands still in the window:
// the motion it is in has ended, however busy the computer. Whether it did
// within `ms` of that clock.
inline bool untilStill(const std::function<QQuickItem*()>& find, int ms = 2000) {
    SteppedTime time;
    return sampleUntilStill(
        time,
        [&]() -> std::optional<Placed> {
            const QQuickItem* item = find();
            return item ? std::optional(placeOf(item)) : std::nullopt;
        },
        ms);
}
inline bool untilStill(QQuickItem* item, int ms = 2000) {
    QPointer<QQuickItem> watched(item);
    return untilStill([watched] { return watched.data(); }, ms);
}

// `find` gives the item as it stands (none while there is none: one that
// the change makes).
inline Travel travelOf(const std::function<QQuickItem*()>& find, const std::function<void()>& change, Rest rest,
                       const Watch& watch = {}) {
    QPointer<QQuickItem> within(watch.within);
    const auto place = [&]() -> std::optional<Placed> {
        QQuickItem* item = find();
        if (!item || (watch.within && !within))
            return std::nullopt;
        return placeOf(item, within);
    };
    Travel travel;
    const std::optional<Placed> before = place();
    std::vector<Placed> samples;
    SteppedTime time;
    change();
    sampleUntilStill(time, place, watch.ms, [&](const Placed& p) { samples.push_back(p); });
    if (samples.empty() || (rest == Rest::before && !before && !watch.restAt))
        return travel;
    const Placed& resting = rest == Rest::before && before ? *before : samples.back();
    const QPointF at = watch.restAt ? *watch.restAt : resting.at;
    travel.size = resting.size;
    for (const Placed& s : samples)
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
                                       {.restAt = step.leaving ? std::optional<QPointF>(place) : std::nullopt});
        EXPECT_GE(travel.farthest.y(), kSeenShare * std::max(height, row->height()));
    }
}

} // namespace brx::test
