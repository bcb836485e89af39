/*
 * Checks the undo window of a send, from the arithmetic of the countdown to the QML rows that show
 * it. The first tests call the countdown and wording functions directly. SendRowsTest then joins
 * one stored loop, "r1", to a card view and a QML engine, so a change to the model or the test
 * clock must show up in the row, and a press must show up in the loop. Draft edits are covered as
 * well, since cancel, save and send each treat the typed text differently.
 */
#include "card/SendCountdown.h"
#include "card/CardView.h"
#include "card/EditBar.h"
#include "card/ReplyRowView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "list/SimpleActions.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/PromiseRef.h"
#include "model/records/AgentDraft.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/TimeProposal.h"
#include "model/records/TrackedUsage.h"
#include "sending/SendLoop.h"
#include "tests/support/ActingModel.h"
#include "tests/support/Text.h"
#include "ui/LocalOnlyNetwork.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <functional>
#include <memory>

#include <QUrl>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// Seconds are rounded up so the count doesn't show 0 while time is left: 0.4 s ahead still reads
// 1. The fraction is the time left over the 8 second window, so 7.2 / 8 gives 0.9. Once the time
// has passed both stay at 0 and don't go negative.
TEST(SendCountdownTest, SecondsAndRingOfTheUndoWindow) {
    const Timestamp at{1000};
    const struct {
        double ahead;
        int seconds;
        double fraction;
    } cases[] = {
        {8, 8, 1}, {7.2, 8, 0.9}, {7, 7, 0.875}, {0.4, 1, 0.05}, {0, 0, 0}, {-0.3, 0, 0}, {-5, 0, 0},
    };
    for (const auto& c : cases) {
        // Works back from the send time: 7.2 ahead of 1000 puts now at 992.8.
        const Timestamp now{at.seconds - c.ahead};
        EXPECT_EQ(list::countdownSeconds(at, now), c.seconds) << c.ahead;
        EXPECT_NEAR(list::countdownFraction(at, now), c.fraction, 1e-9) << c.ahead;
    }
    EXPECT_EQ(list::countdownText(q("Sending to Ann"), false, 5), "Sending to Ann in 5s");
    EXPECT_EQ(list::countdownText(q("Sending to Ann"), true, 5), "Sending to Ann (sample) in 5s");
}

TEST(SendCountdownTest, WordsOfWhatTheSendDoes) {
    test::ActingModel world;
    AppModel& model = *world.model;
    // Keyed by loop id, so it touches just the case that renames its loop to "hand". The other
    // cases keep "r1" and are worded as ordinary sends.
    dayState(model).setHandOffSends(
        {{q("hand"), HandOffNote{Person{q("Bo Lee"), q("bo@acme.com"), {}}, q("x"), {}}}});
    const struct {
        const char* name;
        std::function<void(Loop&)> change;
        QString words;
    } cases[] = {
        {"reply", [](Loop&) {}, q("Sending to Ann")},
        {"follow-up", [](Loop& l) { l.kind = Loop::Kind::followUp; }, q("Nudging Ann")},
        {"invitation accepted", [](Loop& l) { l.rsvp = RSVP::accepted; }, q("Accepting")},
        {"invitation maybe", [](Loop& l) { l.rsvp = RSVP::tentative; }, q("Answering maybe")},
        {"invitation declined", [](Loop& l) { l.rsvp = RSVP::declined; }, q("Declining")},
        {"times declined",
         [](Loop& l) { l.proposal = TimeProposal{{}, RSVP::declined}; },
         q("Sending to Ann and declining")},
        {"handed off", [](Loop& l) { l.id = q("hand"); }, q("Handing to Bo")},
        {"reply-to of two: no names",
         [](Loop& l) { l.gmail->replyTo = q("ann@acme.com, cy@acme.com"); },
         q("Sending")},
        {"reply to five",
         [](Loop& l) {
             // Ann and these four make the 5 in "Sending to all 5"; the count includes the person
             // being answered.
             EmailAddressList cc;
             for (const char* who : {"bo", "cy", "di", "ed"})
                 cc.push_back({q(who), q(who) + QStringLiteral("@acme.com")});
             l.gmail->cc = cc;
         },
         q("Sending to all 5")},
        {"agent post in a channel",
         [](Loop& l) {
             // The draft's own route and place decide the words here: the loop still has its Gmail
             // part, yet the line speaks of posting in #design.
             AgentDraft draft;
             draft.via = AgentDraft::Via::slack;
             SlackRef place;
             place.place = q("#design");
             draft.slack = place;
             l.agentDraft = draft;
         },
         q("Posting in #design")},
        {"recap by mail",
         [](Loop& l) {
             l.kind = Loop::Kind::recap;
             l.recap = RecapRef{};
         },
         q("Sending the recap")},
        {"owed introduction, answered",
         [](Loop& l) {
             // The mail part is removed so the words come from the promise. Ann is the loop's
             // counterpart and Tamsin the person asked about, and the line uses first names for
             // both.
             l.kind = Loop::Kind::promise;
             l.gmail.reset();
             IntroAsk ask;
             ask.name = q("Tamsin Vale");
             ask.email = q("tamsin@vale.example");
             ask.answeredAt = Timestamp{1};
             l.promise = PromiseRef{};
             l.promise->introTo = ask;
         },
         q("Introducing Ann and Tamsin")},
    };
    for (const auto& c : cases) {
        Loop l = test::gmailReply(q("r1"), q("Sure"));
        c.change(l);
        EXPECT_EQ(list::progressLine(l, model), c.words) << c.name;
    }
}

// Holds what a QML row needs to run. world is declared before model because the reference is bound
// to what world owns, and members are built in the order they are declared.
class SendRowsTest : public ::testing::Test {
  protected:
    SendRowsTest() : model(*world.model) {
        // The loop is stored before the view is made for its id, so the view has a card to show
        // from the start.
        coreState(model).setLoops({test::gmailReply(q("r1"), q("Old draft"))});
        // A send plays no sound here.
        coreState(model).mutatePrefs([](Preferences& p) { p.softSounds = false; });
        view = new LoopCardView(model, q("r1"), &engine);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(engine);
        // QML reports a broken binding as a warning and carries on, so the warnings are collected
        // for the destructor to judge.
        QObject::connect(&engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& w) { warnings += w; });
    }
    ~SendRowsTest() override {
        // Turns each collected warning into a failure, so a test can fail here even when its own
        // checks passed.
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << test::str(w.toString());
    }
    // Looks the loop up again on every call, so checks see the model's current state. It needs
    // "r1" to be there, as the result is used without a check.
    const Loop& card() const { return *findLoop(model, q("r1")); }
    // Wraps the type in a one-element document and creates it. A failure is reported with the
    // component's error text and returns null, so callers stop with ASSERT_TRUE before using the
    // row.
    std::unique_ptr<QObject> make(const char* type) {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nimport Brenvix\n%1 { width: 420 }")
                              .arg(QLatin1String(type))
                              .toUtf8(),
                          QUrl(QStringLiteral("qrc:/test/Row.qml")));
        // The card is passed as an initial property, so it is set before the row's bindings are
        // first evaluated; setting it afterwards would let them run without a card.
        std::unique_ptr<QObject> made(
            component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(view)}}));
        EXPECT_TRUE(made) << test::str(component.errorString());
        return made;
    }
    // Finds an item by its objectName, at any depth. It returns null for a wrong name or a type
    // that doesn't match.
    template <class T> T* child(QObject& root, const char* name) {
        return root.findChild<T*>(QLatin1String(name));
    }

    test::ActingModel world;
    AppModel& model;
    QQmlEngine engine;
    LoopCardView* view = nullptr;
    QList<QQmlError> warnings;
};

TEST_F(SendRowsTest, TheCountdownFollowsTheClockAndUndoWorksUntilSendAtIsCleared) {
    const Timestamp now = world.world.clock.now();
    changeLoop(model, q("r1"), [&](Loop& l) {
        l.status = Loop::Status::sending;
        // With 7.2 s left the row reads 8s. Advancing 1.25 leaves 5.95, shown as 6s, and another
        // 5.5 leaves 0.45, shown as 1s. The steps stay clear of whole seconds, so rounding up is
        // really tested.
        l.sendAt = Timestamp{now.seconds + 7.2};
    });
    const std::unique_ptr<QObject> row = make("LoopCardCountdownRow");
    ASSERT_TRUE(row);
    QObject* text = child<QObject>(*row, "countdownText");
    QObject* undo = child<QObject>(*row, "undo");
    ASSERT_TRUE(text && undo);
    EXPECT_EQ(text->property("text").toString(), "Sending to Ann in 8s");
    EXPECT_TRUE(undo->property("visible").toBool());
    EXPECT_EQ(undo->property("help").toString(), "Stop it before it goes, and keep the draft");
    world.world.clock.advance(1.25);
    EXPECT_EQ(text->property("text").toString(), "Sending to Ann in 6s");
    world.world.clock.advance(5.5);
    EXPECT_EQ(text->property("text").toString(), "Sending to Ann in 1s");

    // The window's end clears sendAt: "Sending…", and Undo is gone.
    changeLoop(model, q("r1"), [](Loop& l) { l.sendAt.reset(); });
    EXPECT_FALSE(undo->property("visible").toBool());
    EXPECT_TRUE(child<QObject>(*row, "sendingText")->property("visible").toBool());
    // Sends the signal although the button is hidden, as a late click might. The handler itself
    // has to refuse, so the loop stays in sending and no usage is recorded.
    QMetaObject::invokeMethod(undo, "clicked");
    EXPECT_EQ(card().status, Loop::Status::sending);
    EXPECT_TRUE(usageTracked(model).empty());

    // Within the window Undo takes the send back, with its usage event.
    changeLoop(model, q("r1"), [&](Loop& l) { l.sendAt = Timestamp{world.world.clock.now().seconds + 0.5}; });
    EXPECT_TRUE(undo->property("visible").toBool());
    QMetaObject::invokeMethod(undo, "clicked");
    EXPECT_EQ(card().status, Loop::Status::open);
    EXPECT_EQ(card().draft, "Old draft");
    // Exactly one event also confirms that the refused click above recorded nothing. The check
    // must stop the test on failure, as the first element is read next.
    ASSERT_EQ(usageTracked(model).size(), 1u);
    EXPECT_EQ(usageTracked(model)[0],
              (TrackedUsage{q("undone"), {{q("what"), q("sent")}, {q("via"), q("send")}}}));
}

// originalDraft keeps the text from before the first real change, and later edits must not
// overwrite it.
TEST_F(SendRowsTest, SavingADraftEditKeepsTheFirstOriginal) {
    const Timestamp now = coreState(model).exactNow;
    // Saving the same text is no edit, so neither the time nor the original is set.
    list::saveDraftEdit(model, q("r1"), q("Old draft"));
    EXPECT_FALSE(card().draftEditedAt);
    EXPECT_FALSE(card().originalDraft);
    // The spaces and line break are kept as typed; trimming matters only for deciding whether a
    // text is blank.
    list::saveDraftEdit(model, q("r1"), q("  First edit\n"));
    EXPECT_EQ(card().draft, "  First edit\n");
    EXPECT_EQ(card().originalDraft, "Old draft");
    EXPECT_EQ(card().draftEditedAt, now);
    list::saveDraftEdit(model, q("r1"), q("Second edit"));
    EXPECT_EQ(card().draft, "Second edit");
    EXPECT_EQ(card().originalDraft, "Old draft");
    // A blank text removes the draft altogether instead of storing white space, and the original
    // survives that too.
    list::saveDraftEdit(model, q("r1"), q(" \n\t"));
    EXPECT_FALSE(card().draft);
    EXPECT_EQ(card().originalDraft, "Old draft");
    // An unknown id has to be harmless. There is no check after it, so the test only shows that
    // the call returns.
    list::saveDraftEdit(model, q("nobody"), q("x"));
}

// Three ways out of the editor: cancel drops the typed text, save stores it, and a send stores it
// and then sends. All three end the editing.
TEST_F(SendRowsTest, TheEditBarSavesOrDropsTheTextAndSendSendsWhatIsOnScreen) {
    const std::unique_ptr<QObject> bar = make("LoopCardEditBar");
    ASSERT_TRUE(bar);
    ReplyRowView* rowView = bar->findChild<ReplyRowView*>();
    ASSERT_TRUE(rowView);

    // Cancel: the draft stays, the typed text goes, editing ends.
    coreState(model).setEditingLoopID(q("r1"));
    EXPECT_EQ(view->editText(), "Old draft");
    view->setEditText(q("Dropped"));
    rowView->press(q("cancel"));
    EXPECT_FALSE(coreState(model).editingLoopID());
    EXPECT_EQ(card().draft, "Old draft");
    // Opening the editor again must load the stored draft. If "Dropped" were still there, cancel
    // would have merely hidden the text.
    coreState(model).setEditingLoopID(q("r1"));
    EXPECT_EQ(view->editText(), "Old draft");

    // Save stores the typed text.
    view->setEditText(q("Saved"));
    rowView->press(q("save"));
    EXPECT_FALSE(coreState(model).editingLoopID());
    EXPECT_EQ(card().draft, "Saved");

    // A send while the editor is open sends the text on screen.
    coreState(model).setEditingLoopID(q("r1"));
    view->setEditText(q("On screen"));
    // Called directly with no save before it, so the send itself has to take over the editor's
    // text. Otherwise "Saved" would go out while the user sees "On screen".
    sending::sendLoop(model, q("r1"));
    EXPECT_FALSE(coreState(model).editingLoopID());
    EXPECT_EQ(card().draft, "On screen");
    EXPECT_EQ(card().status, Loop::Status::sending);
}

} // namespace
} // namespace brx
