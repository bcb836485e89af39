#pragma once

// Keeping the machine from sleeping while it is idle, and what powers it.
//
// An assertion is a logind idle inhibitor ("block" mode) taken on the system
// bus: logind hands back a file descriptor, and the inhibitor lasts as long as
// that descriptor is open. It holds back only the sleep that idleness would
// bring; a suspend the user asks for, and closing the lid, still suspend.
//
// The power source is read from /sys/class/power_supply: a mains supply that
// is online means the machine runs on mains power; otherwise the batteries
// give their charge.

#include <QString>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QDBusConnection;

namespace brx {

class PowerAssertions {
  public:
    virtual ~PowerAssertions() = default;
    // Takes an assertion against idle sleep, shown to the system's power tools
    // with `reason`. Its id, or none when it could not be taken.
    virtual std::optional<quint32> take(const QString& reason) = 0;
    // Releases the assertion `id`; an unknown id is ignored.
    virtual void release(quint32 id) = 0;
    // Whether the assertion `id` still stands: false once the system refused
    // an assertion that was being taken, or after its release.
    virtual bool holds(quint32 id) const = 0;
};

// Inhibitors taken from the logind that answers on one connection, each
// lasting as long as the descriptor logind handed back is open. Main thread
// only: the answers arrive through its event loop.
class LogindInhibitors {
  public:
    explicit LogindInhibitors(const QDBusConnection& bus);
    ~LogindInhibitors(); // closes every descriptor still held
    LogindInhibitors(const LogindInhibitors&) = delete;
    LogindInhibitors& operator=(const LogindInhibitors&) = delete;

    // Inhibit(what, "Brenvix", why, mode), asked without waiting: the id at
    // once, standing while logind's answer is awaited, or why it cannot be
    // asked. A refusal (or no answer in time) drops the id and is handed to
    // `refused`; an id released before the answer lets that inhibitor go.
    std::expected<quint32, QString> take(const QString& what, const QString& why, const QString& mode,
                                         std::function<void(const QString&)> refused);
    // Releases the inhibitor `id`; an unknown id is ignored.
    void release(quint32 id);
    // Whether `id` is held or still awaits logind's answer.
    bool holds(quint32 id) const;

  private:
    std::optional<quint32> newId();

    QString busName_; // the name of the connection to ask on
    // id -> the inhibitor's file descriptor, -1 while logind's answer is due.
    // The answers on their way hold it weakly: one that comes after the
    // inhibitors are gone changes nothing.
    std::shared_ptr<std::map<quint32, int>> held_ = std::make_shared<std::map<quint32, int>>();
    quint32 nextId_ = 1;
};

// logind's Inhibit("idle", "Brenvix", reason, "block") on the system bus,
// asked without waiting: the one-second tick that takes it runs on the main
// thread. Main thread only. A failure (no system bus, no logind, refused, no
// answer) is logged once per process; the id then no longer holds.
class LogindPowerAssertions final : public PowerAssertions {
  public:
    LogindPowerAssertions();
    // Asks the logind that answers on `bus` (tests serve one of their own).
    explicit LogindPowerAssertions(const QDBusConnection& bus);
    ~LogindPowerAssertions() override;
    LogindPowerAssertions(const LogindPowerAssertions&) = delete;
    LogindPowerAssertions& operator=(const LogindPowerAssertions&) = delete;

    std::optional<quint32> take(const QString& reason) override;
    void release(quint32 id) override;
    bool holds(quint32 id) const override;

    // True when the system bus is there and logind is on it.
    static bool available();

  private:
    LogindInhibitors inhibitors_;
};

// The assertions of the running system.
PowerAssertions& systemPowerAssertions();

// One supply's charge as two whole numbers (a percentage over 100, or energy
// or charge now over full). Either is absent when the supply does not give it.
struct BatteryReading {
    QString name;
    std::optional<qint64> current;
    std::optional<qint64> max;
};

// What powers the machine at one moment.
struct PowerSnapshot {
    bool onMains = false;                 // a mains (or USB) supply is online
    std::vector<BatteryReading> batteries; // in name order
};

class PowerSource {
  public:
    virtual ~PowerSource() = default;
    // None when the system tells nothing about its power supplies.
    virtual std::optional<PowerSnapshot> snapshot() = 0;
};

// Reads the supplies under `root` (by default /sys/class/power_supply). Only
// supplies that power the system count: a supply whose "scope" is "Device"
// (a mouse's or a headset's battery) is passed over.
class SysfsPowerSource final : public PowerSource {
  public:
    explicit SysfsPowerSource(QString root = QStringLiteral("/sys/class/power_supply"));
    std::optional<PowerSnapshot> snapshot() override;

  private:
    QString root_;
};

// The power source of the running system.
PowerSource& systemPowerSource();

// Whether the power allows keeping the machine awake: true with no snapshot,
// on mains power, or when the first battery that gives both numbers (with a
// maximum above 0) holds at least 20 % (whole percent, rounded down); false
// when that battery is below; true when no battery gives both numbers.
bool powerAllowsKeepAwake(const std::optional<PowerSnapshot>& snapshot);

} // namespace brx
