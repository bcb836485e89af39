/*
 * Builds the help text for whatever can be pressed in the item panel, as sentences that say what
 * the press will do. touchHelp takes a touch and answers it directly or hands it to buttonHelp,
 * which in turn passes plain actions to simpleActionHelp. The helpers above them look up the
 * current offers, steps, notes and names through the model and the card at each call, so nothing
 * is kept between calls. Where an offer or step carries its own help, that wording wins, and a
 * general sentence stands in when the lookup finds nothing. The model and card are taken as const
 * throughout.
 */
#include "itempanel/PanelHelp.h"

#include "foundation/SystemZone.h"
#include "list/SimpleActions.h"

#include "agents/AgentLaunch.h"
#include "agents/AgentRules.h"
#include "day/MoveOffers.h"
#include "foundation/APIError.h"
#include "foundation/Enum.h"
#include "foundation/Text.h"
#include "foundation/ZonedDateText.h"
#include "list/CardOffers.h"
#include "list/HandOffAgentChoices.h"
#include "list/NextSteps.h"
#include "list/ReplyChoice.h"
#include "model/Activity.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/FirstName.h"
#include "model/records/KnownAddressChoice.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/RecipientName.h"
#include "sending/HandOffPicker.h"
#include "sending/RecipientLines.h"
#include "slack/BroadcastNote.h"
#include "trackers/FixCards.h"
#include "triage/KnownAddress.h"
#include "triage/NeverFrom.h"
#include "triage/ReplyRecipients.h"
#include "ui/CardLabels.h"

#include <QTimeZone>
#include <QUrl>
#include <QUuid>
#include <algorithm>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

using Touch = PanelTouch::Case;
using Button = PanelButton::Case;
using Action = SimpleAction::Case;

// A step's copy text is shown up to this many characters.
constexpr qsizetype kCopyShown = 60;

// Begins with a comma and has no full stop, so it can follow a clause directly and the caller
// decides how the sentence ends: some stop there, others append ".\n" and a second sentence. The 8
// is plain text here, read from no setting, so a change to the real delay needs a change here too.
const QString kUndoSeconds = QStringLiteral(", with 8 seconds to undo");

// The first name of the card's counterpart as stored.
QString storedFirstName(const Loop& card) {
    return firstName(card.counterpart);
}

// The first name of the counterpart as the people book knows them.
QString knownFirstName(const AppModel& model, const Loop& card) {
    // Falls back to the stored counterpart when the names table yields no display name, so this
    // and storedFirstName can differ for one card. Later and everything-with helps read the table;
    // the invitation, thread and proposal helps use the stored name.
    return firstName(Person::displayName(card, *namesByAddressTable(model)).value_or(card.counterpart));
}

QString sourceName(const Loop& card) {
    return sourceDisplayName(card.source);
}

// A hand-off receiver: a company by its whole name, a person by the first
// name (their address when the name gives none).
QString personName(const Person& person) {
    if (person.domain) return person.name;
    return firstName(person.name, person.email.value_or(QString()));
}

// Steps count from 0: with three steps, 2 is the last and 3 gives null. The sign is checked before
// the cast to size_t, since a negative number would turn into a huge index. The pointer is into
// the card's own step list, so it must not outlive the card or a change to its steps, and callers
// must check it for null.
const HandoffStep* stepOf(const Loop& card, qint64 n) {
    if (!card.steps || n < 0 || n >= qint64(card.steps->size())) return nullptr;
    return &(*card.steps)[std::size_t(n)];
}

// The help of the first offer whose touch is `touch`.
std::optional<QString> offerHelp(const std::vector<OfferEntry>& offers, const PanelTouch& touch) {
    // Compares the whole touch, payload included, so one fix or start offer is told apart from its
    // neighbours. The help is copied out, which lets callers pass a temporary list of offers.
    for (const OfferEntry& offer : offers)
        if (offer.touch == touch) return offer.help;
    // None rather than an empty text, so that the caller's value_or can put the general button
    // help in its place.
    return std::nullopt;
}

// The sender offers carry a kind and a company flag instead of a touch, so they can't go through
// offerHelp and are matched field by field here.
std::optional<QString> senderOfferHelp(const AppModel& model, const Loop& card, const PanelTouch& touch) {
    for (const triage::SenderOffer& offer : triage::neverFromOffers(model, card)) {
        // A fewerFrom touch matches on the kind alone. Any other touch is taken as neverFrom and
        // must agree on the company flag as well: with the flag set, a neverFrom offer that isn't
        // for the company is passed over and the search goes on. The caller sends just these two
        // touches here.
        const bool same =
            touch.which() == Touch::fewerFrom
                ? offer.kind == triage::SenderOffer::Kind::fewerFrom
                : offer.kind == triage::SenderOffer::Kind::neverFrom && offer.company == touch.flag();
        if (same) return offer.help;
    }
    return std::nullopt;
}

QString laterHelp(const AppModel& model, const LaterChoice& choice, const Loop& card) {
    // Has no default on purpose of the check it allows: a compiler can then warn when a new kind
    // lacks a case. The empty text after the switch covers a value outside the enum.
    switch (choice.kind) {
    case LaterChoice::Kind::beforeMeeting:
        return QStringLiteral("Off your list until 15 minutes before your meeting with ") +
               knownFirstName(model, card);
    case LaterChoice::Kind::until:
        // The locale's abbreviated date and short time ("Jan 5, 2025, 3:05 PM").
        return QStringLiteral("Off your list until ") +
               zonedSkeletonText(choice.until, QStringLiteral("yMMMdjmm"), QLocale(),
                                 systemZone());
    case LaterChoice::Kind::whenTheyWrite:
        return QStringLiteral("Off your list until ") + knownFirstName(model, card) +
               QStringLiteral(" next writes");
    }
    return {};
}

// The touch carries an index and which of two addresses was pressed. The choices are worked out
// afresh from the model and matched by their own index field, not by their position in the list,
// so a skipped or reordered choice still finds its text.
QString useAddressHelp(const AppModel& model, const PanelTouch::UseAddress& use, const Loop& card) {
    for (const KnownAddressChoice& choice : triage::knownAddressChoices(model, card)) {
        if (choice.index != use.index) continue;
        // Each choice holds two addresses. The known one is described as the one you write to; the
        // new one is described as chosen by the agent and never written to, so the two presses
        // can't be mistaken for each other.
        if (use.known)
            return QStringLiteral("Send it to ") + choice.name + QStringLiteral(" · ") + choice.knownAddress +
                   QStringLiteral(",\nthe address you write to ") +
                   firstName(choice.name, choice.knownAddress) + QStringLiteral(" at");
        // The agent is named from the card's draft; without a draft the sentence still reads
        // properly with "The agent".
        const QString chooser =
            card.agentDraft ? sourceDisplayName(card.agentDraft->agent) : QStringLiteral("The agent");
        return QStringLiteral("Send it to ") + choice.newAddress + QStringLiteral(",\nthe address ") +
               chooser + QStringLiteral(" chose. You've never written to it.");
    }
    // Reached when no choice has the touch's index any more, for instance after the choices
    // changed while the button was still showing. It names no address, since none can be vouched
    // for.
    return QStringLiteral("Send it to this address");
}

// No answer is a choice of its own here, meaning the email goes alone, and is handled first
// because the switch below reads the optional's value.
QString proposalAnswerHelp(const std::optional<RSVP>& answer, const Loop& card) {
    if (!answer) return QStringLiteral("Send the email alone.\nThe invitation stays unanswered.");
    switch (*answer) {
    case RSVP::accepted:
        return QStringLiteral("Accept the invitation");
    case RSVP::tentative:
        return QStringLiteral("Send the email, then answer the invitation Maybe.\n") +
               storedFirstName(card) + QStringLiteral(" is told.");
    case RSVP::declined:
        return QStringLiteral("Send the email, then decline the invitation.\n") + storedFirstName(card) +
               QStringLiteral(" is told.");
    }
    return {};
}

// Matches on the key that LoopChanges makes for a reporter, the same function on both sides,
// rather than on the name, which two reporters may share. A card without a promise or reporters,
// or a key that no longer matches, gives "them", which fits both sentences in touchHelp.
QString reporterName(const Loop& card, const QString& key) {
    if (card.promise && card.promise->reporters)
        for (const FixReporter& reporter : *card.promise->reporters)
            if (LoopChanges::reporterKey(reporter) == key) return firstName(reporter.name);
    return QStringLiteral("them");
}

QString handOffToHelp(const AppModel& model, const QString& address, const Loop& card) {
    // The namespace must stay: without it the name would resolve to this very function, and the
    // call would recurse without end.
    return sending::handOffToHelp(model, address, card);
}

// Notes are filed by the card's id, and null means no hand-off note is open for this card. The
// pointer is into the notes themselves, so read it at once and don't hold it across anything that
// may change them.
const HandOffNote* handOffNoteOf(const AppModel& model, const Loop& card) {
    const TextMap<HandOffNote>& notes = dayState(model).handOffNotes();
    const auto note = notes.find(card.id);
    return note == notes.end() ? nullptr : &note->second;
}

// Built in two parts: how the note travels, then what happens to the item afterwards. The second
// part is the same for Slack and email, so a new way to send needs just its own first part,
// without a full stop because the undo clause follows it.
QString sendHandOffHelp(const AppModel& model, const Loop& card) {
    const HandOffNote* note = handOffNoteOf(model, card);
    if (!note) return QStringLiteral("Send the note");
    const QString name = personName(note->person);
    QString first;
    if (note->slack) {
        first = QStringLiteral("Send ") + name +
                QStringLiteral(" your note and this message's link, in your direct message");
    } else {
        first = QStringLiteral("Forward this email to ") + name + QStringLiteral(" with your note");
        // The sending address is named when fromAddress finds one; otherwise the clause is left
        // out and the sentence still closes properly.
        if (const std::optional<QString> from = fromAddress(card, model))
            first += QStringLiteral(", from ") + *from;
    }
    return first + kUndoSeconds + QStringLiteral(".\nIt leaves your list as handed to ") + name +
           QStringLiteral(", and Brenvix waits on ") + name + u'.';
}

QString reachAllHelp(const AppModel& model, const Loop& card) {
    qint64 count = 0;
    // The reply choice's own count comes first, so the help shows the number that choice holds.
    // The recipients are counted here just for a card that has no such choice.
    if (const std::optional<ReplyChoice> choice = replyChoice(card, model)) {
        count = choice->allCount;
    } else {
        const ReplyRecipients all = replyRecipients(card, true, model);
        // One is added to the To and Cc recipients: two in To and one in Cc read "Reply to all 4".
        count = qint64(all.to.size() + all.cc.size()) + 1;
    }
    return QStringLiteral("Reply to all ") + QString::number(count);
}

// Unlike knownFirstName, this doesn't fall back to the stored counterpart: with no display name,
// or one that gives no first name, the text says "them".
QString everythingWithHelp(const AppModel& model, const Loop& card) {
    const std::optional<QString> shown = Person::displayName(card, *namesByAddressTable(model));
    const QString name = shown ? firstName(*shown) : QString();
    return QStringLiteral("Where things stand with ") + (name.isEmpty() ? QStringLiteral("them") : name) +
           QStringLiteral(
               ": what you owe, what you promised,\nwhat you're waiting on, and what happened lately");
}

QString openThreadHelp(const AppModel& model, const QUuid& entry) {
    // Ids are compared as parsed UUIDs, so a difference in letter case or braces in the stored
    // text doesn't hide a match. The first match names the place; with none, the Gmail wording
    // below is used.
    for (const Activity& activity : listState(model).activity())
        if (QUuid::fromString(activity.id) == entry)
            return QStringLiteral("Open the conversation in ") + activitySourceWord(activity);
    return QStringLiteral("Open the conversation in Gmail");
}

QString openStepLinkHelp(const Loop& card, qint64 n) {
    QString host;
    // The host stays empty when the step is missing, has no link, or has a link without a host,
    // such as a mailto one. All of these end as "its page", so the help never shows a gap.
    if (const HandoffStep* step = stepOf(card, n); step && step->link) host = QUrl(step->link->text).host();
    return QStringLiteral("Open ") + (host.isEmpty() ? QStringLiteral("its page") : host) +
           QStringLiteral(" in your browser");
}

QString copyStepHelp(const Loop& card, qint64 n) {
    const HandoffStep* step = stepOf(card, n);
    // A missing step or copy text becomes an empty string here, so the line below needs no check
    // of its own.
    const QString copy = step && step->copy ? *step->copy : QString();
    return QStringLiteral("Copy “") + cutText(copy, kCopyShown) + QStringLiteral("”");
}

QString sendStepDraftHelp(const Loop& card, qint64 n) {
    const HandoffStep* step = stepOf(card, n);
    // The recipient line comes from the step's own draft, not from the card's counterpart, since a
    // step's draft may be addressed to someone else.
    const QString who = step && step->draft ? agentDraftRecipientLine(*step->draft) : QStringLiteral("them");
    return QStringLiteral("Send to ") + who + kUndoSeconds +
           QStringLiteral(".\nThe step is done once it's gone.");
}

// The place is added for Slack cards; any other card gets the same sentence without it.
QString inThreadHelp(const Loop& card) {
    QString text = QStringLiteral("Reply in ") + storedFirstName(card) + QStringLiteral("'s thread");
    if (card.slack) text += QStringLiteral(" in ") + card.slack->place;
    return text + QStringLiteral(" only.\nNotifies the people in the thread.");
}

QString alsoToChannelHelp(const Loop& card) {
    const QString channel = broadcastChannel(card).value_or(QStringLiteral("the channel"));
    // With a member count the line can say how many are notified. Without one, or without Slack
    // details, it says "everyone in" the channel, and if the channel's name is unknown too it
    // reads "Notifies everyone in the channel."
    const QString notifies = card.slack && card.slack->members
                                 ? notifiesAllLine(*card.slack->members, channel)
                                 : QStringLiteral("Notifies everyone in ") + channel + u'.';
    return QStringLiteral("Reply in the thread, and post it in ") + channel + QStringLiteral(" itself.\n") +
           notifies;
}

// The person a reply or nudge goes to, as the send and nudge helps name them.
QString whoHelp(const AppModel& model, const Loop& card) {
    // Slack cards return before the reply recipients are looked up, and the stored first name also
    // serves when that lookup gives no line. Send and nudge both come through here, so they name
    // the same person for the same card.
    if (card.slack) return storedFirstName(card);
    if (const std::optional<QString> line = sending::replyRecipientsLine(card, model)) return *line;
    return storedFirstName(card);
}

QString sendHelp(const AppModel& model, const Loop& card) {
    // Without a proposal this is an ordinary reply and the sentence ends with the undo clause.
    // With one, the press sends the offered times by email, and the text goes on to say what
    // becomes of the invitation.
    if (!card.proposal) return QStringLiteral("Send to ") + whoHelp(model, card) + kUndoSeconds;
    QString text =
        QStringLiteral("Email ") + storedFirstName(card) + QStringLiteral(" the times") + kUndoSeconds;
    // The order in the sentence matters to the reader: the email goes first and the answer
    // follows. Tentative and declined each name their answer, while a proposal with no answer
    // reaches the last line.
    if (card.proposal->answer == RSVP::tentative)
        return text + QStringLiteral(",\nthen answer the invitation Maybe");
    if (card.proposal->answer == RSVP::declined)
        return text + QStringLiteral(",\nthen decline the invitation");
    return text + QStringLiteral(".\nThe invitation stays unanswered");
}

QString doneHelp(const Loop& card) {
    switch (card.kind) {
    case Loop::Kind::promise:
        return QStringLiteral("You kept it another way. Closes it, with Undo");
    case Loop::Kind::handoff:
        return QStringLiteral("Closes it without sending what ") + sourceName(card) +
               QStringLiteral(" wrote");
    case Loop::Kind::recap:
        return QStringLiteral("You sent a recap another way. Closes it without sending, with Undo");
    case Loop::Kind::reminder:
        return QStringLiteral("You brought it up. Closes it, with Undo");
    // Covers each kind not named above, replies and follow-ups among them, so a new kind of item
    // gets this wording until it has a case of its own.
    default:
        return QStringLiteral("You dealt with it another way. Closes it without sending, with Undo");
    }
}

// The reporters of a fix not yet merged who can still be told it is being
// worked on.
qint64 reportersToTell(const Loop& card) {
    // Zero when there is no promise, no fixes are recorded, or the fix is merged, because a note
    // that it's being worked on no longer fits after that.
    if (!card.promise || !card.promise->fixes || card.promise->mergedAt) return 0;
    return qint64(trackers::reportersToTell(card).size());
}

// The agent of the card's shown run: its name when the run names one of
// the coding agents by its key, else the key as given.
QString runAgentName(const Loop& card) {
    const std::optional<CardWork::Run> run = agents::shownRun(card);
    if (!run) return QStringLiteral("the agent");
    // The run stores its agent as text, so it is compared with each listed agent's key. An agent
    // missing from this list still shows, but as its raw key instead of its button name; add new
    // ones here.
    for (const CodingAgent agent : {CodingAgent::claudeCode, CodingAgent::codex, CodingAgent::cursor,
                                    CodingAgent::grokBot, CodingAgent::copy})
        if (run->agent == enumText(agent)) return codingAgentButtonName(agent);
    return run->agent;
}

// Used when no next step on the card supplies a help. The default is the text for tellAgent, so
// another touch sent here would get that wording too, and needs its own case.
QString stepTouchDefaultHelp(const PanelTouch& touch) {
    switch (touch.which()) {
    case Touch::startStep: return QStringLiteral("Open the coding agent on it, the prompt typed, not sent");
    case Touch::inviteAfterSend: return QStringLiteral("Send the invite once the reply goes");
    default: return QStringLiteral("Tell the session the steps it handed you are done");
    }
}

} // namespace

// Describes one plain action. Most texts depend on the action alone; the card supplies names, and
// its kind decides the wording for done and notForMe. Also called from touchHelp as the fallback
// for sender offers.
QString simpleActionHelp(const AppModel& model, const SimpleAction& action, const Loop& card) {
    switch (action.which()) {
    case Action::start:
        return QStringLiteral("Start it in ") + codingAgentButtonName(action.agent());
    case Action::writeTo:
        return QStringLiteral("Opens an email to ") + action.text() +
               QStringLiteral(" in Gmail, to write it yourself");
    case Action::open:
        return QStringLiteral("Open it in ") + action.text();
    case Action::review:
        return QStringLiteral("Open the pull request on GitHub");
    case Action::send:
        return sendHelp(model, card);
    case Action::nudge:
        return QStringLiteral("Nudge ") + whoHelp(model, card) + kUndoSeconds;
    case Action::sendAgentDraft:
        return QStringLiteral("Send what ") + sourceName(card) + QStringLiteral(" wrote") + kUndoSeconds;
    case Action::draftReply:
        return QStringLiteral("Brenvix writes a draft here, for you to check before anything goes");
    case Action::done:
        return doneHelp(card);
    case Action::stopWaiting:
        return QStringLiteral("You're not waiting on this any more.\nCloses it without a nudge, with Undo");
    case Action::dismiss:
        return QStringLiteral("You don't need this any more. Closes it, with Undo");
    case Action::skip:
        return QStringLiteral("No recap for this one. Closes it without sending, with Undo");
    case Action::gotIt:
        return QStringLiteral("Clear it. The session waits for you in the terminal");
    case Action::nextStep:
        return QStringLiteral("Tick off the next step");
    case Action::notForMe:
        // Just the reply wording promises that Brenvix learns from the press; for the other kinds
        // the text speaks of answering and makes no such promise.
        if (card.kind == Loop::Kind::reply)
            return QStringLiteral("This didn't need you. Closes it without replying, with Undo,\n"
                                  "and Brenvix learns what doesn't");
        return QStringLiteral("This didn't need you. Closes it without answering, with Undo");
    case Action::notMine:
        return QStringLiteral("You didn't promise this. Closes it, with Undo");
    case Action::remove:
        return QStringLiteral("Takes these steps off your list, with Undo");
    case Action::allow:
        return QStringLiteral("Let ") + sourceName(card) + QStringLiteral(" do it, this once");
    case Action::deny:
        return sourceName(card) + QStringLiteral(" doesn't do it, and carries on another way");
    case Action::answerInTerminal:
        return QStringLiteral("Answer in ") + sourceName(card) +
               QStringLiteral("'s own prompt instead.\nIt leaves your list.");
    case Action::notNow:
        return QStringLiteral("Set it aside without an answer. It leaves your list.");
    case Action::accept:
        return QStringLiteral("Say yes and let ") + storedFirstName(card) + QStringLiteral(" know") +
               kUndoSeconds;
    case Action::maybe:
        return QStringLiteral("Say maybe and let ") + storedFirstName(card) + QStringLiteral(" know") +
               kUndoSeconds;
    case Action::decline:
        return QStringLiteral("Say no and let ") + storedFirstName(card) + QStringLiteral(" know") +
               kUndoSeconds;
    // Both actions send the recap, so they share one text, including the note that the keyboard
    // shortcut won't do it.
    case Action::sendRecap:
    case Action::closeLoop:
        return QStringLiteral("Send the recap") + kUndoSeconds +
               QStringLiteral(".\nA recap takes a click: Ctrl+↩ won't send it.");
    }
    return {};
}

// Describes a panel button. One that wraps a plain action passes it on to simpleActionHelp, and
// the rest are worded here. touchHelp also calls this with a bare fix or startAgent case when the
// matching offer is gone.
QString buttonHelp(const AppModel& model, const PanelButton& button, const Loop& card) {
    const bool slackCard = card.source == Loop::Source::slack;
    switch (button.which()) {
    case Button::act:
        // An act button that holds no action gives an empty help, which also keeps the optional
        // from being read while empty.
        return button.action() ? simpleActionHelp(model, *button.action(), card) : QString();
    case Button::handOff:
        return slackCard
                   ? QStringLiteral(
                         "Pass it to a teammate, with a note:\nyou write it here, and it goes in your "
                         "direct message with them, with this message's link")
                   : QStringLiteral(
                         "Pass it to a teammate, with a note:\nyou write it here, and it goes with this "
                         "email below it");
    case Button::hold:
        return QStringLiteral(
            "Find free time on your calendar for this.\nYou see the slot before it's added.");
    case Button::later:
        return QStringLiteral("Off your list until a time you choose");
    case Button::fix:
        return QStringLiteral("Fix it in a coding agent, with a prompt written for you.\n"
                              "Nothing runs until you send it there.");
    case Button::draftAgain:
        return QStringLiteral(
            "The times your draft offered are gone.\nRewrite it with times you're free now.");
    case Button::removeHold:
        return QStringLiteral("Take the time held for this off your calendar");
    case Button::alwaysAllow:
        return agents::alwaysAllowLabel(card).value_or(QStringLiteral("Always allow this here")) +
               QStringLiteral(".\nAllows this now, and from now on without asking\n"
                              "(saved in the project's .claude/settings.local.json)");
    case Button::proposeTime:
        return QStringLiteral("Draft an email to ") + storedFirstName(card) +
               QStringLiteral(
                   " offering two times you're free,\nas long as the meeting, in your working hours.\n"
                   "Nothing goes until you press Send.");
    case Button::dropProposal:
        return QStringLiteral("Drop the email and its times,\nand answer the invitation instead");
    case Button::moveClash: {
        // The clash is looked up now, so it may be gone since the button was drawn; the quotes
        // then hold "it" in place of the meeting's title.
        const std::optional<day::MovableClash> clash = day::movableClash(model, card);
        return QStringLiteral("Find the next free time for \u201C") +
               (clash ? clash->title : QStringLiteral("it")) +
               QStringLiteral("\u201D, as long as it is now.\n"
                              "You see the time before anything moves, and Undo puts it back.");
    }
    case Button::tellInHand:
        return QStringLiteral("Draft a short note to each of the ") +
               QString::number(reportersToTell(card) + 1) +
               QStringLiteral(" who reported it, in their own thread,\nthat it's being worked on. "
                              "You read them all before one Send.");
    case Button::startAgent: {
        const std::vector<OfferEntry> offers = startOffers(model, card);
        // The button speaks for the first start offer, so the order of startOffers decides which
        // agent's help shows here. The general sentence is for a card with no start offers.
        if (!offers.empty()) return offers.front().help;
        return QStringLiteral("Hand it to a coding agent, with a prompt written for you.\n"
                              "Nothing runs until you send it there.");
    }
    case Button::markAllDone:
        // A hand-off closes once its steps are ticked, so its text adds that and the Undo; on
        // other kinds the press is described as ticking the steps alone.
        return card.kind == Loop::Kind::handoff
                   ? QStringLiteral("Tick off every step at once, and close it, with Undo")
                   : QStringLiteral("Tick off every step at once");
    case Button::openInTerminal:
        return QStringLiteral("Opens the folder in Terminal; the session itself stays where it is");
    case Button::openRun:
        return QStringLiteral("See ") + runAgentName(card) +
               QStringLiteral("'s work, started in the cloud by Brenvix:\nits issue, pull request or run");
    }
    return {};
}

// The widest of the three entry points: it takes any touch, button presses included. Each payload
// must be read as the type its case carries, so keep a case and its payload type together when
// adding one.
QString touchHelp(const AppModel& model, const PanelTouch& touch, const Loop& card) {
    switch (touch.which()) {
    case Touch::button:
        return buttonHelp(model, touch.buttonPayload(), card);
    case Touch::later:
        return laterHelp(model, touch.laterChoice(), card);
    case Touch::answer:
        return QStringLiteral("Answer “") + touch.payload<PanelTouch::Answer>().option + QStringLiteral("”");
    case Touch::fix:
        // The fallback passed to value_or is built even when an offer matches, so it must be cheap
        // and free of side effects. The same holds for the startIn and sender cases below.
        return offerHelp(fixOffers(model, card), touch)
            .value_or(buttonHelp(model, PanelButton::Case::fix, card));
    case Touch::startIn:
        return offerHelp(startOffers(model, card), touch)
            .value_or(buttonHelp(model, PanelButton::Case::startAgent, card));
    case Touch::neverFrom:
    case Touch::fewerFrom:
        return senderOfferHelp(model, card, touch)
            .value_or(simpleActionHelp(model, SimpleAction::Case::notForMe, card));
    case Touch::rewrite: {
        const QString& label = touch.text();
        // Offers are matched by label, the text the touch carries. If the draft has changed and
        // that label is no longer offered, the label itself is put in lower case inside a general
        // sentence, so the help still says which rewrite was pressed.
        for (const RewriteOffer& offer : rewriteOffers(model, card))
            if (offer.label == label) return offer.help + QStringLiteral(". Undo puts it back.");
        return QStringLiteral("Rewrite the draft: ") + lowercased(label) +
               QStringLiteral(". Undo puts it back.");
    }
    case Touch::openItem:
        return QStringLiteral("Open it: it's still on your list");
    case Touch::openThread:
        return openThreadHelp(model, touch.payload<QUuid>());
    // The help of the next step that offers the touch; its own default when
    // no step offers it now.
    case Touch::startStep:
    case Touch::inviteAfterSend:
        // Compares the full touch, so with several steps on the card the help comes from the one
        // whose state holds this very touch.
        for (const NextStep& step : agents::nextSteps(model, card))
            if (step.state.touch == touch)
                return step.help;
        return stepTouchDefaultHelp(touch);
    // The go-ahead step speaks for itself in every state: queued, waiting
    // on the last tick, or ready to go.
    case Touch::tellAgent:
        // Found by its id instead of its touch, because its state need not hold this touch while
        // it is queued or waiting. Changing the id where the steps are made without changing it
        // here would quietly leave the default text.
        for (const NextStep& step : agents::nextSteps(model, card))
            if (step.id == QLatin1String("goahead"))
                return step.help;
        return stepTouchDefaultHelp(touch);
    case Touch::useAddress:
        return useAddressHelp(model, touch.payload<PanelTouch::UseAddress>(), card);
    case Touch::proposalAnswer:
        return proposalAnswerHelp(touch.payload<std::optional<RSVP>>(), card);
    case Touch::handOffTo:
        return handOffToHelp(model, touch.text(), card);
    case Touch::leaveOutReporter: {
        const PanelTouch::Reporter& reporter = touch.payload<PanelTouch::Reporter>();
        const QString name = reporterName(card, reporter.key);
        // The flag tells what the press will do, not how things stand: set, the press leaves the
        // reporter out; unset, it brings them back in.
        return reporter.leaveOut
                   ? QStringLiteral("Send doesn't tell ") + name
                   : QStringLiteral("Tell ") + name + QStringLiteral(" too when you press Send");
    }
    case Touch::handOffAgent:
        return handOffAgentHelp(touch.payload<CodingAgent>());
    case Touch::openStepLink:
        return openStepLinkHelp(card, touch.number());
    case Touch::copyStep:
        return copyStepHelp(card, touch.number());
    case Touch::sendStepDraft:
        return sendStepDraftHelp(card, touch.number());
    case Touch::edit: {
        // Names what is being edited by the item's kind; kinds other than follow-up and recap are
        // called a reply.
        const QString what = card.kind == Loop::Kind::followUp ? QStringLiteral("nudge")
                             : card.kind == Loop::Kind::recap  ? QStringLiteral("recap")
                                                               : QStringLiteral("reply");
        return QStringLiteral("Edit the ") + what;
    }
    case Touch::reachAll:
        return reachAllHelp(model, card);
    case Touch::reachOnly:
        return QStringLiteral("Only them: everyone else is left off");
    case Touch::everythingWith:
        return everythingWithHelp(model, card);
    case Touch::openOriginal:
        // Prefers the place that openInPlace gives and falls back to the card's source label, so
        // some place is named either way.
        return QStringLiteral("Open it in ") + openInPlace(card).value_or(card.sourceLabel());
    case Touch::undoSend:
        return QStringLiteral("Stop it before it goes, and keep the draft");
    case Touch::inThread:
        return inThreadHelp(card);
    case Touch::alsoToChannel:
        return alsoToChannelHelp(card);
    case Touch::confirmMove:
        // The offer and the exact current time are read at the moment of asking, so a help kept
        // from earlier may no longer match the move on offer.
        return day::confirmMoveHelp(dayState(model).moveOffer(), coreState(model).exactNow,
                                    Calendar::current());
    case Touch::cancelMove:
        return day::cancelMoveHelp();
    case Touch::sendHandOff:
        return sendHandOffHelp(model, card);
    case Touch::handOffInGmail: {
        const HandOffNote* note = handOffNoteOf(model, card);
        // The note may be missing by the time the help is asked for; "them" then takes the
        // receiver's place, as elsewhere in these texts.
        return QStringLiteral("Open your note in Gmail with this email below it, to finish and send there.\n"
                              "It leaves your list as handed to ") +
               (note ? personName(note->person) : QStringLiteral("them")) + QStringLiteral(", with Undo.");
    }
    case Touch::backToReply:
        return QStringLiteral("Keep it yourself: back to your reply. Nothing is sent.");
    }
    // Each case above returns, so this is reached just for a touch without a case, which then has
    // an empty help.
    return {};
}

} // namespace brx::list
