/*
 * Works out what a card's panel offers: first the buttons, in a primary, a beside, a doing and a
 * closing group, then the flat list of touches that can be made on the card. The touches are built
 * from the buttons, and several follow-up choices, such as the later times or the fix entries, are
 * added only when their button is present. A card being sent and a card with a hand-off note leave
 * early with shorter lists of their own. Both results are built afresh from the model and the
 * card, and their order is the order of the pushes.
 */
#include "list/CardOffers.h"

#include "agents/AgentLaunch.h"
#include "agents/AgentRules.h"
#include "day/HoldTime.h"
#include "day/MoveOffers.h"
#include "day/TimeProposals.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "list/CardAction.h"
#include "list/CardActionHelpers.h"
#include "list/DraftOptions.h"
#include "list/NextSteps.h"
#include "list/PrimaryTitle.h"
#include "list/ReplyChoice.h"
#include "list/SimpleActions.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/KnownAddressChoice.h"
#include "model/records/ListKey.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "people/ItemContext.h"
#include "sending/HandOffs.h"
#include "sending/LaterChoices.h"
#include "slack/BroadcastNote.h"
#include "trackers/FixCards.h"
#include "trackers/OthersToTell.h"
#include "triage/KnownAddress.h"
#include "triage/NeverFrom.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace brx::list {

namespace {

using B = PanelButton::Case;
using A = SimpleAction::Case;
using T = PanelTouch::Case;

// The card's past entries and, in the glass look, its earlier exchanges
// whose rows open another item are offered as touches, as many as the panel
// shows of each.
constexpr qsizetype kPastEntriesOffered = 3;
constexpr qsizetype kEarlierExchangesOffered = 2;

bool has(const std::vector<PanelButton>& buttons, const PanelButton& button) {
    return std::ranges::find(buttons, button) != buttons.end();
}

// Appends unless an equal touch is already listed, so the earlier position wins when two sources
// offer the same thing.
void addNew(std::vector<PanelTouch>& touches, const PanelTouch& touch) {
    if (std::ranges::find(touches, touch) == touches.end())
        touches.push_back(touch);
}

// The folder of the card's coding-agent session: the agent's own for a
// turn of a coding agent, else that of the session working on its promise.
std::optional<QString> agentFolder(const Loop& card) {
    // A coding agent's turn is settled here even when it has no agent record: the promise's
    // session is not consulted as a fallback.
    if (card.isCodingAgentTurn())
        return card.agent ? std::optional<QString>(card.agent->cwd) : std::nullopt;
    if (card.promise && card.promise->agentSession)
        return card.promise->agentSession->cwd;
    return std::nullopt;
}

// Counts the steps that have no done time; a card without a step list counts as zero.
qsizetype undoneSteps(const Loop& card) {
    if (!card.steps)
        return 0;
    return std::ranges::count_if(*card.steps, [](const HandoffStep& step) { return !step.doneAt; });
}

// The actions the card's next steps offer now.
std::vector<PanelTouch> nextStepTouches(const AppModel& model, const Loop& card) {
    return agents::stepTouches(model, card);
}

// The later choices as touches, in the builder's order.
void addLaterTouches(std::vector<PanelTouch>& touches, const AppModel& model, const Loop& card,
                     const OfferSetting& setting) {
    for (const sending::LaterChoiceEntry& entry : sending::laterChoices(model, card, setting.snooze))
        touches.push_back(PanelTouch::later(entry.choice));
}

// Leaving out, or putting back, each reporter of a fix whom Send can still
// tell: the joined reporters not told yet. The card's own reporter is told
// through the card's draft and a told one is past leaving out, so neither
// gets a touch. Each touch carries what pressing it makes of the reporter.
std::vector<PanelTouch> reporterTouches(const Loop& card) {
    std::vector<PanelTouch> touches;
    const std::vector<FixReporter> reporters = trackers::fixReporters(card);
    // Index 0 is the card's own reporter, so the walk starts at 1 and a list of one gives nothing.
    // An unset leftOut counts as false: such a reporter's touch carries true (leave out), while
    // one already left out gets false (put back).
    for (std::size_t i = 1; i < reporters.size(); ++i)
        if (!reporters[i].toldAt)
            touches.push_back(PanelTouch::leaveOutReporter(trackers::reporterKey(reporters[i]),
                                                           !reporters[i].leftOut.value_or(false)));
    return touches;
}

// The hand-off list passes true for leaveOutHandOff, as the card is already being handed off
// there; the ordinary panel passes false and keeps every button.
void addButtonTouches(std::vector<PanelTouch>& touches, const std::vector<PanelButton>& buttons,
                      bool leaveOutHandOff) {
    for (const PanelButton& button : buttons)
        if (!(leaveOutHandOff && button.which() == B::handOff))
            touches.push_back(PanelTouch::button(button));
}

} // namespace

// Fills each group in display order, so moving a block below moves its button. Several buttons
// depend on the same offer builders that later supply their entries, which keeps a button from
// appearing with nothing behind it.
PanelButtons panelButtons(const AppModel& model, const Loop& card) {
    const SimpleActions simple = simpleActions(model, card);
    PanelButtons out;
    out.primary = simple.primary;
    // Accepting brings "maybe" along, and a refusal follows it: a primary accept with a secondary
    // decline gives maybe, then decline.
    if (simple.primary && simple.primary->which() == A::accept)
        out.beside.push_back(SimpleAction(A::maybe));
    const std::optional<A> secondary =
        simple.secondary ? std::optional<A>(simple.secondary->which()) : std::nullopt;
    // An empty optional equals no enumerator, so a match here guarantees that simple.secondary
    // holds a value to dereference. The same holds for the test that fills the doing group.
    if (secondary == A::deny || secondary == A::decline)
        out.beside.push_back(*simple.secondary);

    std::vector<PanelButton>& doing = out.doing;
    if (secondary == A::writeTo || secondary == A::answerInTerminal)
        doing.push_back(PanelButton::act(*simple.secondary));
    if (sending::canHandOff(model, card)) {
        // Only whether anyone is found matters here. Without a person to hand to, the button still
        // appears when the card suits a coding agent and at least one is available.
        const bool candidates = !sending::handOffCandidates(model, card, 5).empty();
        if (candidates || (agents::agentCanTake(card) && !agents::codingAgents(model, card).empty()))
            doing.push_back(B::handOff);
    }
    // A fix whose reporters can be told it is in hand leads with drafting
    // their notes, in place of writing to the one person.
    if (trackers::needsNoteDrafts(card)) {
        // Removes only the writeTo action; an answerInTerminal button or the hand-off button
        // stays.
        std::erase_if(doing, [](const PanelButton& b) {
            return b.which() == B::act && b.action() && b.action()->which() == A::writeTo;
        });
        // Goes to the front because the hand-off button may already have been added above.
        doing.insert(doing.begin(), B::tellInHand);
    }
    if (agents::alwaysAllowLabel(card))
        doing.push_back(B::alwaysAllow);
    if (!startOffers(model, card).empty())
        doing.push_back(B::startAgent);
    // A run is offered only when it yields a link to open; a shown run without one adds no button.
    if (card.status == Loop::Status::open)
        if (const std::optional<CardWork::Run> run = agents::shownRun(card); run && agents::runLinkURL(*run))
            doing.push_back(B::openRun);
    if (!fixOffers(model, card).empty())
        doing.push_back(B::fix);
    // One remaining step does not earn the button; two or more do.
    if (undoneSteps(card) > 1)
        doing.push_back(B::markAllDone);
    // Only an absolute path counts: "/work/app" gives the button, while "work/app" or an empty
    // folder does not.
    if (card.status == Loop::Status::open)
        if (const std::optional<QString> folder = agentFolder(card); folder && folder->startsWith(QLatin1Char('/')))
            doing.push_back(B::openInTerminal);
    if (offeredTimesGone(model, card))
        doing.push_back(B::draftAgain);
    // A pending proposal can only be dropped, so proposing and dropping never appear together. The
    // hold buttons further down exclude each other in the same way.
    if (card.proposal)
        doing.push_back(B::dropProposal);
    else if (day::canProposeOtherTimes(model, card))
        doing.push_back(B::proposeTime);
    // The user's own entry an invitation clashes with can move, while no other
    // times are being proposed instead.
    if (!card.proposal && day::movableClash(model, card))
        doing.push_back(B::moveClash);
    if (card.hold)
        doing.push_back(B::removeHold);
    else if (day::canHold(model, card))
        doing.push_back(B::hold);

    // Cards from these three sources get no later button. The touch lists look for that button
    // before adding the later choices, so those disappear with it.
    switch (card.source) {
    case LoopSource::claudeCode:
    case LoopSource::codex:
    case LoopSource::granola:
        break;
    default:
        out.closing.push_back(B::later);
    }
    // A closing action that is already the primary is skipped, so it is not shown twice. With no
    // primary, nothing compares equal and every closing action is kept.
    for (const SimpleAction& action : closingActions(card))
        if (action != simple.primary)
            out.closing.push_back(PanelButton::act(action));
    return out;
}

// The overloads without a setting read it here; the others take it from the caller.
OfferSetting offerSetting(const AppModel& model) { return {sending::snoozeSetting(model)}; }

std::vector<PanelTouch> handOffTouches(const AppModel& model, const Loop& card) {
    return handOffTouches(model, card, offerSetting(model));
}

// The touches while a hand-off note is open. The primary and beside buttons are left out, since
// sending the hand-off and going back to the reply stand in their place.
std::vector<PanelTouch> handOffTouches(const AppModel& model, const Loop& card, const OfferSetting& setting) {
    std::vector<PanelTouch> touches{T::sendHandOff};
    const auto& notes = dayState(model).handOffNotes();
    const auto note = notes.find(card.id);
    // A card with no note, or with a note whose slack field is not set, gets the Gmail touch; a
    // note for Slack does not.
    if (!(note != notes.end() && note->second.slack))
        touches.push_back(T::handOffInGmail);
    touches.push_back(T::backToReply);
    if (card.person())
        touches.push_back(T::everythingWith);
    if (openInPlace(card))
        touches.push_back(T::openOriginal);
    const PanelButtons buttons = panelButtons(model, card);
    addButtonTouches(touches, buttons.doing, true);
    addButtonTouches(touches, buttons.closing, true);
    if (has(buttons.closing, B::later))
        addLaterTouches(touches, model, card, setting);
    return touches;
}

std::vector<PanelTouch> panelTouches(const AppModel& model, const Loop& card) {
    return panelTouches(model, card, offerSetting(model));
}

std::vector<PanelTouch> panelTouches(const AppModel& model, const Loop& card, const OfferSetting& setting) {
    return panelTouches(model, card, setting, panelButtons(model, card));
}

// The buttons must come from panelButtons for this same model and card, because the checks below
// trust them to decide which follow-up touches exist. The hand-off branch works out its own
// buttons and does not use the ones passed in.
std::vector<PanelTouch> panelTouches(const AppModel& model, const Loop& card, const OfferSetting& setting,
                                     const PanelButtons& buttons) {
    std::vector<PanelTouch> touches;
    // While sending, the ordinary touches are all withheld. A card with a send time can be undone
    // and keeps its next steps; one without gets an empty list.
    if (card.status == Loop::Status::sending) {
        if (card.sendAt) {
            touches.push_back(T::undoSend);
            for (const PanelTouch& touch : nextStepTouches(model, card))
                touches.push_back(touch);
        }
        return touches;
    }
    if (dayState(model).handOffNotes().contains(card.id)) return handOffTouches(model, card, setting);

    if (card.person())
        touches.push_back(T::everythingWith);
    if (openInPlace(card))
        touches.push_back(T::openOriginal);
    if (cardAction(model, ListKey::of(ListKey::Kind::edit), card))
        touches.push_back(T::edit);
    if (replyChoice(card, model)) {
        touches.push_back(T::reachAll);
        touches.push_back(T::reachOnly);
    }
    if (broadcastChannel(card)) {
        touches.push_back(T::inThread);
        touches.push_back(T::alsoToChannel);
    }
    // Each known address gives two touches with the same index, one for each value of the flag.
    for (const KnownAddressChoice& choice : triage::knownAddressChoices(model, card)) {
        touches.push_back(PanelTouch::useAddress(choice.index, false));
        touches.push_back(PanelTouch::useAddress(choice.index, true));
    }
    // The three answers that can go with a proposal: none at all, tentative or declined. They need
    // a draft as well as the proposal.
    if (card.proposal && card.hasDraft()) {
        touches.push_back(PanelTouch::proposalAnswer(std::nullopt));
        touches.push_back(PanelTouch::proposalAnswer(RSVP::tentative));
        touches.push_back(PanelTouch::proposalAnswer(RSVP::declined));
    }
    // The model holds one move offer at a time, which may belong to another card, hence the id
    // check. Confirming needs a found slot, while cancelling is possible in every state of the
    // offer.
    if (const std::optional<MoveOffer>& offer = dayState(model).moveOffer();
        offer && offer->loopID == card.id) {
        if (offer->state.kind == MoveOffer::State::Kind::slot)
            touches.push_back(T::confirmMove);
        touches.push_back(T::cancelMove);
    }
    if (const std::optional<AgentQuestion> question = singleAgentQuestion(card))
        for (const auto& option : question->options)
            touches.push_back(PanelTouch::answer(question->question, option.label));

    if (buttons.primary)
        touches.push_back(PanelTouch::button(PanelButton::act(*buttons.primary)));
    for (const SimpleAction& action : buttons.beside)
        touches.push_back(PanelTouch::button(PanelButton::act(action)));
    addButtonTouches(touches, buttons.doing, false);
    addButtonTouches(touches, buttons.closing, false);
    if (has(buttons.closing, B::later))
        addLaterTouches(touches, model, card, setting);
    // The button only opens the choice; each entry behind it is a touch of its own.
    if (has(buttons.doing, B::fix))
        for (const OfferEntry& entry : fixOffers(model, card))
            touches.push_back(entry.touch);
    // People are listed only while this card is the one being handed off. A candidate without an
    // email address gives no touch, though they still counted towards showing the button.
    if (dayState(model).handingOff() == card.id)
        for (const Person& person : sending::handOffCandidates(model, card, 5))
            if (person.email)
                touches.push_back(PanelTouch::handOffTo(*person.email));
    for (const PanelTouch& touch : reporterTouches(card))
        touches.push_back(touch);
    if (has(buttons.doing, B::startAgent))
        for (const OfferEntry& entry : startOffers(model, card))
            touches.push_back(entry.touch);
    // The button may be there only because of people, so whether an agent can take the card is
    // asked again.
    if (has(buttons.doing, B::handOff) && agents::agentCanTake(card))
        for (const CodingAgent agent : agents::codingAgents(model, card))
            touches.push_back(PanelTouch::handOffAgent(agent));
    for (const PanelTouch& touch : handOffStepTouches(card))
        touches.push_back(touch);
    if (has(buttons.closing, PanelButton::act(A::notForMe)))
        for (const triage::SenderOffer& offer : triage::neverFromOffers(model, card))
            touches.push_back(offer.kind == triage::SenderOffer::Kind::fewerFrom ? PanelTouch(T::fewerFrom)
                                                                                 : PanelTouch::neverFrom(offer.company));
    for (const RewriteOffer& offer : rewriteOffers(model, card))
        touches.push_back(PanelTouch::rewrite(offer.label));
    // The limit is applied before the entries are checked for something to open, so three entries
    // of which one opens nothing give two touches.
    for (const PastEntry& entry : agents::pastEntries(model, card, kPastEntriesOffered))
        if (entry.opens)
            touches.push_back(PanelTouch::openItem(*entry.opens));
    // An exchange can open the same item as a past entry above, so duplicates are dropped here.
    if (usesGlassSea(model))
        for (const EarlierExchange& exchange : earlierExchanges(model, card, kEarlierExchangesOffered))
            if (exchange.opens)
                addNew(touches, *exchange.opens);
    // Next steps come last and may repeat a touch offered earlier; the earlier one keeps its
    // place.
    for (const PanelTouch& touch : nextStepTouches(model, card))
        addNew(touches, touch);
    return touches;
}

} // namespace brx::list
