/*
 * Chooses the buttons under a reply-like card, with their titles, helps and Return hints, and
 * carries out a press. replyActions picks the leading buttons by whether the card holds a draft,
 * can be given one, or must be answered where it came from, then may add a closing one by kind.
 * sendsOnReturn decides whether Return is Send's key, and the send button's hint and Edit's help
 * follow it. A press comes back as a button id with the card's id, from which pressRowButton
 * starts the work.
 */
#include "list/ReplyRow.h"

#include "agents/AgentDraftTexts.h"
#include "agents/AgentLaunch.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "list/ActionRow.h"
#include "list/PrimaryTitle.h"
#include "model/AgentDecision.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/LookFirst.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/Toast.h"
#include "model/records/AddressList.h"
#include "model/records/CodingAgent.h"
#include "model/records/SimpleAction.h"
#include "sending/Drafting.h"
#include "sending/OpenInSource.h"
#include "sending/RecipientLines.h"
#include "sending/SendLoop.h"
#include "trackers/FixCards.h"
#include "triage/Answers.h"
#include "triage/Intros.h"
#include "triage/ReplyRecipients.h"
#include <optional>
#include <vector>

namespace brx::list {

namespace {

const QString kUndoWindow = QStringLiteral(", with 8 seconds to undo");
const QString kReturn = QStringLiteral(" (Return)");

bool classic(const AppModel& model) {
    return coreState(model).prefs().classicLook;
}

// A reply (only) whose reply leaves anyone on To or Cc besides the sender.
bool repliesToAll(const Loop& loop, const AppModel& model) {
    // The kind is tested first, so a follow-up or a recap never counts as a reply to all, whoever
    // is on its Cc.
    if (loop.kind != Loop::Kind::reply)
        return false;
    const ReplyRecipients r = replyRecipients(loop, false, model);
    return !r.to.empty() || !r.cc.empty();
}

// "Slack" for a Slack card, else "Gmail": where "Reply in" opens it.
QString replyPlace(const Loop& loop) {
    return loop.source == Loop::Source::slack ? QStringLiteral("Slack") : QStringLiteral("Gmail");
}

RowButton button(const char* id, QString title, bool primary, QString help) {
    // Filled by position, with the help before the primary flag, unlike the parameters above; a
    // change to RowButton's field order must be matched here.
    return {QString::fromLatin1(id), std::move(title), std::move(help), QString(), primary, true};
}

// `keyHint` is the send key's hint when it is known already.
RowButton sendButton(const Loop& loop, const AppModel& model, const std::optional<QString>& keyHint) {
    RowButton b = button(SendButton::send, primaryTitle(model, loop, !classic(model)), true, sendHelp(loop, model));
    // The hint is set only while Return sends. One passed in spares a call to sendKeyHint.
    if (sendsOnReturn(loop, model))
        b.shortcut = keyHint ? *keyHint : sendKeyHint(loop, model);
    // With no rewrite running the optional is empty and unequal to every id, so Send stays
    // enabled; only the card being rewritten loses it.
    b.enabled = listState(model).rewritingLoopID() != loop.id;
    return b;
}

// The help names Return exactly when sendsOnReturn is false, which it also is for a recap.
RowButton editButton(const Loop& loop, const AppModel& model) {
    QString help;
    if (loop.kind == Loop::Kind::recap)
        help = QStringLiteral("Read and change the recap before sending (Return)");
    else if (sendsOnReturn(loop, model))
        help = QStringLiteral("Change the draft before sending");
    else
        help = QStringLiteral("Read who it goes to and change the draft before sending (Return)");
    return button(SendButton::edit, QStringLiteral("Edit"), false, help);
}

RowButton replyInButton(const Loop& loop, bool primary) {
    const QString place = replyPlace(loop);
    RowButton b = button(SendButton::replyIn, QStringLiteral("Reply in ") + place, primary,
                         QStringLiteral("Open the conversation in ") + place + QStringLiteral(" to reply there") +
                             (primary ? kReturn : QString()));
    // Taken without a test, so returnKeyLabel must give a shortcut for this title. Only the
    // primary form claims Return; beside "Draft a reply" the key is already taken.
    if (primary)
        b.shortcut = *returnKeyLabel(b.title).shortcut;
    return b;
}

RowButton stopWaitingButton(QString help) {
    return button(SendButton::stopWaiting, QStringLiteral("Stop waiting"), false, std::move(help));
}

} // namespace

bool sendsOnReturn(const Loop& loop, const AppModel& model) {
    if (loop.kind == Loop::Kind::recap)
        return false;
    // The look is tested first, so outside the classic look the recipient reasons are not worked
    // out at all.
    if (classic(model) && !LookFirst::recipientReasons(loop, model).empty())
        return false;
    return !dayState(model).handOffNotes().contains(loop.id);
}

// The first case that fits wins, so their order matters: an introduction comes before an update,
// and both before the test for a missing name. For a follow-up to Ana, `naming` gives "Nudge Ana",
// and without it the title is "Nudge".
QString sendTitle(const Loop& loop, const AppModel& model, bool naming) {
    const QString person = cardFirstName(loop, model);
    const bool followUp = loop.kind == Loop::Kind::followUp;
    if (const std::optional<QString> introduced = introducedNames(loop, model))
        return naming ? QStringLiteral("Send to ") + *introduced : QStringLiteral("Send");
    const bool replyAll = repliesToAll(loop, model);
    if (loop.update)
        return QStringLiteral("Open in Gmail");
    if (person.isEmpty() || !naming)
        return followUp ? QStringLiteral("Nudge") : replyAll ? QStringLiteral("Reply all") : QStringLiteral("Send");
    if (loop.kind == Loop::Kind::recap)
        return replyAll ? QStringLiteral("Reply all") : QStringLiteral("Send");
    // A reply that goes elsewhere gets a title with no name, as naming the card's person would
    // mislead.
    if (loop.replyGoesElsewhere())
        return followUp ? QStringLiteral("Nudge") : QStringLiteral("Send");
    if (followUp)
        return QStringLiteral("Nudge ") + person;
    if (replyAll)
        return QStringLiteral("Reply all");
    if (loop.gmail) {
        // With two or more reply-to addresses one name would be too few, so the title stays plain.
        // A single address, or a list that can't be split, goes on to the named title.
        const std::optional<TextList> replyTo = splitAddressList(loop.gmail->replyTo);
        if (replyTo && replyTo->size() >= 2)
            return QStringLiteral("Send");
    }
    return (loop.source == Loop::Source::slack ? QStringLiteral("Reply to ") : QStringLiteral("Send to ")) + person;
}

QString sendTitle(const SimpleAction& action, const Loop& loop, const AppModel& model) {
    using Case = SimpleAction::Case;
    if (action.which() == Case::sendAgentDraft && loop.agentDraft)
        return agents::sendLabel(*loop.agentDraft, !classic(model));
    if (action.which() != Case::send && action.which() != Case::nudge)
        return action.title();
    const QString title = primaryTitle(model, loop, !classic(model));
    if (title != QLatin1String("Reply all"))
        return title;
    const ReplyRecipients plain = replyRecipients(loop, false, model);
    // Reply-to addresses are counted apart from To and Cc: with two people on To, one on Cc and
    // one reply-to address the title is "Send to all 4". Without Gmail the sender counts as 1.
    const std::size_t replyTo = loop.gmail ? replyToAddresses(loop.gmail->replyTo).size() : 1;
    return QStringLiteral("Send to all ") + QString::number(plain.to.size() + plain.cc.size() + replyTo);
}

QString sendHelp(const Loop& loop, const AppModel& model) {
    const QString first = cardFirstName(loop, model);
    const bool onReturn = sendsOnReturn(loop, model);
    switch (loop.kind) {
    case Loop::Kind::recap: return QStringLiteral("Send this recap to everyone listed") + kUndoWindow;
    case Loop::Kind::promise: return QStringLiteral("Send this email to ") + first + kUndoWindow + kReturn;
    case Loop::Kind::followUp:
        return onReturn ? QStringLiteral("Send this nudge to ") + first + kUndoWindow + kReturn
                        : QStringLiteral("Send this nudge to everyone listed") + kUndoWindow;
    default: break;
    }
    if (introducedNames(loop, model)) {
        // Uses the line of recipients when there is one, else the first name alone. This comes
        // before the Return test, so an introduction names its people even when Return does not
        // send.
        const QString to = sending::replyRecipientsLine(loop, model).value_or(first);
        return QStringLiteral("Send this reply to ") + to + kUndoWindow + (onReturn ? kReturn : QString());
    }
    if (!onReturn)
        return QStringLiteral("Send this reply to everyone listed") + kUndoWindow;
    // For example, Ana with someone else on Cc gives "Send this reply to Ana and everyone else on
    // the email, with 8 seconds to undo (Return)".
    const ReplyRecipients people = replyRecipients(loop, false, model);
    const QString others = people.to.empty() && people.cc.empty() ? QString()
                                                                   : QStringLiteral(" and everyone else on the email");
    return QStringLiteral("Send this reply to ") + first + others + kUndoWindow + kReturn;
}

ButtonRow replyActions(const Loop& loop, const AppModel& model, const std::optional<QString>& keyHint) {
    ButtonRow row;
    row.minSpacer = 4;
    const bool followUpWithoutDraft = loop.kind == Loop::Kind::followUp && !loop.draft;
    if (loop.hasDraft()) {
        // When sendAccountNote gives a note, Send is left off and Edit leads the row.
        if (!sendAccountNote(model, loop)) row.lead.push_back(sendButton(loop, model, keyHint));
        row.lead.push_back(editButton(loop, model));
    } else if (ai::canDraft(model, loop)) {
        const PrimaryLabelText label = returnKeyLabel(QStringLiteral("Draft a reply"));
        RowButton draft = button(SendButton::draftReply, label.title, true,
                                 QStringLiteral("Write a draft in your voice to review before sending (Return)"));
        draft.shortcut = *label.shortcut;
        // Off while this card's draft is being written, so the button can't ask for it twice.
        draft.enabled = !listState(model).draftingLoopIDs().contains(loop.id);
        row.lead.push_back(draft);
        if (loop.kind != Loop::Kind::reply)
            row.lead.push_back(replyInButton(loop, false));
    } else {
        row.lead.push_back(replyInButton(loop, true));
    }
    if (trackers::isCustomerReport(loop)) {
        const std::vector<CodingAgent> agents = agents::codingAgents(model, loop);
        if (!agents.empty()) {
            // The first agent names the button, and pressRowButton starts the first agent too; the
            // two must keep to the same choice.
            const QString name = codingAgentButtonName(agents.front());
            row.lead.push_back(button(
                SendButton::fixIn, QStringLiteral("Fix in ") + name, false,
                QStringLiteral("Open ") + name + QStringLiteral(" with ") + cardFirstName(loop, model) +
                    QStringLiteral("'s ") +
                    (loop.source == Loop::Source::slack ? QStringLiteral("message") : QStringLiteral("email")) +
                    QStringLiteral(" written up: it reproduces it and plans first, and nothing runs until you start "
                                   "it there. This card becomes the fix, followed until it merges")));
        }
    }
    row.laterMenu = true;
    // At most one closing button is added. A reply outside the classic look, a promise, or a
    // follow-up with a draft gets none.
    if (loop.kind == Loop::Kind::reply && classic(model))
        row.closing.push_back(button(SendButton::dismiss, QStringLiteral("Dismiss"), false,
                                     QStringLiteral("Nothing for you to do here: close it without replying, with "
                                                    "Undo (X). Did what it asked? Done, beside it (D)")));
    else if (loop.kind == Loop::Kind::recap)
        row.closing.push_back(button(SendButton::skip, dismissTitle(loop), false,
                                     QStringLiteral("No recap for this meeting: close it without sending, with Undo")));
    else if (followUpWithoutDraft)
        row.closing.push_back(stopWaitingButton(QStringLiteral("Take this off your list without nudging, with Undo")));
    row.extras = !followUpWithoutDraft;
    return row;
}

ButtonRow bouncedActions(const Loop&, const AppModel&) {
    ButtonRow row;
    RowButton open = button(SendButton::openInGmail, QStringLiteral("Open in Gmail"), true,
                            QStringLiteral("Open the email in Gmail to check the address and write again (Return)"));
    open.shortcut = *returnKeyLabel(open.title).shortcut;
    row.lead.push_back(open);
    row.laterMenu = true;
    row.closing.push_back(stopWaitingButton(QStringLiteral("Take this off your list, with Undo")));
    return row;
}

QString dismissTitle(const Loop& loop) {
    // With no default case, a compiler that warns of unhandled enum values points at a kind added
    // later; the return after the switch still covers a value outside the list.
    switch (loop.kind) {
    case Loop::Kind::reply:
    case Loop::Kind::review: return QStringLiteral("Not for me");
    case Loop::Kind::followUp: return QStringLiteral("Stop waiting");
    case Loop::Kind::waiting: return QStringLiteral("Got it");
    case Loop::Kind::recap: return QStringLiteral("Skip");
    case Loop::Kind::handoff: return loop.agentDraft ? QStringLiteral("Don\u2019t send") : QStringLiteral("Remove");
    case Loop::Kind::promise: return offersNotMine(loop) ? QStringLiteral("Not mine") : QStringLiteral("Dismiss");
    case Loop::Kind::approval:
    case Loop::Kind::question:
    case Loop::Kind::reminder: return QStringLiteral("Dismiss");
    }
    return QStringLiteral("Dismiss");
}

bool pressIsAnimated(QStringView id) {
    // An id not listed, such as Edit's, gives false, so a new button that changes the list must be
    // added here.
    for (const char* animated : {SendButton::send, SendButton::fixIn, SendButton::dismiss, SendButton::skip,
                                 SendButton::stopWaiting, SendButton::done, SendButton::save, SendButton::undo})
        if (id == QLatin1String(animated))
            return true;
    return false;
}

// Ids with no branch, such as undo, save or cancel, do nothing here. Stop waiting and Done both
// mark the card done, while Dismiss and Skip dismiss it.
void pressRowButton(AppModel& model, const QString& id, QStringView button) {
    const auto is = [&](const char* name) { return button == QLatin1String(name); };
    if (is(SendButton::send))
        sending::sendLoop(model, id);
    else if (is(SendButton::edit))
        coreState(model).setEditingLoopID(id);
    else if (is(SendButton::draftReply))
        ai::draftCard(model, id);
    else if (is(SendButton::replyIn) || is(SendButton::openInGmail))
        sending::openInSource(model, id);
    else if (is(SendButton::dismiss) || is(SendButton::skip))
        dismissLoop(model, id, 0);
    else if (is(SendButton::stopWaiting) || is(SendButton::done))
        markDone(model, id);
    else if (is(SendButton::fixIn)) {
        // The card may have gone or its agents changed since the row was drawn, so both are read
        // again; with no card or no agent the press does nothing.
        const Loop* card = findLoop(model, id);
        const std::vector<CodingAgent> agents = card ? agents::codingAgents(model, *card) : std::vector<CodingAgent>{};
        if (!agents.empty())
            (void)agents::startCodingAgent(model, id, agents.front(), std::nullopt);
    }
}

} // namespace brx::list
