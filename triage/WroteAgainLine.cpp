#include "triage/WroteAgainLine.h"

#include "ui/Theme.h"

namespace brx::triage {

WroteAgainLineModel::WroteAgainLineModel(Source source, double size, QObject* parent)
    : QObject(parent), source_(std::move(source)), size_(size) {
    refresh();
}

void WroteAgainLineModel::setSize(double size) {
    if (size == size_)
        return;
    size_ = size;
    emit changed();
}

int WroteAgainLineModel::fadeMilliseconds() const { return changeAnimation(reduceMotion()).milliseconds; }

int WroteAgainLineModel::fadeEasing() const { return int(changeAnimation(reduceMotion()).easing); }

void WroteAgainLineModel::setReduceMotion(bool reduceMotion) {
    if (reduceMotion == reduceMotion_)
        return;
    reduceMotion_ = reduceMotion;
    emit changed();
}

void WroteAgainLineModel::keepAside() {
    if (!text_)
        return;
    if (source_.keepAside)
        source_.keepAside();
    refresh();
}

void WroteAgainLineModel::refresh() {
    std::optional<QString> text = source_.line ? source_.line() : std::nullopt;
    if (text == text_)
        return;
    text_ = std::move(text);
    emit changed();
}

} // namespace brx::triage
