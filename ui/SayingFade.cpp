/*
 * Drives a single opacity animation between 0 and 1 and remembers the id it belongs to. A fade
 * starts from the opacity reached so far, so a bubble put away halfway through coming turns back
 * without a jump. The id outlives the fade out and is dropped when that ends at zero.
 */
#include "ui/SayingFade.h"

#include <QEasingCurve>

namespace brx {

SayingFade::SayingFade(std::function<void()> redraw, QObject* parent)
    : QObject(parent), redraw_(std::move(redraw)) {
    connect(&fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        opacity_ = value.toDouble();
        if (redraw_)
            redraw_();
    });
    connect(&fade_, &QVariantAnimation::finished, this, [this] {
        if (opacity_ <= 0 && drawn_) {
            drawn_.reset();
            if (redraw_)
                redraw_();
        }
    });
}

Motion sayingMotion(bool reduceMotion) { return pressAnimation(reduceMotion); }

void SayingFade::fadeTo(double end, bool reduceMotion) {
    fade_.stop();
    fade_.setStartValue(opacity_);
    fade_.setEndValue(end);
    const Motion motion = sayingMotion(reduceMotion);
    fade_.setDuration(motion.milliseconds);
    fade_.setEasingCurve(motion.easing);
    fade_.start();
}

void SayingFade::show(const QString& id, bool reduceMotion) {
    // A different id starts from clear, while the same one goes on from where it is: at 0.4 it
    // fades from 0.4 to 1.
    if (drawn_ != id)
        opacity_ = 0;
    drawn_ = id;
    fadeTo(1, reduceMotion);
}

void SayingFade::showAtOnce(const QString& id) {
    fade_.stop();
    drawn_ = id;
    opacity_ = 1;
    if (redraw_)
        redraw_();
}

void SayingFade::hide(bool reduceMotion) {
    if (!drawn_)
        return;
    fadeTo(0, reduceMotion);
}

double SayingFade::opacity() const { return drawn_ ? opacity_ : 0; }

} // namespace brx
