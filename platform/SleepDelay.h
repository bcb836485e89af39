#pragma once

// Saving before the machine sleeps. logind suspends at once unless a program
// holds a "delay" inhibitor on sleep: then it tells each such program that
// the sleep is coming (PrepareForSleep(true)) and waits until their
// inhibitors are closed (at most 5 s by its default). After waking it says
// PrepareForSleep(false).

#include "platform/PowerAssertion.h"

#include <QObject>
#include <QString>
#include <optional>

class QDBusConnection;

namespace brx {

class SleepDelays : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
    // Takes a delay of the next sleep, shown to the system's power tools
    // with `reason`; its id, or none when it could not be taken.
    virtual std::optional<quint32> take(const QString& reason) = 0;
    // Releases the delay `id`; an unknown id is ignored.
    virtual void release(quint32 id) = 0;

    // The running system's logind on the system bus, made on first use.
    // Main thread only.
    static SleepDelays& system();

  Q_SIGNALS:
    // True as a sleep begins, false after waking.
    void prepareForSleep(bool sleeping);
};

// logind's Inhibit("sleep", "Brenvix", reason, "delay") and its
// PrepareForSleep signal, on `bus`. The delay is asked for without waiting
// for logind's answer; a failure (refused, or no answer in time) is logged
// once per process.
class LogindSleepDelays final : public SleepDelays {
    Q_OBJECT

  public:
    explicit LogindSleepDelays(const QDBusConnection& bus);

    std::optional<quint32> take(const QString& reason) override;
    void release(quint32 id) override;

  private Q_SLOTS:
    void preparing(bool sleeping);

  private:
    LogindInhibitors inhibitors_;
};

} // namespace brx
