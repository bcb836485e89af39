/*
 * Picks the two buttons of an item, carries out a pressed one and words the line shown meanwhile.
 * simpleActions reads the model into inputs and hands them to chooseSimpleActions, which looks
 * only at the card and those inputs, so a rule that needs more of the model needs a new input.
 * performSimpleAction passes a press on to the area that owns the work, after an open check and an
 * in-flight entry where the action calls for them. progressLine takes no part in the choice and
 * reads the card and model itself.
 */
#include "list/SimpleActions.h"
#include "model/records/RecipientLine.h"
#include "sending/AgentDraftActions.h"

#include "agents/AgentAsks.h"
#include "agents/AgentLaunch.h"
#include "agents/HandoffSteps.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "model/ActionsInFlight.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/CodingAgent.h"
#include "model/records/FirstName.h"
#include "model/records/PeopleBook.h"
#include "sending/Drafting.h"
#include "sending/OpenInSource.h"
#include "sending/PutAway.h"
#include "sending/RecapClose.h"
#include "sending/RecipientLines.h"
#include "sending/SendLoop.h"
#include "trackers/FixCards.h"
#include "triage/Answers.h"
#include "triage/Intros.h"
#include "triage/IntrosOwed.h"
#include "triage/InvitationAnswer.h"
#include "triage/PromiseActs.h"
#include "triage/PromiseChecks.h"
#include "triage/ReplyRecipients.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::list {

namespace {

Q_LOGGING_CATEGORY(lcSimpleActions, "brenvix.list")

using C = SimpleAction::Case;
using Kind = Loop::Kind;
using Source = Loop::Source;

SimpleActions pair(std::optional<SimpleAction> primary, std::optional<SimpleAction> secondary) {
    return {std::move(primary), std::move(secondary)};
}

// The recap's Slack post has a channel and text that is not blank.
bool slackPostReady(const Loop& card) {
    return card.recap && card.recap->slack && card.recap->slack->channel && hasNonBlankText(card.recap->slack->text);
}

// Stop waiting is offered on every path, and the first match decides the button beside it. The
// order carries meaning: a draft on a card from a tracker or on a bounced one does not lead to a
// nudge.
SimpleActions followUpActions(const Loop& card, const SimpleActionInputs& inputs, const QString& name,
                              bool nameUsable, const std::optional<SimpleAction>& openAction) {
    const SimpleAction stop(C::stopWaiting);
    const bool fromTracker =
        card.source == Source::calendar || card.source == Source::github || card.source == Source::linear;
    // The source rows come before the bare ones: a bare follow-up from the
    // calendar is a calendar follow-up.
    if (card.source == Source::calendar && nameUsable)
        return pair(SimpleAction::writeTo(name), stop);
    // Reached by GitHub and Linear cards, and by calendar cards without a usable name. The
    // source's own name stands in when openInPlace has no answer, so this button always has a
    // label.
    if (fromTracker) {
        QString place;
        if (const std::optional<QString> in = openInPlace(card))
            place = *in;
        else
            place = card.source == Source::calendar ? QStringLiteral("Calendar") : sourceDisplayName(card.source);
        return pair(SimpleAction::open(place), stop);
    }
    if (card.isBareFollowUp())
        return pair(nameUsable ? std::optional(SimpleAction::writeTo(name)) : std::nullopt, stop);
    // Neither a nudge nor a draft is offered towards a no-reply sender, so stop waiting moves to
    // the front and stands alone.
    if (card.repliesToNoReply())
        return pair(stop, std::nullopt);
    // Comes before the draft rules, so a bounced card offers to open the source instead of another
    // send.
    if (card.bouncedFrom)
        return pair(openAction, stop);
    if (card.hasDraft())
        return pair(SimpleAction(C::nudge), stop);
    if (inputs.canDraft)
        return pair(SimpleAction(C::draftReply), stop);
    return pair(openAction, stop);
}

// Done is on every path; it is the quieter button while there is something to send, review or
// start, and moves to the front otherwise.
SimpleActions promiseActions(const Loop& card, const SimpleActionInputs& inputs, const QString& name,
                             bool nameUsable) {
    const SimpleAction done(C::done);
    // A draft with writingSince set is not offered for sending; the card goes on to the later
    // rules as if it had none.
    if (card.hasDraft() && !(card.promise && card.promise->writingSince))
        return pair(SimpleAction(C::send), done);
    if (card.promise && card.promise->pullRequest && trackers::isUnmergedFix(card))
        return pair(SimpleAction::review(card.promise->pullRequest->url), done);
    // Once workStartedAt is set, starting is no longer offered, even if an agent is available.
    if (!card.workStartedAt && inputs.agent)
        return pair(SimpleAction::start(*inputs.agent), done);
    if (nameUsable)
        return pair(done, SimpleAction::writeTo(name));
    return pair(done, std::nullopt);
}

SimpleActions recapActions(const Loop& card, const SimpleActionInputs& inputs) {
    const SimpleAction skip(C::skip);
    const bool ready = meetings::recapHasSomethingToSend(card);
    // Nothing can go from an account that is not connected here.
    if (ready && !inputs.accountNoteAbsent)
        return pair(std::nullopt, skip);
    // Reached when there is nothing to send or the account is no obstacle. Without anything to
    // send, only work for an agent keeps a primary button.
    if (!ready && !inputs.recapWork)
        return pair(std::nullopt, skip);
    // Close the loop stands for more than an email: agent work or a Slack post. What remains after
    // it is a recap that is ready with neither, and that gets the plain send.
    if (inputs.recapWork || slackPostReady(card))
        return pair(SimpleAction(C::closeLoop), skip);
    return pair(SimpleAction(C::sendRecap), skip);
}

// Writes the note a "Write to" press asks for and opens it in the browser;
// nothing opens when no address comes back. The item stays in flight until
// the task ends.
QCoro::Task<> writeTo(ModelPointer model, QString id, bool promise, ActionsInFlight::Entry inFlight) {
    // Held in the body, so that the item leaves the set as the task ends.
    const ActionsInFlight::Entry held = std::move(inFlight);
    // The model is tested here and again after the wait, because it may go away while the task is
    // suspended. The id is taken by value for the same reason: the caller's string need not last
    // that long.
    if (!model)
        co_return;
    std::optional<QUrl> address;
    if (promise) {
        address = co_await triage::followUpLink(*model, id);
    } else {
        const bool compose = true;
        address = co_await triage::checkPromise(*model, id, compose);
    }
    if (model && address) (void)openWebLink (*model)(*address);
}

// Names only the parts still to go: email and post together, the post alone, or the recap in all
// other cases. A missing emailSent counts as not sent, and the email also needs recipients and a
// draft on the card.
QString recapWords(const RecapRef& recap, const Loop& loop) {
    const QString place = recap.slack && recap.slack->place ? *recap.slack->place : QStringLiteral("Slack");
    const bool postReady = recap.slack && recap.slack->channel && hasNonBlankText(recap.slack->text);
    const bool emailPending = !recap.to.empty() && !recap.emailSent.value_or(false) && loop.hasDraft();
    if (emailPending && postReady)
        return QStringLiteral("Sending the recap and posting in ") + place;
    if (!emailPending && postReady)
        return QStringLiteral("Posting in ") + place;
    return QStringLiteral("Sending the recap");
}

} // namespace

SimpleActions chooseSimpleActions(const Loop& card, const SimpleActionInputs& inputs) {
    const QString name = firstName(card.counterpart);
    // Both are needed: a name without an address gives nobody to write to, and an address without
    // a name leaves the button without a label.
    const bool nameUsable = card.counterpartEmail.has_value() && !name.isEmpty();
    std::optional<SimpleAction> openAction;
    if (const std::optional<QString> place = openInPlace(card))
        openAction = SimpleAction::open(*place);

    // Stands before the switch so that an agent's draft outranks the rules of every kind.
    if (card.agentDraft)
        return pair(SimpleAction(C::sendAgentDraft), SimpleAction(C::done));

    switch (card.kind) {
    case Kind::reply: {
        const SimpleAction done(C::done);
        if (card.repliesToNoReply())
            return pair(done, SimpleAction(C::dismiss));
        // An existing draft comes before asking for a new one. When neither is possible, opening
        // the source is the fallback, and the primary stays empty if there is no place to open.
        if (card.hasDraft())
            return pair(SimpleAction(C::send), done);
        if (inputs.canDraft)
            return pair(SimpleAction(C::draftReply), done);
        return pair(openAction, done);
    }
    case Kind::followUp: return followUpActions(card, inputs, name, nameUsable, openAction);
    case Kind::review:
        // A review from elsewhere is opened at its source. On a calendar card, a proposal with a
        // draft offers only the send; without both, the card is answered as an invitation.
        if (card.source != Source::calendar)
            return pair(openAction, SimpleAction(C::done));
        if (card.proposal && card.hasDraft())
            return pair(SimpleAction(C::send), std::nullopt);
        return pair(SimpleAction(C::accept), SimpleAction(C::decline));
    case Kind::approval: return pair(SimpleAction(C::allow), SimpleAction(C::deny));
    case Kind::question:
        // A question has no primary button; the quieter one either sets a review request aside or
        // leaves the answer to the terminal.
        return pair(std::nullopt, SimpleAction(agents::isReviewRequest(card) ? C::notNow : C::answerInTerminal));
    case Kind::waiting:
        // The same action either way, but in the quieter place while the turn is held for a
        // prompt.
        if (inputs.held)
            return pair(std::nullopt, SimpleAction(C::gotIt));
        return pair(SimpleAction(C::gotIt), std::nullopt);
    case Kind::promise: return promiseActions(card, inputs, name, nameUsable);
    case Kind::handoff: return pair(SimpleAction(C::nextStep), std::nullopt);
    case Kind::recap: return recapActions(card, inputs);
    case Kind::reminder: return pair(SimpleAction(C::done), SimpleAction(C::dismiss));
    }
    return {};
}

// Gathers each answer the choice needs in one place, so that chooseSimpleActions can be run on
// plain values without a model.
SimpleActionInputs simpleActionInputs(const AppModel& model, const Loop& card) {
    SimpleActionInputs in;
    // The order of the offered agents matters, as only the first is used. With none offered the
    // agent stays empty and the start button does not appear.
    if (const std::vector<CodingAgent> offered = agents::codingAgents(model, card); !offered.empty())
        in.agent = offered.front();
    in.canDraft = ai::canDraft(model, card);
    in.held = agentsState(model).heldForPrompt().contains(card.id);
    // Only a recap asks which of its meeting's promises an agent could start.
    in.recapWork = card.kind == Kind::recap && !meetings::closeLoopStarts(model, card).empty();
    // Turned round: a note from sendAccountNote means that something about the account stands in
    // the way, and recapActions then drops its primary button.
    in.accountNoteAbsent = !sendAccountNote(model, card);
    return in;
}

SimpleActions simpleActions(const AppModel& model, const Loop& card) {
    return chooseSimpleActions(card, simpleActionInputs(model, card));
}

namespace {

// The actions that send or answer something: each goes only from an item
// that is open now, so a second press while the first is under way (the
// item sending, answered or closed) does nothing.
bool sendsOrAnswers(SimpleAction::Case which) {
    switch (which) {
    case C::send:
    case C::nudge:
    case C::sendAgentDraft:
    case C::sendRecap:
    case C::closeLoop:
    case C::accept:
    case C::maybe:
    case C::decline:
    case C::allow:
    case C::deny: return true;
    default: return false;
    }
}

} // namespace

void performSimpleAction(AppModel& model, const SimpleAction& action, const QString& id) {
    // A press that sends, answers or writes holds the item in flight until
    // its work has gone as far as it goes here (for "Write to", until its
    // task ends): a second press meanwhile, from any button, key or menu,
    // does nothing.
    const bool sends = sendsOrAnswers(action.which());
    std::optional<ActionsInFlight::Entry> inFlight;
    // Write to takes an in-flight entry like the sends but skips the open check. The other actions
    // pass straight to the switch.
    if (sends || action.which() == C::writeTo) {
        if (sends) {
            // Looked up at the moment of the press, since the item may have closed or gone after
            // its buttons were drawn.
            const Loop* live = findLoop(model, id);
            if (!live || live->status != Loop::Status::open) {
                qCInfo(lcSimpleActions) << "left an action on an item that is not open now";
                return;
            }
        }
        // No entry comes back while the same item holds one. For the sends the entry lives in this
        // function and is given up on return; from then on the open check is what stops a repeat.
        inFlight = ActionsInFlight::of(model).enter(id);
        if (!inFlight) {
            qCInfo(lcSimpleActions) << "left a press on an item whose last action is still under way";
            return;
        }
    }
    switch (action.which()) {
    case C::start: (void)agents::startCodingAgent(model, id, action.agent(), std::nullopt); return;
    case C::writeTo: {
        // The name only labels the button; what is written is the
        // operation's.
        const Loop* card = findLoop(model, id);
        // Read before the task starts. An item that is no longer found counts as not a promise.
        const bool promise = card && card->kind == Kind::promise;
        // The entry moves into the task, so the item stays in flight after this function returns.
        // It is set here because the block above also runs for this case.
        handOff(writeTo(ModelPointer(&model), id, promise, std::move(*inFlight)), "write to");
        return;
    }
    case C::open: sending::openInSource(model, id); return;
    case C::review: {
        // The address came with the card: only a web page over https opens.
        const QUrl page(action.url().text, QUrl::StrictMode);
        if (!page.isValid() || page.scheme() != QLatin1String("https") || page.host().isEmpty()) {
            qCWarning(lcSimpleActions) << "refused a pull request address that is not an https page";
            return;
        }
        (void)openWebLink(model)(page);
        return;
    }
    case C::send:
    case C::nudge: sending::sendLoop(model, id); return;
    case C::sendAgentDraft: sending::sendAgentDraft(model, id); return;
    case C::draftReply: ai::draftCard(model, id); return;
    // Three labels for one operation: whichever was shown, the item is marked done.
    case C::done:
    case C::stopWaiting:
    case C::gotIt: markDone(model, id); return;
    case C::dismiss:
    case C::skip:
    case C::notForMe: dismissLoop(model, id, 0); return;
    case C::nextStep: agents::doNextHandoffStep(model, id); return;
    // Only a promise from a meeting has an operation of its own for this; any other item, or one
    // no longer found, is dismissed.
    case C::notMine: {
        const Loop* card = findLoop(model, id);
        if (card && sending::isMeetingPromise(*card))
            sending::notMine(model, id);
        else
            dismissLoop(model, id, 0);
        return;
    }
    case C::remove: sending::putAway(model, id); return;
    case C::allow: agents::answerAgentAsk(model, id, AgentDecision::allow()); return;
    case C::deny: agents::answerAgentAsk(model, id, AgentDecision::deny()); return;
    case C::answerInTerminal: agents::leaveToTerminal(model, id); return;
    case C::notNow: agents::setAsideReview(model, id); return;
    case C::accept: triage::queueInvitationAnswer(model, id, RSVP::accepted); return;
    case C::maybe: triage::queueInvitationAnswer(model, id, RSVP::tentative); return;
    case C::decline: triage::queueInvitationAnswer(model, id, RSVP::declined); return;
    // Both labels lead to the same operation, so the choice in recapActions changes the wording of
    // the button and not what is carried out.
    case C::sendRecap:
    case C::closeLoop: meetings::closeRecapLoop(model, id); return;
    }
}

// The first mark found on the card decides, so the special cases must stay above the general
// wording at the end, which would otherwise name only the reply's recipients.
QString progressLine(const Loop& loop, const AppModel& model) {
    if (loop.rsvp) {
        switch (*loop.rsvp) {
        case RSVP::accepted: return QStringLiteral("Accepting");
        case RSVP::tentative: return QStringLiteral("Answering maybe");
        case RSVP::declined: return QStringLiteral("Declining");
        }
    }
    if (loop.proposal && loop.proposal->answer)
        return QStringLiteral("Sending to ") + firstName(loop.counterpart) + QStringLiteral(" and ") +
               (*loop.proposal->answer == RSVP::declined ? QStringLiteral("declining")
                                                         : QStringLiteral("answering maybe"));
    // Hand-offs are found by the item's id in the day's state, not on the card, so the line
    // changes when that entry comes or goes.
    const auto& sends = dayState(model).handOffSends();
    if (const auto note = sends.find(loop.id); note != sends.end())
        return QStringLiteral("Handing to ") + note->second.person.firstName();
    // The counterpart is named and the rest counted: one reporter gives "and 1 other", two give
    // "and 2 others".
    if (const std::size_t others = trackers::reportersToTell(loop).size(); others > 0)
        return QStringLiteral("Sending to ") + firstName(loop.counterpart) + QStringLiteral(" and ") +
               QString::number(others) + QStringLiteral(" other") + (others == 1 ? QString() : QStringLiteral("s"));
    if (loop.agentDraft) {
        const AgentDraft& draft = *loop.agentDraft;
        // A Slack draft addressed to a person is sent to them; only one without a person is posted
        // in a channel.
        const bool toChannel = draft.via == AgentDraft::Via::slack && !draft.slackPerson;
        return (toChannel ? QStringLiteral("Posting in ") : QStringLiteral("Sending to ")) +
               recipientLine(draft);
    }
    if (loop.recap)
        return recapWords(*loop.recap, loop);
    if (const std::optional<QString> introduced = introducedNames(loop, model))
        return QStringLiteral("Sending to ") + *introduced;
    if (const std::optional<QString> progress = triage::introProgressLine(loop))
        return *progress;
    const bool followUp = loop.kind == Loop::Kind::followUp;
    // The name is left out here because the counterpart alone would not tell who gets the message.
    if (loop.replyGoesElsewhere() || offersReplyAll(loop))
        return followUp ? QStringLiteral("Nudging") : QStringLiteral("Sending");
    if (followUp)
        return QStringLiteral("Nudging ") + cardFirstName(loop, model);
    return QStringLiteral("Sending to ") + replyRecipientsPhrase(loop, model);
}

} // namespace brx::list
