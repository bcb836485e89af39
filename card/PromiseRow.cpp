/*
 * Builds the button row and the extras of a promise card and carries out its presses.
 * promiseActions() derives the buttons from the loop and the model each time, and
 * pressPromiseButton() derives them again before acting, so a press counts only if the row still
 * offers that button enabled. Both go by the ids in PromiseButton, and a new button needs a branch
 * in each. Quick steps run at once, while writing, drafting and filing are handed off as tasks
 * that outlast the call.
 */
#include "card/PromiseRow.h"

#include "agents/AgentExtras.h"
#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "day/Booking.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/SlotStartText.h"
#include "sending/OpenInSource.h"
#include "sending/PutAway.h"
#include "trackers/FixCards.h"
#include "trackers/FixFiling.h"
#include "trackers/FixNotes.h"
#include "triage/Answers.h"
#include "triage/IntrosOwed.h"
#include "triage/InvestorUpdates.h"
#include "triage/PromiseActs.h"
#include "ui/CardLabels.h"

#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::list {

namespace {

// returnKeyLabel() splits the title into the label to show and an optional shortcut; without one
// the button gets an empty shortcut.
RowButton primary(const char* id, const QString& title, QString help) {
    const PrimaryLabelText label = returnKeyLabel(title);
    return {QString::fromLatin1(id), label.title, std::move(help), label.shortcut.value_or(QString()), true, true};
}


// The first case that fits wins: an unmerged fix with a pull request, then one whose pull request
// page can be opened, then plain Done. The first case reads loop.promise unchecked, so it relies
// on isUnmergedFix() holding only for a loop that has a promise. For pull request 42 the help
// begins "Open #42 on GitHub".
RowButton primaryButton(const Loop& loop) {
    const bool unmergedFix = trackers::isUnmergedFix(loop);
    if (unmergedFix && loop.promise->pullRequest)
        return primary(PromiseButton::review, QStringLiteral("Review on GitHub"),
                       QStringLiteral("Open #") + QString::number(loop.promise->pullRequest->number) +
                           QStringLiteral(" on GitHub to review and merge it. Brenvix never merges (Return)"));
    if (unmergedFix && trackers::pullRequestPage(loop)) {
        // The help names the agent of the cloud run, or says "the agent" when the loop has no such
        // run.
        const QString agent = loop.promise && loop.promise->cloudRun ? loop.promise->cloudRun->agentName
                                                                     : QStringLiteral("the agent");
        return primary(PromiseButton::openPage, QStringLiteral("Open the PR page"),
                       QStringLiteral("Open GitHub's page to make the pull request from ") + agent +
                           QStringLiteral("'s branch, then review it there (Return)"));
    }
    return primary(PromiseButton::done, QStringLiteral("Done"),
                   QStringLiteral("You've done it: close this card, with Undo (Return)"));
}

// Offered only when there is somewhere to write: an email address, or the Slack thread a fix came
// from. The title is chosen in order: a draft under way, an introduction's own title, an unmerged
// fix, then the general "Write to".
std::optional<RowButton> writeButton(const Loop& loop, const AppModel& model, bool drafting) {
    const bool fromSlack = trackers::isFixFromSlack(loop);
    if (!loop.counterpartEmail && !fromSlack)
        return std::nullopt;
    const QString first = cardFirstName(loop, model);
    const bool unmergedFix = trackers::isUnmergedFix(loop);
    const std::optional<QString> intro = triage::introActionTitle(loop, model);
    QString title;
    if (drafting)
        title = QStringLiteral("Writing…");
    else if (intro)
        title = *intro;
    else if (unmergedFix)
        title = QStringLiteral("Tell ") + first + QStringLiteral(" it's in hand");
    else
        title = QStringLiteral("Write to ") + first;
    QString help;
    if (unmergedFix)
        help = QStringLiteral("Draft a short note to ") + first + QStringLiteral(", in their ") +
               (fromSlack ? QStringLiteral("Slack ") : QString()) +
               QStringLiteral("thread, that it's being worked on. The card stays until the fix merges");
    else if (intro)
        help = QStringLiteral("Draft the email to read and send from here: asking first, then the introduction");
    else
        help = QStringLiteral("Draft an email to ") + first + QStringLiteral(" about this, to read and send from here");
    // Disabled while a draft is being written. pressPromiseButton() checks the same flag, so a
    // second press does not start a second draft.
    return quietRowButton(PromiseButton::write, title, help, !drafting);
}

QString trackerName(const AppModel& model) {
    const std::optional<FixTracker>& tracker = coreState(model).prefs().fixTracker;
    return tracker ? tracker->name : QStringLiteral("your tracker");
}

// Leaves out an extra that does not apply, so the caller can list its candidates in display order
// without testing each.
void addExtra(std::vector<CardExtra>& extras, std::optional<CardExtra> extra) {
    if (extra)
        extras.push_back(std::move(*extra));
}

// Opens the address the note gave, once written.
QCoro::Task<> writeAndOpen(ModelPointer model, QString id) {
    // The model is held through a pointer that can become null and is tested before and after the
    // await, because it may be gone by the time the note is written. The id is taken by value so
    // that it outlives the caller's string while the task is suspended.
    if (!model)
        co_return;
    std::optional<QUrl> address = co_await triage::followUpLink(*model, id);
    // No address means there is nothing to open, and the task just ends.
    if (model && address) (void)openWebLink (*model)(*address);
}

} // namespace

ButtonRow promiseActions(const Loop& loop, const AppModel& model, const std::optional<triage::PromisedInvite>& invite) {
    ButtonRow row;
    // One flag per loop, shared by the write and the update button: while it is set, both are
    // disabled and read "Writing…".
    const bool drafting = listState(model).draftingLoopIDs().contains(loop.id);
    // The primary goes in first and unconditionally, so lead is never empty and its first button
    // is the main step.
    row.lead.push_back(primaryButton(loop));
    if (std::optional<RowButton> write = writeButton(loop, model, drafting))
        row.lead.push_back(std::move(*write));
    // Needs both the connector, for the name, and the link, so a card with only one of them gets
    // no such button.
    if (loop.connector && loop.link)
        row.lead.push_back(quietRowButton(PromiseButton::openIn, QStringLiteral("Open in ") + loop.connector->name,
                                 QStringLiteral("See it in ") + loop.connector->name));
    if (invite)
        row.lead.push_back(quietRowButton(PromiseButton::invite, QStringLiteral("Send invite · ") + slotStartText(invite->slot),
                                 QStringLiteral("Put it on your calendar with ") + cardFirstName(loop, model) +
                                     QStringLiteral(" invited, with 8 seconds to undo")));
    // Unlike the write button, this one also needs a drafter: without one it stays visible as
    // "Draft it" but cannot be pressed.
    if (loop.update)
        row.lead.push_back(quietRowButton(PromiseButton::draftUpdate,
                                 drafting ? QStringLiteral("Writing…") : QStringLiteral("Draft it"),
                                 QStringLiteral("Write it in the shape of your last one, from what happened since; "
                                                "every number left for you"),
                                 !drafting && ai::drafter(model).has_value()));
    // While the issue is being filed the button stays in place, disabled and titled "Filing…",
    // which keeps a second press from filing it twice.
    if (trackers::offersFiling(model, loop)) {
        const bool filing = agentsState(model).filingIssues().contains(loop.id);
        row.lead.push_back(quietRowButton(PromiseButton::fileIssue, filing ? QStringLiteral("Filing…") : QStringLiteral("File issue"),
                                 QStringLiteral("File it as an issue in ") + trackerName(model) +
                                     QStringLiteral(", with the customers' words quoted and their names and addresses "
                                                    "left out"),
                                 !filing));
    }
    row.laterMenu = true;
    row.minSpacer = 4;
    row.extras = true;
    return row;
}

// Looks up the invitation itself. A caller that will also act on the invitation should find it
// once and pass it in, as pressPromiseButton() does.
ButtonRow promiseActions(const Loop& loop, const AppModel& model) {
    return promiseActions(loop, model, triage::inviteSlot(model, loop));
}

std::vector<CardExtra> promiseRowExtras(AppModel& model, const Loop& loop) {
    std::vector<CardExtra> extras;
    addExtra(extras, stopRunExtra(model, loop));
    addExtra(extras, issueExtra(model, loop));
    addExtra(extras, pullRequestExtra(model, loop));
    for (CardExtra& extra : agents::agentExtras(model, loop))
        extras.push_back(std::move(extra));
    addExtra(extras, moreTimeExtra(model, loop));
    addExtra(extras, holdExtra(model, loop));
    addExtra(extras, linearExtra(model, loop));
    if (sending::isMeetingPromise(loop)) {
        CardExtra notMine;
        notMine.title = QStringLiteral("Not mine");
        notMine.symbol = QStringLiteral("person.crop.circle.badge.xmark");
        notMine.help = QStringLiteral("Not your promise: close it without counting it as kept, with Undo");
        // The action can run after this call, so it keeps a copy of the id and not the loop. It
        // holds the model by reference, so the model must outlive the extra.
        notMine.action = [&model, id = loop.id] { sending::notMine(model, id); };
        notMine.animated = true;
        extras.push_back(std::move(notMine));
    }
    // Added without a condition and last, so the list always ends with Dismiss.
    extras.push_back(dismissExtra(model, loop));
    return extras;
}

bool promisePressIsAnimated(QStringView button) { return button == QLatin1String(PromiseButton::done); }

void pressPromiseButton(AppModel& model, const QString& id, QStringView button) {
    const Loop* found = findLoop(model, id);
    if (!found)
        return;
    // A copy, because the actions below may change the model's loops while this function still
    // reads from it.
    const Loop loop = *found;
    const std::optional<triage::PromisedInvite> invite = triage::inviteSlot(model, loop);
    // The row is rebuilt from the model as it is now, since the view may be showing an older one.
    // If "write" is pressed just after a draft began, the button is found but not enabled, and the
    // press is dropped.
    const ButtonRow row = promiseActions(loop, model, invite);
    if (!std::ranges::any_of(row.lead, [&](const RowButton& b) { return b.id == button && b.enabled; }))
        return;
    const ModelPointer self(&model);
    const auto is = [&](const char* name) { return button == QLatin1String(name); };
    // The branches read optional values without testing them, relying on the check above: "review"
    // is in the row only with a pull request, "openPage" only with a page, and "invite" only with
    // an invitation. Loosening that check, or the conditions in promiseActions(), would break
    // this.
    if (is(PromiseButton::review))
        openCardWebAddress(model, loop.promise->pullRequest->url.text);
    else if (is(PromiseButton::openPage))
        openCardWebAddress(model, trackers::pullRequestPage(loop)->text);
    else if (is(PromiseButton::done))
        markDone(model, id);
    else if (is(PromiseButton::write))
        handOff(writeAndOpen(self, id), "promise note");
    else if (is(PromiseButton::openIn))
        sending::openInSource(model, id);
    else if (is(PromiseButton::invite))
        day::book(model, invite->cardId, invite->slot);
    else if (is(PromiseButton::draftUpdate))
        handOff(triage::draftInvestorUpdate(self, id), "update draft");
    else if (is(PromiseButton::fileIssue))
        handOff(trackers::fileFixIssue(self, id, false), "fix filing");
}

} // namespace brx::list
