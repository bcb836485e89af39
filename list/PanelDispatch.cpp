/*
 * Finds the card by id, copies it and switches on the kind of touch; button touches go on to a
 * second switch in pressButton. Quick effects are called directly, while effects that are
 * coroutines go through start, which keeps a key in running_ until the task ends. Time proposals
 * and reporter notes pass through startDraft as well, which applies their result only if the card
 * still equals the copy taken at the press. These tasks can outlast the call that began them, so
 * what they need later is captured by value and the dispatcher itself is watched through a
 * QPointer.
 */
#include "list/PanelDispatch.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "list/DraftOptions.h"
#include "list/PanelEffects.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <QLoggingCategory>
#include <QPointer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcPanel, "brenvix.panel")

const Loop* firstLoopWithId(const AppModel& model, const QString& id) {
    // The result points into the model's own list, so it holds only until that list changes;
    // handle copies the card for this reason.
    for (const Loop& loop : coreState(model).loops())
        if (loop.id == id)
            return &loop;
    return nullptr;
}

const Meeting* meetingWithId(const AppModel& model, const QString& id) {
    // The core list is searched before the week's, so a meeting found in both comes from the core
    // list.
    for (const std::vector<Meeting>* list : {&coreState(model).meetings(), &dayState(model).weekMeetings()})
        for (const Meeting& meeting : *list)
            if (meeting.id == id)
                return &meeting;
    return nullptr;
}

// Runs `work` to its end, logging a failure, then hands the key back unless
// the dispatcher is gone.
template <class Release>
QCoro::Task<> runThenRelease(std::function<QCoro::Task<>()> work, Release release) {
    // Both handlers swallow the failure so that release() is reached on every ending. An exception
    // that got past them would leave the key in running_, and the same touch on that card would be
    // ignored from then on.
    try {
        // `work` is taken by value and so lives in this coroutine's frame. The lambda in
        // startDraft is itself a coroutine that reads its captures after suspending, and those
        // captures live inside `work`.
        co_await work();
    } catch (const std::exception& e) {
        qCWarning(lcPanel) << "a card's task failed:" << e.what();
    } catch (...) {
        qCWarning(lcPanel) << "a card's task failed";
    }
    release();
}

} // namespace

// Model and effects are held by reference and must outlive the dispatcher.
PanelDispatcher::PanelDispatcher(AppModel& model, PanelEffects& effects, QObject* parent)
    : QObject(parent), model_(model), effects_(effects) {}

PanelDispatcher::Key PanelDispatcher::keyOf(const PanelTouch& touch, const QString& loopID) {
    // Buttons are told apart by their own kind, and other touches get -1. Holding time and
    // proposing a time on one card are thus two keys and may run together. The payload is not part
    // of the key: a second rewrite with another option is ignored while the first one runs.
    const int button = touch.which() == PanelTouch::Case::button ? int(touch.buttonPayload().which()) : -1;
    return {loopID, int(touch.which()), button};
}

bool PanelDispatcher::isRunning(const PanelTouch& touch, const QString& loopID) const {
    return running_.contains(keyOf(touch, loopID));
}

void PanelDispatcher::start(const Key& key, std::function<QCoro::Task<>()> work) {
    if (!running_.insert(key).second)
        return; // the same work for this card is under way
    // Becomes null when the dispatcher is destroyed, so a task that ends later does not touch a
    // running_ that is gone.
    QPointer<PanelDispatcher> self(this);
    // The task may end before it is first suspended: the key is in the set
    // before it starts.
    QCoro::Task<> task = runThenRelease(std::move(work), [self, key] {
        if (self)
            self->running_.erase(key);
    });
    Q_UNUSED(task); // runs on; nobody waits for it
}

void PanelDispatcher::startDraft(const Key& key, const Loop& card,
                                 std::function<QCoro::Task<std::function<void()>>()> work) {
    QPointer<PanelDispatcher> self(this);
    // `before` is a full copy of the card as it was at the press, the yardstick for the comparison
    // after the wait.
    start(key, [self, before = card, work = std::move(work)]() -> QCoro::Task<> {
        const std::function<void()> result = co_await work();
        // The dispatcher may have been destroyed during the wait, so this comes before the first
        // use of model_. An empty result means there is nothing to put on the card.
        if (!self || !result)
            co_return;
        // Looked up again by id, as a pointer from before the wait could be stale. A card that has
        // left the list gives null and its draft is dropped.
        const Loop* now = firstLoopWithId(self->model_, before.id);
        // A card that changed while its draft was being written keeps what
        // it has now.
        if (now && *now == before)
            result();
    });
}

void PanelDispatcher::handle(const PanelTouch& touch, const QString& loopID) {
    const Loop* found = firstLoopWithId(model_, loopID);
    if (!found)
        return;
    // The effects may change the model's list, so the rest works on a copy; `id` refers into that
    // copy and stays valid through several calls.
    const Loop card = *found;
    const QString& id = card.id;
    using C = PanelTouch::Case;
    switch (touch.which()) {
    case C::button:
        pressButton(touch, card);
        return;
    case C::later: {
        const LaterChoice& choice = touch.laterChoice();
        switch (choice.kind) {
        case LaterChoice::Kind::until: effects_.snoozeLoop(id, choice.until); return;
        case LaterChoice::Kind::whenTheyWrite: effects_.waitForNextWrite(id); return;
        // A meeting at 10:00 brings the card back at 9:45. A meeting id found in neither list does
        // nothing.
        case LaterChoice::Kind::beforeMeeting:
            // A meeting that starts within the quarter hour gives a moment
            // already past; the card then comes back at once.
            if (const Meeting* meeting = meetingWithId(model_, choice.meeting))
                effects_.snoozeLoop(id, meeting->start - 900);
            return;
        }
        return;
    }
    case C::answer: {
        const PanelTouch::Answer& a = touch.payload<PanelTouch::Answer>();
        effects_.answerAgentAsk(id, AgentDecision::answers({{a.question, a.option}}));
        return;
    }
    case C::fix:
    case C::startIn: effects_.startCodingAgent(id, touch.agentIn().agent, touch.agentIn().folder); return;
    case C::startStep: {
        // The agent is started on the id carried in the payload, not on the card that was touched,
        // and without a folder.
        const PanelTouch::StartStep& s = touch.payload<PanelTouch::StartStep>();
        effects_.startCodingAgent(s.promise, s.agent, std::nullopt);
        return;
    }
    case C::handOffAgent:
        // The hand-off view is closed whichever card it was open for; the id is not compared.
        if (dayState(model_).handingOff()) dayState(model_).setHandingOff(std::nullopt);
        effects_.startCodingAgent(id, touch.payload<CodingAgent>(), std::nullopt);
        return;
    case C::rewrite:
        // The touch carries only the option's title. The options are worked out again from the
        // card and the current time, and the first with that title supplies the instruction; a
        // title no longer among them starts nothing.
        for (const list::DraftOption& option : list::draftOptions(card, coreState(model_).exactNow))
            if (option.title == touch.text()) {
                start(keyOf(touch, id),
                      [this, id, instruction = option.instruction] { return effects_.rewriteDraft(id, instruction); });
                return;
            }
        return;
    case C::neverFrom: effects_.neverFromCard(id, touch.flag()); return;
    case C::fewerFrom: effects_.fewerFromCard(id); return;
    case C::openItem: {
        const QString& other = touch.text();
        // The payload names the card to open, which is looked up separately from the touched one.
        // With a reminder pending it is unsnoozed and then focused through the core state;
        // otherwise, also when the id is unknown, focusLoop gets it.
        const Loop* item = firstLoopWithId(model_, other);
        if (item && item->reminderPending()) {
            effects_.unsnoozeLoop(other);
            coreState(model_).setFocusedLoopID(other);
        } else {
            effects_.focusLoop(other);
        }
        return;
    }
    case C::openThread: effects_.openActivityThread(touch.payload<QUuid>()); return;
    case C::useAddress: {
        const PanelTouch::UseAddress& u = touch.payload<PanelTouch::UseAddress>();
        effects_.chooseDraftAddress(id, u.index, u.known);
        return;
    }
    case C::proposalAnswer: {
        const std::optional<RSVP>& answer = touch.payload<std::optional<RSVP>>();
        // An empty optional also differs from accepted, so it is passed on like the other answers.
        if (answer != RSVP::accepted)
            effects_.setProposalAnswer(id, answer);
        return;
    }
    case C::handOffTo:
        // The candidates are asked for again and matched by exact email; people without one are
        // passed over. The limit of 5 bounds who can be chosen here.
        for (const Person& person : effects_.handOffCandidates(card, 5))
            if (person.email && *person.email == touch.text()) {
                start(keyOf(touch, id), [this, id, person] { return effects_.startHandOff(id, person); });
                return;
            }
        return;
    case C::leaveOutReporter: {
        const PanelTouch::Reporter& r = touch.payload<PanelTouch::Reporter>();
        effects_.setReporterLeftOut(id, r.key, r.leaveOut);
        return;
    }
    case C::openStepLink: effects_.openStepLink(id, touch.number()); return;
    case C::copyStep: effects_.copyStep(id, touch.number()); return;
    case C::sendStepDraft: effects_.sendStepDraft(id, touch.number()); return;
    case C::tellAgent: effects_.tellAgentStepsDone(id); return;
    case C::edit:
        coreState(model_).setEditingLoopID(id);
        return;
    case C::reachAll: effects_.setReplyReach(id, false); return;
    case C::reachOnly: effects_.setReplyReach(id, true); return;
    case C::everythingWith:
        if (const std::optional<Person> person = card.person())
            effects_.openPerson(*person);
        return;
    case C::openOriginal: effects_.openInSource(id); return;
    case C::undoSend:
        effects_.undoSend(id);
        effects_.focusLoop(id);
        return;
    case C::inviteAfterSend:
        // Outside the sending state the touch has no effect, so an invitation is booked only while
        // the reply is on its way.
        if (card.status != LoopStatus::sending)
            return;
        if (const std::optional<DateInterval> slot = effects_.inviteSlot(card))
            effects_.book(id, *slot);
        return;
    case C::inThread: effects_.setSlackBroadcast(id, false); return;
    case C::alsoToChannel: effects_.setSlackBroadcast(id, true); return;
    case C::confirmMove: {
        // Only an offer of this card with a time found: a move under way is
        // not started again.
        const std::optional<MoveOffer>& offer = dayState(model_).moveOffer();
        if (offer && offer->loopID == loopID && offer->state.kind == MoveOffer::State::Kind::slot)
            start(keyOf(touch, id), [this] { return effects_.confirmMoveOffer(); });
        return;
    }
    case C::cancelMove: {
        const std::optional<MoveOffer>& offer = dayState(model_).moveOffer();
        // Unlike confirmMove this does not look at the offer's state, only that it belongs to this
        // card.
        if (offer && offer->loopID == loopID) dayState(model_).setMoveOffer(std::nullopt);
        return;
    }
    case C::sendHandOff:
        // A note already on its way (or an item closed meanwhile) is not
        // sent again by a second press or a menu command.
        if (card.status == LoopStatus::open)
            effects_.sendHandOff(id);
        return;
    case C::handOffInGmail: {
        const TextMap<HandOffNote>& notes = dayState(model_).handOffNotes();
        const auto note = notes.find(id);
        if (note == notes.end())
            return;
        // Copied because handOffInGmailURL also hands the card over, which could change the map
        // this note lives in.
        const HandOffNote copy = note->second;
        if (const std::optional<Url> url = effects_.handOffInGmailURL(id, copy))
            effects_.openInBrowser(*url);
        return;
    }
    case C::backToReply: effects_.cancelHandOff(id); return;
    }
}

void PanelDispatcher::pressButton(const PanelTouch& touch, const Loop& card) {
    const PanelButton& button = touch.buttonPayload();
    const QString& id = card.id;
    const Key key = keyOf(touch, id);
    using B = PanelButton::Case;
    switch (button.which()) {
    // Relies on an act button carrying an action, since it is dereferenced untested.
    case B::act: effects_.performSimpleAction(id, *button.action()); return;
    case B::handOff:
        // A toggle: pressing on card A opens its hand-off view, pressing again closes it, and
        // pressing on B while A is open moves the view to B.
        dayState(model_).setHandingOff(dayState(model_).handingOff() == id ? std::nullopt
                                                                           : std::optional<QString>(id));
        return;
    case B::later:
    case B::fix:
    case B::startAgent: return; // the view opens its own picker or menu
    // The effect takes the id by value, so its coroutine does not depend on the card copy in
    // handle, which is gone once handle returns.
    case B::hold: start(key, [this, id] { return effects_.holdTime(id); }); return;
    // Goes through start, so the dispatcher makes no check here for a card changed meanwhile; only
    // proposeTime and tellInHand get that from startDraft.
    case B::draftAgain: start(key, [this, id] { return effects_.redraftWithOpenTimes(id); }); return;
    case B::removeHold: start(key, [this, id] { return effects_.removeHold(id, true); }); return;
    case B::alwaysAllow: effects_.answerAgentAsk(id, AgentDecision::allowAlways()); return;
    case B::proposeTime: startDraft(key, card, [this, id] { return effects_.draftTimeProposal(id); }); return;
    case B::dropProposal: effects_.dropProposal(id); return;
    case B::moveClash: start(key, [this, id] { return effects_.findTimeForClash(id); }); return;
    case B::tellInHand: startDraft(key, card, [this, id] { return effects_.draftReporterNotes(id); }); return;
    case B::markAllDone: effects_.markAllStepsDone(id); return;
    case B::openInTerminal: effects_.openSessionInTerminal(id); return;
    case B::openRun: effects_.openCloudRun(id); return;
    }
}

} // namespace brx
