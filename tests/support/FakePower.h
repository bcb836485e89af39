#pragma once

// Power assertions and a power source for tests: assertions are counted and
// can be made to fail; the power source gives what the test set.

#include "platform/PowerAssertion.h"
#include "platform/SleepDelay.h"

#include <QString>
#include <optional>
#include <set>

namespace brx::test {

class FakePowerAssertions final : public PowerAssertions {
  public:
    std::optional<quint32> take(const QString& reason) override;
    void release(quint32 id) override;
    bool holds(quint32 id) const override { return held_.contains(id); }

    // The system gives up `id` on its own, as when it refuses an assertion
    // it was still being asked for.
    void drop(quint32 id) { held_.erase(id); }
    // Every take fails while set.
    void setFailing(bool on) { failing_ = on; }

    const std::set<quint32>& held() const { return held_; }
    int takes() const { return takes_; }       // successful takes
    int attempts() const { return attempts_; } // every take, failed or not
    int releases() const { return releases_; } // releases of a held id
    const QString& lastReason() const { return lastReason_; }

  private:
    std::set<quint32> held_;
    quint32 nextId_ = 100;
    bool failing_ = false;
    int takes_ = 0;
    int attempts_ = 0;
    int releases_ = 0;
    QString lastReason_;
};

class FakePowerSource final : public PowerSource {
  public:
    std::optional<PowerSnapshot> snapshot() override;

    // What the next reads give: none, mains power, or one battery.
    void setNone() { snapshot_.reset(); }
    void setMains() { snapshot_ = PowerSnapshot{true, {}}; }
    void setBattery(qint64 current, qint64 max);
    void set(std::optional<PowerSnapshot> snapshot) { snapshot_ = std::move(snapshot); }

    int reads() const { return reads_; }

  private:
    std::optional<PowerSnapshot> snapshot_ = PowerSnapshot{true, {}};
    int reads_ = 0;
};

// Sleep delays that are only counted; the test says when a sleep begins.
class FakeSleepDelays final : public SleepDelays {
  public:
    std::optional<quint32> take(const QString& reason) override;
    void release(quint32 id) override;
    void sleep(bool sleeping) { Q_EMIT prepareForSleep(sleeping); }

    const std::set<quint32>& held() const { return held_; }
    int takes() const { return takes_; }

  private:
    std::set<quint32> held_;
    quint32 nextId_ = 1;
    int takes_ = 0;
};

} // namespace brx::test
