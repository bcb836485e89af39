/*
 * Decides which buttons a waits row has and carries out a press on one. waitsButtons works the
 * buttons out from the loop and the model on each call, and nothing here stores them.
 * rowButtonsForView turns them into maps for the view, and pressWaitsButton works them out again
 * to find the pressed one by its id. Beside these stand the extra that ends the wait and small
 * decisions for the review, recap and promise rows.
 */
#include "list/WaitsRow.h"

#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "sending/Drafting.h"
#include "sending/OpenInSource.h"
#include "trackers/LinearCards.h"
#include "triage/Answers.h"

#include <QPointer>
#include <QVariantMap>
#include <vector>

namespace brx {

namespace {

// These ids tie the two halves together: waitsButtons puts them on the buttons and
// pressWaitsButton chooses the action by them.
const QString kWriteButton = QStringLiteral("write");
const QString kOpenButton = QStringLiteral("open");
const QString kReturnHint = QStringLiteral("↩");

// A primary button gets the key hint and " (Return)" after its help, so the two cannot disagree; a
// quiet one gets neither.
list::RowButton openButton(QString title, QString help, bool primary) {
    return {kOpenButton, std::move(title), primary ? help + QStringLiteral(" (Return)") : help,
            primary ? kReturnHint : QString(), primary, true};
}

} // namespace

bool list::showsWaitsRow(const Loop& loop) {
    return loop.kind == Loop::Kind::followUp &&
           (loop.source == Loop::Source::github || loop.source == Loop::Source::linear ||
            loop.source == Loop::Source::calendar);
}

std::vector<list::RowButton> list::waitsButtons(const AppModel& model, const Loop& loop) {
    const QString calendarHelp = QStringLiteral("Open the meeting in Google Calendar");
    switch (loop.source) {
    case Loop::Source::calendar:
        if (loop.counterpartEmail) {
            const QString first = cardFirstName(loop, model);
            // While the loop's id is among the drafting ones, the button changes its title and is
            // disabled, which also makes pressWaitsButton ignore it.
            const bool writing = listState(model).draftingLoopIDs().contains(loop.id);
            return {{kWriteButton, writing ? QStringLiteral("Writing…") : QStringLiteral("Write to ") + first,
                     QStringLiteral("Open a short note to ") + first +
                         QStringLiteral(" in Gmail, asking whether the time still works (Return)"),
                     kReturnHint, true, !writing},
                    openButton(QStringLiteral("Open in Calendar"), calendarHelp, false)};
        }
        return {openButton(QStringLiteral("Open in Calendar"), calendarHelp, true)};
    case Loop::Source::github:
        return {openButton(QStringLiteral("Open in GitHub"),
                           QStringLiteral("Open the pull request in GitHub, to nudge the reviewers there"), true)};
    case Loop::Source::linear:
        return {openButton(QStringLiteral("Open in Linear"), QStringLiteral("Open the issue in Linear, to ask where it is"),
                           true)};
    // Other sources have no buttons here, so a press on such a card finds no match and does
    // nothing.
    default:
        return {};
    }
}

std::vector<CardExtra> list::waitsExtras(AppModel& model, const Loop& loop) {
    CardExtra stop;
    stop.title = QStringLiteral("Stop waiting");
    stop.symbol = QStringLiteral("xmark");
    stop.help = QStringLiteral("Take this off your list, with Undo");
    // The id is copied because the action may run after the loop reference has gone; the model is
    // held by reference and must outlive the action.
    stop.action = [&model, id = loop.id] { markDone(model, id); };
    stop.animated = true;
    return {stop};
}

void list::pressWaitsButton(AppModel& model, const QString& id, const QString& buttonId) {
    const Loop* loop = findLoop(model, id);
    if (!loop)
        return;
    // The buttons are built from the state at the time of the press, not from what the view last
    // drew. A "write" press that arrives after drafting began therefore meets a disabled button
    // and is dropped.
    for (const RowButton& button : waitsButtons(model, *loop)) {
        if (button.id != buttonId || !button.enabled)
            continue;
        if (buttonId == kWriteButton)
            ai::openFollowUpProof(model, id);
        else
            sending::openInSource(model, id);
        return;
    }
}

// The keys are plain strings that the row view looks up, so renaming one here means renaming it
// there too.
QVariantList list::rowButtonsForView(const std::vector<RowButton>& buttons) {
    QVariantList list;
    for (const RowButton& b : buttons)
        list.push_back(QVariantMap{{QStringLiteral("id"), b.id},
                                   {QStringLiteral("title"), b.title},
                                   {QStringLiteral("help"), b.help},
                                   {QStringLiteral("shortcut"), b.shortcut},
                                   {QStringLiteral("primary"), b.primary},
                                   {QStringLiteral("enabled"), b.enabled}});
    return list;
}

bool list::reviewRowAnswersInvitation(const Loop& loop) {
    return loop.kind == Loop::Kind::review && loop.source == Loop::Source::calendar;
}

bool list::recapRowShowsEditBar(const AppModel& model, const Loop& loop) {
    return coreState(model).editingLoopID() == loop.id;
}

void list::promiseRowTask(AppModel& model, const Loop& loop) {
    // The read is handed off rather than awaited, and it gets a ModelPointer instead of the bare
    // reference.
    if (trackers::canMoveToLinear(model, loop))
        handOff(trackers::loadLinearTeams(ModelPointer(&model)), "Linear teams read");
}

} // namespace brx
