/*
 * Hands out ids for power assertions and sleep delays, tracks which are held, and returns the
 * power state a test last set.
 */
#include "tests/support/FakePower.h"

namespace brx::test {

std::optional<quint32> FakePowerAssertions::take(const QString& reason) {
    ++attempts_;
    lastReason_ = reason;
    // The attempt and its reason are already recorded here; a failed take uses up no id.
    if (failing_) return std::nullopt;
    ++takes_;
    const quint32 id = nextId_++;
    held_.insert(id);
    return id;
}

void FakePowerAssertions::release(quint32 id) {
    // Releasing an id twice, or after drop, is not counted.
    if (held_.erase(id) > 0) ++releases_;
}

std::optional<PowerSnapshot> FakePowerSource::snapshot() {
    ++reads_;
    return snapshot_;
}

void FakePowerSource::setBattery(qint64 current, qint64 max) {
    snapshot_ = PowerSnapshot{false, {BatteryReading{QStringLiteral("BAT0"), current, max}}};
}

std::optional<quint32> FakeSleepDelays::take(const QString&) {
    ++takes_;
    const quint32 id = nextId_++;
    held_.insert(id);
    return id;
}

void FakeSleepDelays::release(quint32 id) { held_.erase(id); }

} // namespace brx::test
