/*
 * Each input setter stores its value, tells of the change and, save for the length, asks whether
 * the pair (awake, trigger) differs from the one the last stretch began with. If it does, a new
 * stretch takes the next number, sets the flag and puts one wait on the clock.
 */
#include "ui/Lively.h"

namespace brx {

Lively::Lively(QObject* parent) : QObject(parent), clock_(&Clock::system()) {}

void Lively::setInUse(bool inUse) {
    if (inUse == inUse_)
        return;
    inUse_ = inUse;
    emit inputsChanged();
    stretchMayHaveChanged();
}

void Lively::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_)
        return;
    reduceMotion_ = reduceMotion;
    emit inputsChanged();
    stretchMayHaveChanged();
}

void Lively::setLength(double seconds) {
    if (seconds == length_)
        return;
    // The new length counts from the next stretch; a wait already running keeps the one it began
    // with.
    length_ = seconds;
    emit inputsChanged();
}

void Lively::setTrigger(const QVariant& trigger) {
    if (trigger == trigger_)
        return;
    trigger_ = trigger;
    emit inputsChanged();
    stretchMayHaveChanged();
}

void Lively::setLively(bool lively) {
    if (lively == lively_)
        return;
    lively_ = lively;
    emit livelyChanged();
}

void Lively::begin() {
    if (begun_)
        return;
    begun_ = true;
    startStretch();
}

void Lively::stretchMayHaveChanged() {
    // Inputs set before begin() start nothing, whatever their order.
    if (!begun_ || (awake() == lastAwake_ && trigger_ == lastTrigger_))
        return;
    startStretch();
}

void Lively::startStretch() {
    const quint64 stretch = ++stretch_;
    lastAwake_ = awake();
    lastTrigger_ = trigger_;
    if (!awake()) {
        setLively(false);
        return;
    }
    setLively(true);
    clock_->callAfter(length_, this, [this, stretch] {
        // A wait whose stretch has ended leaves the flag to the new one.
        if (stretch == stretch_)
            setLively(false);
    });
}

} // namespace brx
