#pragma once

// Counting down to a moment, usually the start of the next meeting: the
// whole seconds left, and when the count ticks every second (only within two
// minutes of the start, before or after it). Ticks fall on the whole seconds
// before the moment, on the injectable clock.

#include "foundation/Clock.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace brx {

// Seconds from `now` to `to`, rounded up (0.4 s after `to` gives 0, 1.4 s
// gives -1).
int ceilSeconds(Timestamp to, Timestamp now);

// The start of a per-second schedule toward `toward`: the latest moment not
// after `now` that is a whole number of seconds before `toward`; `toward`
// itself once it has passed.
Timestamp secondsClockStart(Timestamp toward, Timestamp now);

// The schedule's tick in force at `now`: the latest tick not after `now`
// (the start itself when `now` is before it).
Timestamp secondsClockTick(Timestamp toward, Timestamp now);

// A countdown ticks every second while the start is under 120 seconds away,
// before or after it.
bool countdownTicks(Timestamp start, Timestamp now);

// The share of a countdown ring that is filled: clamped to 0...1, and 1 for
// a value that is not a number.
double ringFraction(double fraction);

// A clock for the views that ticks once a second on the whole seconds
// before `toward` (from `toward` itself once it has passed): `tick` is the
// tick in force, on the injectable clock.
//   SecondsClock { id: clock; toward: meeting.start }  -> clock.tick
class SecondsClock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double toward READ toward WRITE setToward NOTIFY towardChanged)
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(double tick READ tick NOTIFY ticked)

  public:
    explicit SecondsClock(QObject* parent = nullptr);

    // The clock of the ticks (the system's unless a test sets another).
    void setClock(Clock& clock);

    double toward() const { return toward_; }
    void setToward(double toward);
    bool running() const { return running_; }
    void setRunning(bool running);
    double tick() const { return tick_; }

  signals:
    void towardChanged();
    void runningChanged();
    void ticked();

  private:
    void restart();

    Clock* clock_;
    double toward_ = 0;
    bool running_ = true;
    double tick_ = 0;
    // Bumped on every restart: a tick scheduled before is stale.
    quint64 generation_ = 0;
};

// A meeting countdown for the views: `seconds` left until `start` as the
// caller's `now` gives it, or, while ticking, as the clock's per-second
// schedule gives it. Times are seconds since 2001 (Timestamp).
//   MeetingCountdown { start: meeting.start; now: model.now }  -> seconds
class MeetingCountdown : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double start READ start WRITE setStart NOTIFY inputsChanged)
    Q_PROPERTY(double now READ now WRITE setNow NOTIFY inputsChanged)
    Q_PROPERTY(int seconds READ seconds NOTIFY secondsChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY inputsChanged)

  public:
    explicit MeetingCountdown(QObject* parent = nullptr);

    // The clock of the ticks (the system's unless a test sets another).
    void setClock(Clock& clock);

    double start() const { return start_; }
    void setStart(double start);
    double now() const { return now_; }
    void setNow(double now);
    int seconds() const { return seconds_; }
    bool ticking() const { return countdownTicks({start_}, {now_}); }

  signals:
    void inputsChanged();
    void secondsChanged();

  private:
    void refresh();
    void setSeconds(int seconds);

    SecondsClock clock_;
    double start_ = 0;
    double now_ = 0;
    int seconds_ = 0;
};

// The filled share of a countdown ring for the views.
class CountdownRingFill : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double fraction READ fraction WRITE setFraction NOTIFY changed)
    Q_PROPERTY(double filled READ filled NOTIFY changed)

  public:
    using QObject::QObject;
    double fraction() const { return fraction_; }
    void setFraction(double fraction);
    double filled() const { return ringFraction(fraction_); }

  signals:
    void changed();

  private:
    double fraction_ = 0;
};

} // namespace brx
