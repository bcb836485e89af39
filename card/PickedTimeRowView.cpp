/*
 * Turns the proposed-time state of a card's loop into the label, status and buttons the view
 * shows, and turns a pressed button id back into an action. refresh() recomputes the whole state
 * from the loop and the environment's clock. It runs on the signals joined in wire() and, while a
 * booking is pending, on the ticks of a seconds clock. Nothing is changed here by a press: the
 * action goes to the day code, and the row follows when the model reports a change.
 */
#include "card/PickedTimeRowView.h"

#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"

#include <QVariantMap>

namespace brx {

namespace {

struct PickedTimeButtonId {
    day::PickedTimeAction action;
    const char* id;
};

// Read in both directions, by buttons() and by press(), so the ids the view gets are the ones it
// can send back. An action without an entry would give its button an empty id, which press()
// matches to nothing.
constexpr PickedTimeButtonId kPickedTimeButtonIds[] = {{day::PickedTimeAction::move, "move"},
                                                       {day::PickedTimeAction::newInvite, "new-invite"},
                                                       {day::PickedTimeAction::sendInvite, "send-invite"},
                                                       {day::PickedTimeAction::undo, "undo"}};

QString pickedTimeButtonId(day::PickedTimeAction action) {
    for (const PickedTimeButtonId& b : kPickedTimeButtonIds)
        if (b.action == action)
            return QString::fromLatin1(b.id);
    return {};
}

} // namespace

PickedTimeRowView::PickedTimeRowView(QObject* parent) : CardRowObject(parent) {
    // Stopped until a refresh() finds a pending time, so an idle row does not tick.
    clock_.setRunning(false);
    connect(&clock_, &SecondsClock::ticked, this, &PickedTimeRowView::refresh);
}

QVariantList PickedTimeRowView::buttons() const {
    QVariantList out;
    for (const day::PickedTimeButton& b : row_.buttons)
        out.push_back(QVariantMap{{QStringLiteral("id"), pickedTimeButtonId(b.action)},
                                  {QStringLiteral("title"), b.title},
                                  {QStringLiteral("help"), b.tooltip}});
    return out;
}

void PickedTimeRowView::wire(LoopCardView& card) {
    AppModel* m = &card.model();
    // The countdown uses the same clock that refresh() reads, so the ticks and the state follow
    // one time source.
    clock_.setClock(*envOf(*m).clock);
    const auto again = [this] { refresh(); };
    wiring_ << connect(&card, &LoopCardView::readAgain, this, again)
            << connect(&coreState(*m), &CoreState::meetingsChanged, this, again)
            << connect(&dayState(*m), &DayState::bookingAtChanged, this, again);
}

void PickedTimeRowView::refresh() {
    AppModel* m = model();
    const Loop* loop = m ? findLoop(*m, card_->loopId()) : nullptr;
    // A loop is found only when there is a model, so *m is not read without one. With no loop the
    // default state replaces the old one, and its pending time and buttons go with it.
    row_ = loop ? day::pickedTimeRowState(*m, *loop, envOf(*m).clock->now()) : day::PickedTimeRowState{};
    if (row_.pendingAt) {
        clock_.setToward(row_.pendingAt->seconds);
        clock_.setRunning(true);
    } else {
        // Reached when a booking went through, was undone or its card is gone: without the stop,
        // refresh() would go on running on ticks.
        clock_.setRunning(false);
    }
    if (differsFromTold())
        emit changed();
}

void PickedTimeRowView::press(const QString& id) {
    AppModel* m = model();
    if (!m)
        return;
    // The ids in the table are distinct, so at most one action runs; an unknown id runs none.
    for (const PickedTimeButtonId& b : kPickedTimeButtonIds)
        if (id == QLatin1String(b.id))
            day::pressPickedTimeRow(*m, card_->loopId(), b.action);
}

} // namespace brx
