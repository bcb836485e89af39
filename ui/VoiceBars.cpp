/*
 * Works out the heights of a row of level bars and redraws them on a clock. Setters that affect
 * the heights call redraw(), which fills heights_ and emits `drawn`; those that decide whether the
 * bars move also call restartFrames(). That starts a chain of callbacks, each of which queues the
 * next, until a newer restart makes its number stale.
 */
#include "ui/VoiceBars.h"

#include <algorithm>
#include <cmath>

namespace brx {

double voicebars::barHeight(int index, double time, double level, int count, double height, bool reduceMotion) {
    double b = 0.4;
    if (!reduceMotion) {
        // Five bars have c = 2: the middle one gets shape 1, the outermost 1 − 0.6 · 2 / 3 = 0.6.
        // The + 1 keeps the division sound for a single bar, where c is 0.
        const double c = (count - 1) * 0.5;
        const double shape = 1 - 0.6 * std::abs(index - c) / (c + 1);
        const double wave = 0.65 + 0.35 * std::sin(1.7 * index + 9 * time);
        // The wave swings between 0.3 and 1, and the factor 1.3 can carry a loud middle bar past
        // the top, hence the cap.
        b = std::min(shape * level * wave * 1.3, 1.0);
    }
    return kLowestBar + (height - kLowestBar) * b;
}

double voicebars::barOpacity(double level) { return std::clamp(0.55 + 0.45 * level, 0.0, 1.0); }

VoiceBarsModel::VoiceBarsModel(QObject* parent) : QObject(parent), clock_(&Clock::system()) { redraw(); }

// started_ is true by default, so a model made in C++ runs without these two calls; QML lowers it
// here until its properties are set.
void VoiceBarsModel::classBegin() { started_ = false; }

void VoiceBarsModel::componentComplete() {
    started_ = true;
    restartFrames();
    redraw();
}

void VoiceBarsModel::setClock(Clock& clock) {
    clock_ = &clock;
    restartFrames();
    redraw();
}

void VoiceBarsModel::setLevel(double level) {
    if (level == level_)
        return;
    level_ = level;
    redraw();
}

void VoiceBarsModel::setCount(int count) {
    count = std::max(count, 0);
    if (count == count_)
        return;
    count_ = count;
    restartFrames();
    redraw();
}

void VoiceBarsModel::setHeight(double height) {
    if (height == height_)
        return;
    height_ = height;
    redraw();
}

void VoiceBarsModel::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_)
        return;
    reduceMotion_ = reduceMotion;
    restartFrames();
    redraw();
}

void VoiceBarsModel::setShown(bool shown) {
    if (shown == shown_)
        return;
    shown_ = shown;
    restartFrames();
    // The heights stay as last drawn; a meter shown again gets new ones with its first frame.
    emit drawn();
}

double VoiceBarsModel::width() const {
    // No gap follows the last bar: five take 5 · 4.5 − 2 = 20.5.
    return count_ > 0 ? count_ * (voicebars::kBarWidth + voicebars::kBarSpacing) - voicebars::kBarSpacing : 0;
}

void VoiceBarsModel::restartFrames() {
    // A callback already queued is not withdrawn; it carries the old number and ends in frame()
    // without queuing another, so two chains do not run side by side.
    const quint64 generation = ++framesGeneration_;
    framesRunning_ = started_ && shown_ && !reduceMotion_ && count_ > 0;
    if (framesRunning_)
        clock_->callAfter(voicebars::kFrameInterval, this, [this, generation] { frame(generation); });
}

void VoiceBarsModel::frame(quint64 generation) {
    if (generation != framesGeneration_)
        return;
    redraw();
    clock_->callAfter(voicebars::kFrameInterval, this, [this, generation] { frame(generation); });
}

void VoiceBarsModel::redraw() {
    const double t = clock_->now().seconds;
    QList<qreal> next;
    next.reserve(count_);
    for (int i = 0; i < count_; ++i)
        next.append(voicebars::barHeight(i, t, level_, count_, height_, reduceMotion_));
    heights_ = std::move(next);
    emit drawn();
}

} // namespace brx
