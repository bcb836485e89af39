// The panel's effects as the app carries them out: each calls the operation
// of the area that owns the work.

#include "agents/AgentAsks.h"
#include "agents/AgentLaunch.h"
#include "agents/CloudRunStop.h"
#include "agents/GoAhead.h"
#include "agents/HandoffSteps.h"
#include "data/Focus.h"
#include "day/Booking.h"
#include "day/CalendarHolds.h"
#include "day/HoldTime.h"
#include "day/MoveOffers.h"
#include "day/OpenSlots.h"
#include "day/TimeProposals.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "list/NextSteps.h"
#include "list/PanelDispatch.h"
#include "list/PanelEffects.h"
#include "list/SimpleActions.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/AgentDraft.h"
#include "model/records/CodingAgent.h"
#include "model/records/Person.h"
#include "people/ItemContext.h"
#include "people/OpenPerson.h"
#include "platform/LinkOpener.h"
#include "sending/AgentDraftActions.h"
#include "sending/FewerFrom.h"
#include "sending/HandOffs.h"
#include "sending/OpenInSource.h"
#include "sending/PutOff.h"
#include "sending/RewriteDraft.h"
#include "sending/SendLoop.h"
#include "sending/WhenTheyWrite.h"
#include "triage/FixNoteDrafts.h"
#include "triage/KnownAddress.h"
#include "triage/NeverFrom.h"
#include "triage/ReplyRecipients.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// Apart from the reference to the model it keeps no state. Most overrides add `model_` to their
// arguments and pass the call on, so the rules for a card live in the called operation.
// `setProposalAnswer` and `sendStepDraft` differ: they edit the card here, through `changeLoop`.
class AppPanelEffects final : public PanelEffects {
  public:
    explicit AppPanelEffects(AppModel& model) : model_(model) {}

    std::vector<Person> handOffCandidates(const Loop& card, int limit) override {
        return sending::handOffCandidates(model_, card, limit);
    }
    // The namespace is needed: inside the class a bare `inviteSlot` would find this member, which
    // takes just the card, and not the free function. `openPerson` below is written with `brx::`
    // for the same reason.
    std::optional<DateInterval> inviteSlot(const Loop& card) override { return agents::inviteSlot(model_, card); }

    void performSimpleAction(const QString& id, const SimpleAction& action) override {
        // The order of arguments flips here: the action goes before the id.
        list::performSimpleAction(model_, action, id);
    }
    void snoozeLoop(const QString& id, Timestamp until) override { sending::snoozeLoop(model_, id, until); }
    void waitForNextWrite(const QString& id) override { triage::waitUntilTheyWrite(model_, id); }
    void unsnoozeLoop(const QString& id) override { list::unsnoozeLoop(model_, id); }
    void focusLoop(const QString& id) override { list::focusLoop(model_, id); }
    void answerAgentAsk(const QString& id, const AgentDecision& decision) override {
        agents::answerAgentAsk(model_, id, decision);
    }
    void startCodingAgent(const QString& id, CodingAgent agent, const std::optional<QString>& folder) override {
        agents::startCodingAgent(model_, id, agent, folder);
    }
    // The strings come by value because a task can still be running after the caller's own strings
    // are gone. There is no `co_await` here, so the inner task itself is returned and the caller
    // waits directly on it.
    QCoro::Task<> rewriteDraft(QString id, QString instruction) override {
        // The rewrite keeps the user's version when the draft changed while
        // the AI wrote.
        return sending::rewriteDraft(model_, std::move(id), std::move(instruction));
    }
    void neverFromCard(const QString& id, bool company) override { triage::neverFrom(model_, id, company); }
    void fewerFromCard(const QString& id) override { sending::fewerFrom(model_, id); }
    void openActivityThread(const QUuid& entry) override { list::openActivityOriginal(model_, entry); }
    void chooseDraftAddress(const QString& id, qint64 index, bool known) override {
        triage::chooseAddress(model_, id, index, known);
    }
    // Passing no answer clears one given before. The lambda captures `answer` by reference, so the
    // edit has to run before this call returns.
    void setProposalAnswer(const QString& id, std::optional<RSVP> answer) override {
        changeLoop(model_, id, [&](Loop& l) {
            // A card without a proposal is left as it is; there is nothing to hold the answer.
            if (l.proposal)
                l.proposal->answer = answer;
        });
    }
    QCoro::Task<> startHandOff(QString id, Person person) override {
        return sending::beginHandOff(model_, std::move(id), std::move(person));
    }
    void setReporterLeftOut(const QString& id, const QString& key, bool leaveOut) override {
        list::setReporterLeftOut(model_, id, key, leaveOut);
    }
    void openStepLink(const QString& id, qint64 n) override { agents::openStepLink(model_, id, n); }
    void copyStep(const QString& id, qint64 n) override { agents::copyStep(model_, id, n); }
    // The step's draft becomes the card's agent draft, sent as one (its
    // undo window first); nothing while the card holds another.
    void sendStepDraft(const QString& id, qint64 n) override {
        // The card is looked up afresh by id, since it may have gone or changed since the button
        // was shown.
        const Loop* card = findLoop(model_, id);
        // The order of the tests matters: the card and its steps must exist before the size is
        // read, and a negative `n` must be turned away before the cast to `std::size_t` below
        // would make it a huge index. With three steps, 0 to 2 pass, while 3 stops at `3 >= 3` and
        // -1 at `n < 0`.
        if (!card || card->status != Loop::Status::open || card->agentDraft || !card->steps || n < 0 ||
            n >= qint64(card->steps->size()))
            return;
        const HandoffStep& step = (*card->steps)[std::size_t(n)];
        // A step already done is not sent again, and one without a draft has nothing to send.
        if (step.doneAt || !step.draft)
            return;
        // A copy, because `step` refers into the card that is about to be changed. The step keeps
        // its own draft, without the number set next.
        AgentDraft draft = *step.draft;
        // Ties the draft to its step by position, counted from 0, so it stays right only while the
        // steps keep their order.
        draft.step = n;
        // This has to come before the send, which is given just the id and so can get the draft
        // only from the card. While the draft stays there, a second press on any step stops at the
        // `agentDraft` test above.
        changeLoop(model_, id, [&](Loop& l) { l.agentDraft = draft; });
        sending::sendAgentDraft(model_, id);
    }
    void tellAgentStepsDone(const QString& id) override { agents::tellAgent(model_, id); }
    void setReplyReach(const QString& id, bool only) override { sending::setSenderOnly(model_, id, only); }
    void openPerson(const Person& person) override { brx::openPerson(model_, person); }
    void openInSource(const QString& id) override { sending::openInSource(model_, id); }
    void undoSend(const QString& id) override { sending::undoSend(model_, id); }
    // The invitation waits out its undo time and then the reply's send.
    void book(const QString& id, const DateInterval& slot) override { day::book(model_, id, slot); }
    void setSlackBroadcast(const QString& id, bool broadcast) override {
        list::setSlackBroadcast(model_, id, broadcast);
    }
    QCoro::Task<> confirmMoveOffer() override { return day::confirmMove(ModelPointer(&model_)); }
    void sendHandOff(const QString& id) override { sending::sendHandOff(model_, id); }
    std::optional<Url> handOffInGmailURL(const QString& id, const HandOffNote& note) override {
        // Of the note, just the person is passed on; changes to the rest of it have no effect on
        // the link made here.
        return sending::handOffInGmail(model_, id, note.person);
    }
    void openInBrowser(const Url& url) override { openOutsideLink(url); }
    void cancelHandOff(const QString& id) override { sending::backToReply(model_, id); }

    QCoro::Task<> holdTime(QString id) override {
        return day::previewHold(ModelPointer(&model_), id, std::nullopt);
    }
    QCoro::Task<> redraftWithOpenTimes(QString id) override {
        return day::rewriteWithFreeTimes(ModelPointer(&model_), id);
    }
    QCoro::Task<> removeHold(QString id, bool announce) override {
        return day::removeHold(ModelPointer(&model_), id, announce);
    }
    // The proposal is stored on the card by the search itself, which checks
    // the card again once the calendar is read.
    QCoro::Task<Result> draftTimeProposal(QString id) override {
        // The wait makes this a coroutine of its own. The result is built here afterwards and
        // carries nothing from the search: it tells the caller that the search has ended, not
        // whether a time was found.
        co_await day::proposeOtherTimes(ModelPointer(&model_), id);
        co_return Result();
    }
    void dropProposal(const QString& id) override { list::dropProposalAndDraft(model_, id); }
    QCoro::Task<> findTimeForClash(QString id) override { return day::offerMove(ModelPointer(&model_), id); }
    // The notes land on the card and its reporters as they come.
    QCoro::Task<Result> draftReporterNotes(QString id) override {
        // As with the time proposal, the default result marks the end of the work, and what came
        // of it has to be read from the card.
        co_await triage::draftFixNotes(model_, std::move(id));
        co_return Result();
    }
    void markAllStepsDone(const QString& id) override { agents::finishAllSteps(model_, id); }
    void openSessionInTerminal(const QString& id) override { agents::openInTerminal(model_, id); }
    void openCloudRun(const QString& id) override { agents::openRunPage(model_, id); }

  private:
    AppModel& model_;
};

// The model's dispatcher with its effects, a child of the model.
class PanelDispatchHost : public QObject {
  public:
    // Making the model's object the parent ties the host's life to it: Qt deletes children with
    // their parent, so the host needs no delete of its own.
    explicit PanelDispatchHost(AppModel& model)
        : QObject(modelObject(model)), effects(model), dispatcher(model, effects) {}
    // Must stay declared before `dispatcher`, which is handed a reference to it: members are built
    // in this order and destroyed in reverse, so the effects exist for the dispatcher's whole
    // life.
    AppPanelEffects effects;
    PanelDispatcher dispatcher;
};

} // namespace

// The first touch for a model creates its host and later ones find the same host again, so
// whatever the dispatcher keeps lasts from one touch to the next, separately for each model.
void list::handlePanelTouch(AppModel& model, const PanelTouch& touch, const QString& loopId) {
    PanelDispatchHost* host = nullptr;
    // Looks through direct children only, which is where the host's constructor puts it. A cast
    // that fails sets `host` back to null, so after a search without a match it is null and the
    // test below creates one.
    for (QObject* child : modelObject(model)->children())
        if ((host = dynamic_cast<PanelDispatchHost*>(child)))
            break;
    if (!host)
        host = new PanelDispatchHost(model);
    // By now `host` is set, either found or just made, so the first touch is handled like any
    // later one.
    host->dispatcher.handle(touch, loopId);
}

} // namespace brx
