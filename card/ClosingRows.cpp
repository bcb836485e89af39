/*
 * Turns a loop and the model's present state into button rows as plain data. The row builders only
 * read the model, so a row is a snapshot and shows a change in drafting, account or look only once
 * it is built again. Each row takes its primary label from a label function and puts its buttons
 * together through one helper. The coroutine at the end is the part that acts: it waits for a
 * drafted address and then opens it.
 */
#include "card/ClosingRows.h"

#include "foundation/APIError.h"
#include "list/ActionRow.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "triage/PromiseChecks.h"

#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::list {

namespace {

// A label without a shortcut gives an empty string here. The button starts out enabled; a caller
// that wants it off changes it afterwards, as promiseFollowUpRow does.
RowButton closingButton(const char* id, const PrimaryLabelText& label, bool primary, QString help) {
    return {QString::fromLatin1(id), label.title, std::move(help), label.shortcut.value_or(QString()), primary, true};
}

} // namespace

PrimaryLabelText writeToLabel(const Loop& loop, const AppModel& model, bool drafting) {
    return returnKeyLabel(drafting ? QStringLiteral("Writing\u2026")
                                   : QStringLiteral("Write to ") + cardFirstName(loop, model));
}

ButtonRow promiseFollowUpRow(const Loop& loop, const AppModel& model) {
    ButtonRow row;
    // A note from sendAccountNote rules the button out just as a missing address does. The lead
    // part then stays empty, and the row holds only the Later menu and "Stop waiting".
    if (loop.counterpartEmail && !sendAccountNote(model, loop)) {
        // The one flag picks the title and disables the button, so "Writing…" cannot stand on a
        // button that still takes a press.
        const bool drafting = listState(model).draftingLoopIDs().contains(loop.id);
        RowButton write = closingButton(SendButton::writeTo, writeToLabel(loop, model, drafting), true,
                                        QStringLiteral("Open a drafted email to ") + cardFirstName(loop, model) +
                                            QStringLiteral(" about this (Return)"));
        write.enabled = !drafting;
        row.lead.push_back(write);
    }
    row.laterMenu = true;
    row.closing.push_back(closingButton(SendButton::stopWaiting, {QStringLiteral("Stop waiting"), {}, {}}, false,
                                        QStringLiteral("Take this off your list, with Undo")));
    return row;
}

PrimaryLabelText closeLabel(const Loop& loop, const AppModel& model) {
    // This test of the kind has to match the one in noReplyRow, which picks the button's id and
    // help; otherwise the title would promise another action than the id names.
    return {loop.kind == Loop::Kind::followUp ? QStringLiteral("Stop waiting") : QStringLiteral("Done"),
            sendKeyHint(loop, model), std::nullopt};
}

ButtonRow noReplyRow(const Loop& loop, const AppModel& model) {
    ButtonRow row;
    const bool followUp = loop.kind == Loop::Kind::followUp;
    row.lead.push_back(closingButton(followUp ? SendButton::stopWaiting : SendButton::done, closeLabel(loop, model),
                                     true,
                                     followUp ? QStringLiteral("Take this off your list, with Undo (Return)")
                                              : QStringLiteral("You did what it asked (paid it, approved it, handled "
                                                               "it elsewhere): close it as done, with Undo (Return)")));
    row.laterMenu = true;
    // Follow-ups are left out by the kind test, so "Dismiss" only ever stands next to "Done",
    // which its help text counts on.
    if (loop.kind == Loop::Kind::reply && coreState(model).prefs().classicLook)
        row.closing.push_back(closingButton(SendButton::dismiss, {QStringLiteral("Dismiss"), {}, {}}, false,
                                            QStringLiteral("Nothing for you to do here: close it, with Undo. Did what "
                                                           "it asked? Done, beside it")));
    row.minSpacer = 4;
    row.extras = true;
    return row;
}

// The id is taken by value so that the coroutine keeps its own copy while it is suspended.
QCoro::Task<> writeDraftedEmail(AppModel& model, QString id) {
    // Made before the wait and tested after it, since the model may be gone on resuming. Past the
    // co_await, reach the model through this pointer and not through the reference.
    ModelPointer alive(&model);
    const std::optional<QUrl> address = co_await triage::checkPromise(model, id, true);
    if (alive && address) (void)openWebLink (*alive)(*address);
}

} // namespace brx::list
