/*
 * Decides which one row of buttons a card shows, and turns that choice into the name and view file
 * the views use. kindActionRow looks at status, then at an agent's draft, then at the kind; it
 * passes on to mainActionRow the cards whose kind has no row of its own or whose own row does not
 * apply at the moment. Both only read the card and the model and keep nothing, so a choice is
 * stale once either changes. The key hint is worked out apart from the row, from the look-first
 * reasons.
 */
#include "list/ActionRow.h"

#include "list/WaitsRow.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/LookFirst.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include <optional>
#include <vector>

namespace brx::list {

namespace {

// Rows laid out across all take a spacing of 4; rows laid out down pass their own, 6 for approval
// and question, 8 for waiting.
ActionRowChoice acrossRow(ActionRow row) { return {row, 4}; }
ActionRowChoice downRow(ActionRow row, double spacing) { return {row, spacing}; }

bool isEdited(const Loop& loop, const AppModel& model) {
    return coreState(model).editingLoopID() == loop.id;
}

} // namespace

ActionRowChoice mainActionRow(const Loop& loop, const AppModel& model) {
    // Tested before the edit so that a card counting down keeps its Undo even while its id is
    // still the one being edited.
    if (loop.status == Loop::Status::sending)
        return {ActionRow::sending, 8};
    if (isEdited(loop, model))
        return acrossRow(ActionRow::editBar);
    if (loop.kind == Loop::Kind::followUp) {
        // A promise counts here only when neither a mail nor a Slack thread is there to write in;
        // with either one the follow-up goes through the tests below.
        if (loop.promise && !loop.gmail && !loop.slack)
            return acrossRow(ActionRow::promiseFollowUp);
        // Comes before the bounce test: a bounced follow-up that would also go to nobody gets the
        // noReply row.
        if (loop.repliesToNoReply())
            return acrossRow(ActionRow::noReply);
        if (loop.bouncedFrom)
            return acrossRow(ActionRow::bounced);
        return acrossRow(ActionRow::reply);
    }
    if (loop.repliesToNoReply())
        return acrossRow(ActionRow::noReply);
    return acrossRow(ActionRow::reply);
}

ActionRowChoice kindActionRow(const Loop& loop, const AppModel& model) {
    // Must stay first: a done card that still carries an agent draft would otherwise be offered
    // for sending.
    if (loop.status == Loop::Status::done)
        return {ActionRow::none, 0};
    if (loop.status == Loop::Status::sending)
        return mainActionRow(loop, model);
    // Also wins over an open edit: the edit bar comes from mainActionRow, which an unsent agent
    // draft never reaches.
    if (loop.agentDraft)
        return acrossRow(ActionRow::agentDraft);
    using K = Loop::Kind;
    switch (loop.kind) {
    case K::reply:
        break;
    case K::followUp:
        if (showsWaitsRow(loop))
            return acrossRow(ActionRow::waits);
        break;
    case K::review:
        return acrossRow(reviewRowAnswersInvitation(loop) ? ActionRow::invitation : ActionRow::review);
    case K::approval:
        return downRow(ActionRow::approval, 6);
    case K::question:
        return downRow(ActionRow::question, 6);
    case K::waiting:
        return downRow(ActionRow::waiting, 8);
    case K::promise: {
        const bool writing = loop.promise && loop.promise->writingSince;
        // Text still being written does not count as a draft. With a draft and writingSince set,
        // and no edit open, the card keeps the promise row; once writingSince is gone the same
        // card moves to the main row, as it does whenever it is being edited.
        if ((loop.hasDraft() && !writing) || isEdited(loop, model))
            break;
        return acrossRow(ActionRow::promise);
    }
    case K::handoff:
        return acrossRow(ActionRow::handoff);
    case K::recap:
        // Leaving the switch does not itself give the edit bar: mainActionRow tests the edited id
        // again.
        if (recapRowShowsEditBar(model, loop))
            break;
        return acrossRow(ActionRow::recap);
    case K::reminder:
        return acrossRow(ActionRow::reminder);
    }
    // Without a default in the switch, compilers that warn about unhandled enum values can point
    // out a new kind; until it gets a case it lands here.
    return mainActionRow(loop, model);
}

QString actionRowName(ActionRow row) {
    switch (row) {
    case ActionRow::none: return QStringLiteral("none");
    case ActionRow::sending: return QStringLiteral("sending");
    case ActionRow::editBar: return QStringLiteral("editBar");
    case ActionRow::promiseFollowUp: return QStringLiteral("promiseFollowUp");
    case ActionRow::noReply: return QStringLiteral("noReply");
    case ActionRow::bounced: return QStringLiteral("bounced");
    case ActionRow::reply: return QStringLiteral("reply");
    case ActionRow::agentDraft: return QStringLiteral("agentDraft");
    case ActionRow::waits: return QStringLiteral("waits");
    case ActionRow::review: return QStringLiteral("review");
    case ActionRow::invitation: return QStringLiteral("invitation");
    case ActionRow::approval: return QStringLiteral("approval");
    case ActionRow::question: return QStringLiteral("question");
    case ActionRow::waiting: return QStringLiteral("waiting");
    case ActionRow::promise: return QStringLiteral("promise");
    case ActionRow::handoff: return QStringLiteral("handoff");
    case ActionRow::recap: return QStringLiteral("recap");
    case ActionRow::reminder: return QStringLiteral("reminder");
    }
    return {};
}

// Rows can share a file, so the file alone does not tell them apart: approval, question and
// waiting all load LoopCardAgentRow.qml and differ by actionRowName.
QString actionRowFile(ActionRow row) {
    switch (row) {
    case ActionRow::none: return {};
    case ActionRow::sending: return QStringLiteral("LoopCardCountdownRow.qml");
    case ActionRow::editBar: return QStringLiteral("LoopCardEditBar.qml");
    case ActionRow::promiseFollowUp:
    case ActionRow::noReply: return QStringLiteral("LoopCardClosingRow.qml");
    case ActionRow::bounced:
    case ActionRow::reply: return QStringLiteral("LoopCardReplyRow.qml");
    case ActionRow::agentDraft: return QStringLiteral("LoopCardAgentDraftRow.qml");
    case ActionRow::waits: return QStringLiteral("LoopCardWaitsRow.qml");
    case ActionRow::review: return QStringLiteral("LoopCardReviewRow.qml");
    case ActionRow::invitation: return QStringLiteral("LoopCardInvitationRow.qml");
    case ActionRow::approval:
    case ActionRow::question:
    case ActionRow::waiting: return QStringLiteral("LoopCardAgentRow.qml");
    case ActionRow::promise: return QStringLiteral("LoopCardPromiseRow.qml");
    case ActionRow::handoff: return QStringLiteral("LoopCardStepsRow.qml");
    case ActionRow::recap: return QStringLiteral("LoopCardRecapRow.qml");
    case ActionRow::reminder: return QStringLiteral("LoopCardReminderRow.qml");
    }
    return {};
}

QString sendKeyHint(const Loop& loop, const AppModel& model) {
    // Answered before the reasons are gathered, since the classic look has no look-first step and
    // would not use them.
    if (coreState(model).prefs().classicLook) return QStringLiteral("\u21A9");
    return sendKeyHint(model, LookFirst::reasons(loop, std::nullopt, model));
}

QString sendKeyHint(const AppModel& model, const std::vector<QString>& lookFirstReasons) {
    // The look is tested again because callers can come straight here with reasons in hand.
    if (coreState(model).prefs().classicLook || lookFirstReasons.empty()) return QStringLiteral("\u21A9");
    return LookFirst::kConfirmShortcut.toString();
}

} // namespace brx::list
