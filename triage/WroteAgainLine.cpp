/*
 * Keeps the text of one card's wrote-again line in step with the model and tells the view when it
 * changes. The text is pulled through the source's `line` function: at construction, after the
 * core's list and clock signals, and once the user has put the card aside. refresh() alone
 * replaces it, and signals only a difference.
 */
#include "triage/WroteAgainLine.h"

#include "model/CoreState.h"
#include "model/ModelLoops.h"
#include "triage/SnoozeOption.h"
#include "ui/Theme.h"

namespace brx::triage {

WroteAgainLineModel::WroteAgainLineModel(Source source, double size, QObject* parent)
    : QObject(parent), source_(std::move(source)), size_(size) {
    refresh();
}

WroteAgainLineModel* WroteAgainLineModel::forCard(AppModel& model, const QString& id,
                                                  std::function<void()> keepAside, double size, QObject* parent) {
    AppModel* owner = &model;
    // Finds the card by its id on each read instead of holding a pointer to it, so a card gone
    // from the list simply gives no line.
    const auto line = [owner, id]() -> std::optional<QString> {
        const Loop* card = findLoop(*owner, id);
        return card ? wroteAgainAsideLine(*owner, *card) : std::nullopt;
    };
    auto* made = new WroteAgainLineModel({line, std::move(keepAside)}, size, parent);
    CoreState& core = coreState(model);
    connect(&core, &CoreState::loopsChanged, made, &WroteAgainLineModel::refresh);
    connect(&core, &CoreState::shownNowChanged, made, &WroteAgainLineModel::refresh);
    return made;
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
    // While the line fades out its text is already gone, so a late click does not put the card
    // aside twice.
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
    // Has to come before the move below, which overwrites the words that text() falls back on.
    if (text_)
        lastText_ = *text_;
    text_ = std::move(text);
    emit changed();
}

} // namespace brx::triage
