/*
 * Tests what a touch on a card's panel leads to, at three levels: the touch values and the rules
 * on which touches are offered, the dispatcher with mocked effects, and list::handlePanelTouch
 * with the app's own effects. In the dispatcher tests a touch and a card id go into handle(), and
 * the outcome is read either from calls on the mock or from state on the model. Tasks are parked
 * on a Gate, so a test decides when they end and can press again or edit the card in between. The
 * last two tests read the outcome from a recording link handler and from the card itself.
 */
#include "model/PanelTouch.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "list/PanelDispatch.h"
#include "list/PanelEffects.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/AgentDraft.h"
#include "model/records/CardWork.h"
#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "platform/LinkOpener.h"
#include "tests/support/Gate.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QUrlQuery>
#include <coroutine>

#include <QUrl>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;
using C = PanelTouch::Case;
using B = PanelButton::Case;

// Rows pair touches that are easy to mix up: an absent value against an empty or declined one, two
// cases with the same payload, or one case with different payloads. The two fix rows with "/p"
// must be equal, while fix and startIn with that same folder must not be.
TEST(PanelTouchVocabulary, EqualityIsByCaseAndPayload) {
    // The date is large on purpose. The row with 800000000.001 is one millisecond later and holds
    // only if Timestamp keeps fractions at this size and equality doesn't round them.
    const Timestamp t{800000000};
    struct Row {
        const char* what;
        PanelTouch a, b;
        bool equal;
    } rows[] = {
        {"fix without a folder vs empty folder", PanelTouch::fix(CodingAgent::claudeCode, std::nullopt),
         PanelTouch::fix(CodingAgent::claudeCode, QString()), false},
        {"fix vs startIn", PanelTouch::fix(CodingAgent::codex, QStringLiteral("/p")),
         PanelTouch::startIn(CodingAgent::codex, QStringLiteral("/p")), false},
        {"fix vs same fix", PanelTouch::fix(CodingAgent::codex, QStringLiteral("/p")),
         PanelTouch::fix(CodingAgent::codex, QStringLiteral("/p")), true},
        {"no answer vs declined", PanelTouch::proposalAnswer(std::nullopt), PanelTouch::proposalAnswer(RSVP::declined),
         false},
        {"two without answer", PanelTouch::proposalAnswer(std::nullopt), PanelTouch::proposalAnswer(std::nullopt), true},
        {"act done vs act done", PanelTouch::button(PanelButton::act(SimpleAction::Case::done)),
         PanelTouch::button(PanelButton::act(SimpleAction::Case::done)), true},
        {"act done vs act dismiss", PanelTouch::button(PanelButton::act(SimpleAction::Case::done)),
         PanelTouch::button(PanelButton::act(SimpleAction::Case::dismiss)), false},
        {"act with other agents", PanelTouch::button(PanelButton::act(SimpleAction::start(CodingAgent::codex))),
         PanelTouch::button(PanelButton::act(SimpleAction::start(CodingAgent::cursor))), false},
        {"button later vs later touch", PanelTouch::button(B::later),
         PanelTouch::later({LaterChoice::Kind::until, {}, t}), false},
        {"until same date", PanelTouch::later({LaterChoice::Kind::until, {}, t}),
         PanelTouch::later({LaterChoice::Kind::until, {}, t}), true},
        {"until dates a millisecond apart", PanelTouch::later({LaterChoice::Kind::until, {}, t}),
         PanelTouch::later({LaterChoice::Kind::until, {}, Timestamp{800000000.001}}), false},
        {"rewrite vs openItem of the same text", PanelTouch::rewrite(QStringLiteral("x")),
         PanelTouch::openItem(QStringLiteral("x")), false},
        {"step touches of other steps", PanelTouch::copyStep(1), PanelTouch::copyStep(2), false},
        {"plain cases", PanelTouch(C::reachAll), PanelTouch(C::reachAll), true},
        {"plain cases differ", PanelTouch(C::reachAll), PanelTouch(C::reachOnly), false},
    };
    // EXPECT rather than ASSERT, so one wrong row doesn't hide the rows after it; the text names
    // the row that failed.
    for (const Row& r : rows)
        EXPECT_EQ(r.a == r.b, r.equal) << r.what;
}

TEST(PanelTouchVocabulary, OffersLaterExceptForApprovalsQuestionsAndWaits) {
    // The expectation is written as a list of exceptions: reply, followUp and promise offer it,
    // the other three don't. A kind added to this list is expected to offer it unless it is also
    // added to the exceptions.
    for (const LoopKind kind : {LoopKind::reply, LoopKind::followUp, LoopKind::promise, LoopKind::approval,
                                LoopKind::question, LoopKind::waiting})
        EXPECT_EQ(offersLater(test::loop(QStringLiteral("a"), kind)),
                  kind != LoopKind::approval && kind != LoopKind::question && kind != LoopKind::waiting)
            << int(kind);
}

TEST(PanelTouchVocabulary, StepTouches) {
    // A step with link, copy text and draft offers a touch for each. The other steps take
    // something away or change one condition, so the row shows which condition removed a touch.
    HandoffStep full;
    full.link = Url(QStringLiteral("https://example.com/doc"));
    full.copy = QStringLiteral("text");
    full.draft = AgentDraft{};
    // Copied from the full step, so doneAt alone explains why nothing is offered: a finished step
    // loses its link and copy touches too, not just the draft.
    HandoffStep done = full;
    done.doneAt = Timestamp{1};
    HandoffStep onlyLink;
    onlyLink.link = full.link;
    HandoffStep fileLink;
    // The link is set, yet no touch may come of it, because its scheme is file and not a web one.
    fileLink.link = Url(QStringLiteral("file:///etc/passwd"));
    Loop card = test::loop(QStringLiteral("h"), LoopKind::handoff);
    Loop withAgentDraft = card;
    // An empty AgentDraft is enough: what counts is that the card holds one, not what it says. It
    // hides only the step's own draft touch, so link and copy stay.
    withAgentDraft.agentDraft = AgentDraft{};
    struct Row {
        const char* what;
        HandoffStep step;
        Loop card;
        std::vector<PanelTouch> touches;
    } rows[] = {
        {"all three in order", full, card,
         {PanelTouch::openStepLink(3), PanelTouch::copyStep(3), PanelTouch::sendStepDraft(3)}},
        {"done step", done, card, {}},
        {"card shows an agent draft", full, withAgentDraft, {PanelTouch::openStepLink(3), PanelTouch::copyStep(3)}},
        {"only a link", onlyLink, card, {PanelTouch::openStepLink(3)}},
        {"a link that is no web page", fileLink, card, {}},
    };
    // The 3 is the step's index, which must come back inside the touches. Comparing vectors checks
    // the order as well: link, then copy, then draft.
    for (const Row& r : rows)
        EXPECT_EQ(stepTouches(3, r.step, r.card), r.touches) << r.what;
}

using test::Gate;
using test::GateWait;

// Records what the dispatcher asks for and carries nothing out, so a model change seen in a
// dispatcher test was made by the dispatcher or the test itself. Methods that return a task take
// their strings by value, as a coroutine that got a reference could find it dangling after its
// first suspension. Signatures must follow PanelEffects exactly, or override fails to compile.
class MockEffects : public PanelEffects {
  public:
    MOCK_METHOD(std::vector<Person>, handOffCandidates, (const Loop&, int), (override));
    MOCK_METHOD(std::optional<DateInterval>, inviteSlot, (const Loop&), (override));
    MOCK_METHOD(void, performSimpleAction, (const QString&, const SimpleAction&), (override));
    MOCK_METHOD(void, snoozeLoop, (const QString&, Timestamp), (override));
    MOCK_METHOD(void, waitForNextWrite, (const QString&), (override));
    MOCK_METHOD(void, unsnoozeLoop, (const QString&), (override));
    MOCK_METHOD(void, focusLoop, (const QString&), (override));
    MOCK_METHOD(void, answerAgentAsk, (const QString&, const AgentDecision&), (override));
    MOCK_METHOD(void, startCodingAgent, (const QString&, CodingAgent, const std::optional<QString>&), (override));
    MOCK_METHOD(QCoro::Task<>, rewriteDraft, (QString, QString), (override));
    MOCK_METHOD(void, neverFromCard, (const QString&, bool), (override));
    MOCK_METHOD(void, fewerFromCard, (const QString&), (override));
    MOCK_METHOD(void, openActivityThread, (const QUuid&), (override));
    MOCK_METHOD(void, chooseDraftAddress, (const QString&, qint64, bool), (override));
    MOCK_METHOD(void, setProposalAnswer, (const QString&, std::optional<RSVP>), (override));
    MOCK_METHOD(QCoro::Task<>, startHandOff, (QString, Person), (override));
    MOCK_METHOD(void, setReporterLeftOut, (const QString&, const QString&, bool), (override));
    MOCK_METHOD(void, openStepLink, (const QString&, qint64), (override));
    MOCK_METHOD(void, copyStep, (const QString&, qint64), (override));
    MOCK_METHOD(void, sendStepDraft, (const QString&, qint64), (override));
    MOCK_METHOD(void, tellAgentStepsDone, (const QString&), (override));
    MOCK_METHOD(void, setReplyReach, (const QString&, bool), (override));
    MOCK_METHOD(void, openPerson, (const Person&), (override));
    MOCK_METHOD(void, openInSource, (const QString&), (override));
    MOCK_METHOD(void, undoSend, (const QString&), (override));
    MOCK_METHOD(void, book, (const QString&, const DateInterval&), (override));
    MOCK_METHOD(void, setSlackBroadcast, (const QString&, bool), (override));
    MOCK_METHOD(QCoro::Task<>, confirmMoveOffer, (), (override));
    MOCK_METHOD(void, sendHandOff, (const QString&), (override));
    MOCK_METHOD(std::optional<Url>, handOffInGmailURL, (const QString&, const HandOffNote&), (override));
    MOCK_METHOD(void, openInBrowser, (const Url&), (override));
    MOCK_METHOD(void, cancelHandOff, (const QString&), (override));
    MOCK_METHOD(QCoro::Task<>, holdTime, (QString), (override));
    MOCK_METHOD(QCoro::Task<>, redraftWithOpenTimes, (QString), (override));
    MOCK_METHOD(QCoro::Task<>, removeHold, (QString, bool), (override));
    // The task yields a callable instead of changing the card itself. That leaves the dispatcher a
    // moment, after the wait, to decide whether the result may still be applied.
    MOCK_METHOD(QCoro::Task<Result>, draftTimeProposal, (QString), (override));
    MOCK_METHOD(void, dropProposal, (const QString&), (override));
    MOCK_METHOD(QCoro::Task<>, findTimeForClash, (QString), (override));
    MOCK_METHOD(QCoro::Task<Result>, draftReporterNotes, (QString), (override));
    MOCK_METHOD(void, markAllStepsDone, (const QString&), (override));
    MOCK_METHOD(void, openSessionInTerminal, (const QString&), (override));
    MOCK_METHOD(void, openCloudRun, (const QString&), (override));
};

// Suspends until the gate is released, or runs straight through if it already was. The coroutine
// keeps only a reference, so the gate must outlive it.
QCoro::Task<> waitOn(Gate& gate) { co_await GateWait{&gate}; }
// The callable is taken by value and so lives in the coroutine's frame across the wait; the gate
// is still a reference and must outlive the task.
QCoro::Task<PanelEffects::Result> resultAfter(Gate& gate, std::function<void()> result) {
    co_await GateWait{&gate};
    co_return result;
}

// Gives each test a fresh model with two plain cards, a and b, and a reminder r. The order of the
// members matters: the model is built from the world's environment, and the dispatcher from the
// model and the effects. Destruction runs the other way, so the dispatcher goes before what it was
// given.
class PanelDispatchTest : public ::testing::Test {
  protected:
    PanelDispatchTest() : modelOwned(world.env()), dispatch(model, effects) {
        Loop a = test::loop(QStringLiteral("a"));
        a.counterpartEmail = QStringLiteral("ann@example.com");
        Loop b = test::loop(QStringLiteral("b"));
        Loop reminder = test::loop(QStringLiteral("r"), LoopKind::reminder);
        coreState(model).setLoops({a, b, reminder});
    }
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    // NiceMock accepts calls without an expectation in silence. A call that must not happen
    // therefore needs its own Times(0), or another expectation on the same method that it fails to
    // match.
    NiceMock<MockEffects> effects;
    PanelDispatcher dispatch;
};

// The id that matters here is that of the card touched, not the target. The openItem touches name
// r and b, which both exist, and still do nothing because no card is called "A".
TEST_F(PanelDispatchTest, AnUnknownIdChangesNothing) {
    EXPECT_CALL(effects, focusLoop(_)).Times(0);
    EXPECT_CALL(effects, unsnoozeLoop(_)).Times(0);
    EXPECT_CALL(effects, openInSource(_)).Times(0);
    for (const PanelTouch& t : {PanelTouch::openItem(QStringLiteral("r")), PanelTouch::openItem(QStringLiteral("b")),
                                PanelTouch(C::openOriginal), PanelTouch(C::edit), PanelTouch::button(B::handOff)})
        dispatch.handle(t, QStringLiteral("A")); // ids match exactly
    // The mock can't see changes made straight on the model, so the fields for focus, editing and
    // handing off are checked on their own.
    EXPECT_FALSE(coreState(model).focusedLoopID());
    EXPECT_FALSE(coreState(model).editingLoopID());
    EXPECT_FALSE(dayState(model).handingOff());
}

// Opening the reminder calls unsnoozeLoop and not focusLoop; opening another item calls focusLoop
// and not unsnoozeLoop.
TEST_F(PanelDispatchTest, OpenItemBringsBackAPendingReminderElseFocuses) {
    EXPECT_CALL(effects, unsnoozeLoop(QString("r")));
    EXPECT_CALL(effects, focusLoop(QString("r"))).Times(0);
    dispatch.handle(PanelTouch::openItem(QStringLiteral("r")), QStringLiteral("a"));
    // The mocked unsnoozeLoop does nothing, so this focus was set on the model by the dispatcher
    // itself.
    EXPECT_EQ(coreState(model).focusedLoopID(), QStringLiteral("r"));
    ::testing::Mock::VerifyAndClearExpectations(&effects);

    EXPECT_CALL(effects, unsnoozeLoop(_)).Times(0);
    EXPECT_CALL(effects, focusLoop(QString("b")));
    // No card has this id, yet it is still passed to focusLoop: the dispatcher requires the
    // touched card to exist, not the target.
    EXPECT_CALL(effects, focusLoop(QString("gone")));
    dispatch.handle(PanelTouch::openItem(QStringLiteral("b")), QStringLiteral("a"));
    dispatch.handle(PanelTouch::openItem(QStringLiteral("gone")), QStringLiteral("a"));
}

// The snooze ends 900 seconds before the meeting starts. Today's list is looked up before the
// week's, and a moment that has already passed is handed on as it is.
TEST_F(PanelDispatchTest, BeforeTheMeetingPrefersTodaysMeetingsAndKeepsAPastMoment) {
    Meeting today = test::halfHourMeeting(QStringLiteral("Sync"), Timestamp{1000});
    today.id = QStringLiteral("m");
    // The copy keeps the id "m", so both lists hold a meeting under it with different starts.
    // Today's gives 1000 - 900 = 100; the week's would give 4100 and fail the expectation.
    Meeting week = today;
    week.start = Timestamp{5000};
    Meeting soon = today;
    soon.id = QStringLiteral("soon");
    // Ten minutes ahead minus fifteen is five minutes ago. The expectation uses this stored start
    // and not a second reading of the clock, so the two can't drift apart.
    soon.start = coreState(model).exactNow + 600; // starts in ten minutes
    coreState(model).setMeetings({today, soon});
    dayState(model).setWeekMeetings({week});
    EXPECT_CALL(effects, snoozeLoop(QString("a"), Timestamp{100}));
    EXPECT_CALL(effects, snoozeLoop(QString("a"), soon.start - 900));
    dispatch.handle(PanelTouch::later({LaterChoice::Kind::beforeMeeting, QStringLiteral("m"), {}}), QStringLiteral("a"));
    dispatch.handle(PanelTouch::later({LaterChoice::Kind::beforeMeeting, QStringLiteral("soon"), {}}),
                    QStringLiteral("a"));
    // A meeting id found in neither list must not snooze. There is no Times(0) for it: snoozeLoop
    // already has expectations, so a call that matches neither, or a repeat of one, fails the
    // test.
    dispatch.handle(PanelTouch::later({LaterChoice::Kind::beforeMeeting, QStringLiteral("none"), {}}),
                    QStringLiteral("a"));
}

// One field holds the card being handed off, so there is at most one. From a, pressing on b moves
// it to b without a separate close; pressing on b again clears it.
TEST_F(PanelDispatchTest, HandOffButtonTogglesAcrossCards) {
    const PanelTouch handOff = PanelTouch::button(B::handOff);
    dispatch.handle(handOff, QStringLiteral("a"));
    EXPECT_EQ(dayState(model).handingOff(), QStringLiteral("a"));
    dispatch.handle(handOff, QStringLiteral("b"));
    EXPECT_EQ(dayState(model).handingOff(), QStringLiteral("b"));
    dispatch.handle(handOff, QStringLiteral("b"));
    EXPECT_FALSE(dayState(model).handingOff());
}

// The model holds a single move offer that names its card. Confirm and cancel act only when the
// touched card is that one, so b's touches must leave a's offer exactly as it was, and a's cancel
// removes it.
TEST_F(PanelDispatchTest, MoveOfferOfAnotherCardIsLeftAlone) {
    MoveOffer offer;
    offer.loopID = QStringLiteral("a");
    offer.state = MoveOffer::State::slot(DateInterval{Timestamp{1}, 1});
    dayState(model).setMoveOffer(offer);
    EXPECT_CALL(effects, confirmMoveOffer()).Times(0);
    dispatch.handle(PanelTouch(C::confirmMove), QStringLiteral("b"));
    dispatch.handle(PanelTouch(C::cancelMove), QStringLiteral("b"));
    EXPECT_EQ(dayState(model).moveOffer(), offer);
    dispatch.handle(PanelTouch(C::cancelMove), QStringLiteral("a"));
    EXPECT_FALSE(dayState(model).moveOffer());
}

TEST_F(PanelDispatchTest, ProposalAnswersAndUndoSend) {
    EXPECT_CALL(effects, setProposalAnswer(QString("a"), std::optional<RSVP>()));
    EXPECT_CALL(effects, setProposalAnswer(QString("a"), std::optional<RSVP>(RSVP::declined)));
    // Taking the answer back (no value) and declining both reach the effect for this card, but
    // accepting doesn't.
    EXPECT_CALL(effects, setProposalAnswer(QString("a"), std::optional<RSVP>(RSVP::accepted))).Times(0);
    for (const std::optional<RSVP> answer : {std::optional<RSVP>(), std::optional<RSVP>(RSVP::declined),
                                             std::optional<RSVP>(RSVP::accepted)})
        dispatch.handle(PanelTouch::proposalAnswer(answer), QStringLiteral("a"));

    ::testing::InSequence order;
    // The sequence object above covers the expectations made from here on: the send must be undone
    // first and the card focused second.
    EXPECT_CALL(effects, undoSend(QString("b")));
    EXPECT_CALL(effects, focusLoop(QString("b")));
    dispatch.handle(PanelTouch(C::undoSend), QStringLiteral("b"));
}

TEST_F(PanelDispatchTest, InviteAfterSendOnlyWhileSending) {
    const DateInterval slot{Timestamp{10}, 10};
    // A slot is offered whichever card asks, so the card's status is the only thing that differs
    // between the two touches.
    ON_CALL(effects, inviteSlot(_)).WillByDefault(Return(slot));
    // A booking for a would match no expectation on book and fail the test, so this line also
    // covers the open card.
    EXPECT_CALL(effects, book(QString("b"), slot)).Times(1);
    dispatch.handle(PanelTouch(C::inviteAfterSend), QStringLiteral("a")); // open
    // Changed after the first touch and on b only, so the first touch meets an open card and the
    // second one that is sending.
    changeLoop(model, QStringLiteral("b"), [](Loop& l) { l.status = LoopStatus::sending; });
    dispatch.handle(PanelTouch(C::inviteAfterSend), QStringLiteral("b"));
}

// Card a is open and its note goes out once. Card b is put into sending and then done, and the
// same touch must do nothing in either status.
TEST_F(PanelDispatchTest, AHandOffNoteGoesOnlyFromAnOpenCard) {
    EXPECT_CALL(effects, sendHandOff(QString("a"))).Times(1);
    EXPECT_CALL(effects, sendHandOff(QString("b"))).Times(0);
    dispatch.handle(PanelTouch(C::sendHandOff), QStringLiteral("a"));
    for (const LoopStatus status : {LoopStatus::sending, LoopStatus::done}) {
        changeLoop(model, QStringLiteral("b"), [&](Loop& l) { l.status = status; });
        dispatch.handle(PanelTouch(C::sendHandOff), QStringLiteral("b"));
    }
}

// A running task is known by card and touch together: a repeat on the same card is dropped, the
// same touch on another card isn't. Of the three presses on a, the second is dropped, which leaves
// the two holdTime calls expected.
TEST_F(PanelDispatchTest, OneTaskPerCardAndTouchWhileItRuns) {
    // Two gates, so that a's task can end while b's is still waiting.
    Gate gate, other;
    // A task can't be copied, so a lambda makes a new one for each call where Return would have
    // only one to give.
    EXPECT_CALL(effects, holdTime(QString("a"))).Times(2).WillRepeatedly([&](QString) { return waitOn(gate); });
    EXPECT_CALL(effects, holdTime(QString("b"))).WillOnce([&](QString) { return waitOn(other); });
    const PanelTouch hold = PanelTouch::button(B::hold);
    dispatch.handle(hold, QStringLiteral("a"));
    dispatch.handle(hold, QStringLiteral("a")); // ignored: one runs
    dispatch.handle(hold, QStringLiteral("b")); // another card runs at once
    EXPECT_TRUE(dispatch.isRunning(hold, QStringLiteral("a")));
    // Releasing resumes the waiting coroutine at once, without an event loop, which is why the
    // next line can already expect a's task to be over.
    gate.release();
    EXPECT_FALSE(dispatch.isRunning(hold, QStringLiteral("a")));
    EXPECT_TRUE(dispatch.isRunning(hold, QStringLiteral("b")));
    dispatch.handle(hold, QStringLiteral("a")); // over: may start again (and ends at once)
    // Lets b's task finish while its gate still exists. The gates are locals and die before the
    // fixture's dispatcher, so a task still waiting would refer to a gate that is gone.
    other.release();
}

// Runs the same draft twice, and only the second time edits the card while the draft is pending.
// The result must be applied once in the first pass and not at all in the second.
TEST_F(PanelDispatchTest, ADraftWhoseCardChangedMeanwhileIsDropped) {
    for (const bool change : {false, true}) {
        // Made anew in each pass, because a released gate stays open and the second draft would
        // finish before the card could change.
        Gate gate;
        int applied = 0;
        EXPECT_CALL(effects, draftTimeProposal(QString("a"))).WillOnce([&](QString) {
            // Counts instead of touching the card, so the first pass leaves a as it was for the
            // second.
            return resultAfter(gate, [&] { ++applied; });
        });
        dispatch.handle(PanelTouch::button(B::proposeTime), QStringLiteral("a"));
        if (change)
            changeLoop(model, QStringLiteral("a"),
                       [](Loop& l) { l.draft = QStringLiteral("typed meanwhile"); });
        // The task ends inside this call, and the dispatcher then runs or drops the callable, so
        // the count is final on the next line.
        gate.release();
        EXPECT_EQ(applied, change ? 0 : 1) << change;
        ::testing::Mock::VerifyAndClearExpectations(&effects);
    }
}

// The app's own effects: hand-off step links, through a recording opener.
TEST(PanelAppEffects, StepLinksOpenOnlyWebPagesWithAHost) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    std::vector<QUrl> opened;
    // The handler is shared by the whole process. The lambda below refers to a local vector, so
    // the old handler has to be put back before this test returns.
    const LinkHandler saved = linkHandler();
    linkHandler() = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    // Only the last link has both a web scheme and a host. The one before it is https but has no
    // host, so checking the scheme alone would let it through.
    const QStringList links{QStringLiteral("file:///home/me/.ssh/id_rsa"), QStringLiteral("javascript:alert(1)"),
                            QStringLiteral("claude-cli://open?q=rm%20-rf"), QStringLiteral("brenvix://loop/x"),
                            QStringLiteral("https:///nohost"), QStringLiteral("https://example.com/runbook")};
    Loop card = test::loop(QStringLiteral("h"), LoopKind::handoff);
    HandoffStepList steps;
    // One step per link in the same order, so the step index in a touch is also the index of the
    // link.
    for (const QString& link : links) {
        HandoffStep step;
        step.link = Url(link);
        steps.push_back(step);
    }
    card.steps = steps;
    coreState(model).setLoops({card});
    // Goes one past the end: six links make steps 0 to 5, and the touch for step 6 must open
    // nothing.
    for (qint64 n = 0; n < qint64(links.size()) + 1; ++n)
        list::handlePanelTouch(model, PanelTouch::openStepLink(n), QStringLiteral("h"));
    // Comes before the ASSERT, which leaves the test when it fails and would otherwise leave the
    // handler pointing at a dead vector.
    linkHandler() = saved;
    // ASSERT and not EXPECT, because front() on an empty vector is undefined.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front().toString(), QStringLiteral("https://example.com/runbook"));
}

// A step's draft goes as the card's agent draft, naming its step, and only
// from an open step while the card holds no other agent draft.
TEST(PanelAppEffects, AStepsDraftIsSentAsTheCardsAgentDraft) {
    test::ModelWorld world;
    OwnedModel modelOwned(world.env());
    AppModel& model = *modelOwned;
    AgentDraft draft;
    draft.text = QStringLiteral("The fix is live.");
    draft.to = {AgentDraft::Recipient{QStringLiteral("Dana Reyes"), QStringLiteral("dana@acme.com"), {}, {}}};
    Loop card = test::loop(QStringLiteral("h"), LoopKind::handoff);
    // Their places in the list are the step numbers in the table: 0 is done, 1 is open without a
    // draft, 2 is open with one. Number 3 is just past the end.
    HandoffStep done, plain, open;
    done.title = QStringLiteral("Tell Lee");
    // The done step has a draft too, so only doneAt can be what stops it from being sent.
    done.draft = draft;
    done.doneAt = Timestamp{1};
    plain.title = QStringLiteral("Add the key");
    open.title = QStringLiteral("Tell Dana");
    open.draft = draft;
    card.steps = HandoffStepList{done, plain, open};
    AgentDraft other = draft;
    other.text = QStringLiteral("Another message");
    const struct {
        const char* what;
        qint64 step;
        std::optional<AgentDraft> held; // the card's agent draft beforehand
        bool sends;
    } rows[] = {
        {"a done step", 0, std::nullopt, false},
        {"a step without a draft", 1, std::nullopt, false},
        {"past the last step", 3, std::nullopt, false},
        {"while the card holds another draft", 2, other, false},
        {"an open step with a draft", 2, std::nullopt, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Starts from an untouched copy for each row, since a send changes the card's status and
        // draft.
        Loop given = card;
        given.agentDraft = row.held;
        coreState(model).setLoops({given});
        list::handlePanelTouch(model, PanelTouch::sendStepDraft(row.step), QStringLiteral("h"));
        const Loop& now = *findLoop(model, QStringLiteral("h"));
        EXPECT_EQ(now.status, row.sends ? Loop::Status::sending : Loop::Status::open);
        if (row.sends) {
            ASSERT_TRUE(now.agentDraft);
            EXPECT_EQ(now.agentDraft->text, draft.text);
            // The sent draft carries the index of the step it came from, 2 in the one row that
            // sends.
            EXPECT_EQ(now.agentDraft->step, std::optional<qint64>(2));
        } else {
            // A refused touch neither adds a draft nor takes away the one held. Only its presence
            // is compared here, not its text.
            EXPECT_EQ(now.agentDraft.has_value(), row.held.has_value());
        }
    }
}

} // namespace
} // namespace brx
