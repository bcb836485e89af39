// The list's notes and quiet lines fade out as they go: while they fade
// their buttons take no click, which would act on a note already gone.
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "panel/LetGoLine.h"
#include "panel/SnoozedLine.h"
#include "panel/UpdateNotice.h"
#include "panel/UpdatedNote.h"
#include "sending/StopWaiting.h"
#include "tests/panel/FakeUpdater.h"
#include "tests/panel/QuietLineWindow.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "tests/support/WindowItems.h"
#include "ui/AppUpdater.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

namespace brx {
namespace {

using test::q;

// A fixed now that the cases build on: the let-go loop closed 600 seconds before it and the
// snoozed one wakes 3600 seconds after it, so each is due to be shown.
constexpr Timestamp kLeavingNow{760000000};

// The note's QML type, the property its model goes in, its model shown (made
// with the app model), what makes it go, and the help of the button pressed.
struct LeavingNoteCase {
    const char* type;
    const char* property;
    // Puts the state that makes the note appear into the app model first, then builds the note's
    // own model. The caller owns the result.
    std::function<std::unique_ptr<QObject>(AppModel&)> shown;
    // Undoes just that state, so the note leaves by its normal route and not by being destroyed.
    std::function<void(AppModel&)> goes;
    // The name of a property on the shown model, not the help text itself; the text is read from
    // the model to find the button.
    const char* helpProperty;
};

TEST(LeavingNotices, AClickWhileTheyFadeOutReachesNoButton) {
    // Both are declared before the updater they are handed to, so they outlive it.
    bool canCheck = true;
    int checks = 0;
    // One updater serves every case, while the app model is made anew for each. Only the
    // UpdateNotice case announces an update, and its own step clears it again.
    AppUpdater updater(std::make_unique<test::FakeUpdater>(canCheck, checks));
    const LeavingNoteCase notes[] = {
        {"UpdatedNote", "note",
         [](AppModel& m) -> std::unique_ptr<QObject> {
             sourcesState(m).brenvixServer.base = Url(q("https://api.brenvix.example"));
             listState(m).setJustUpdatedTo(q("2.14.0"));
             return std::make_unique<UpdatedNoteModel>(m);
         },
         [](AppModel& m) { listState(m).setJustUpdatedTo(std::nullopt); }, "whatsNewHelp"},
        {"LetGoLine", "line",
         [](AppModel& m) -> std::unique_ptr<QObject> {
             Loop l = test::loop(q("f"), Loop::Kind::followUp);
             l.counterpart = q("Ana Lima");
             l.status = Loop::Status::done;
             l.resolution = q("Sent by an automation");
             l.closedAt = kLeavingNow - 600;
             coreState(m).setLoops({l});
             return std::make_unique<LetGoLineModel>(m);
         },
         [](AppModel& m) { sending::markLetGoSeen(m); }, "dismissHelp"},
        {"SnoozedLine", "line",
         [](AppModel& m) -> std::unique_ptr<QObject> {
             Loop l = test::loop(q("s"));
             l.counterpart = q("Ana Lima");
             l.snoozedUntil = kLeavingNow + 3600;
             coreState(m).setLoops({l});
             return std::make_unique<SnoozedLineModel>(m);
         },
         [](AppModel& m) { changeLoop(m, q("s"), [](Loop& l) { l.snoozedUntil = std::nullopt; }); },
         "help"},
        {"UpdateNotice", "notice",
         [&updater](AppModel& m) -> std::unique_ptr<QObject> {
             updater.announceReady(false, false, q("2.3"));
             return std::make_unique<UpdateNoticeModel>(m, updater);
         },
         [&updater](AppModel&) { updater.clearReady(); }, "buttonHelp"},
    };
    for (const LeavingNoteCase& note : notes) {
        SCOPED_TRACE(note.type);
        OwnedModel modelOwned{test::modelEnv()};
        AppModel& model = *modelOwned;
        test::setNow(model, kLeavingNow);
        // Declared before the window, which gets only a raw pointer to it: the window is then
        // destroyed first and never outlives its note's model.
        const std::unique_ptr<QObject> shown = note.shown(model);
        test::QuietLineWindow w(note.type, shown.get(), note.property);
        ASSERT_TRUE(w.view) << w.window->error;
        QQuickItem* view = w.view;
        // The note must have finished fading in, so that what is tested afterwards is its way out
        // and not its way in.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->opacity() == 1; }, 2000));
        w.window->layOut();
        // The button is looked up while the note is still fully shown, since its help text comes
        // from the model that is about to change.
        QQuickItem* button = test::shownItem(view, "QQuickAbstractButton", "help",
                                             shown->property(note.helpProperty).toString());
        ASSERT_TRUE(button) << "the note's button is drawn";
        // The signal is named by string because the button is known here only as a QQuickItem,
        // which has no clicked() to point at.
        QSignalSpy clicked(button, SIGNAL(clicked()));

        {
            // Pressed as its fade begins, the note still drawn: the fade
            // stands still until the click is in, however busy the computer.
            test::SteppedTime held;
            note.goes(model);
            // Lets the change reach the view so that the fade begins. The check that follows
            // proves the note is still drawn; on a hidden view the click would miss the button for
            // the wrong reason and the test would prove nothing.
            QCoreApplication::processEvents();
            ASSERT_TRUE(view->isVisible());
            // Aims at the middle of the button, turned into window coordinates. A real mouse click
            // is needed, as invoking the signal would skip the input handling under test.
            QTest::mouseClick(w.window->window, Qt::LeftButton, {},
                              button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        }
        EXPECT_EQ(clicked.count(), 0) << "a note going takes no click";
        EXPECT_EQ(checks, 0) << "nor starts a check";
        // This wait has to stay outside the block above: as long as the fade is held still, the
        // view could not become invisible.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, 2000)) << "it fades out, then it is gone";
        // Warnings gathered by the window fail the case too, such as a binding that breaks when
        // the note's state goes away.
        EXPECT_TRUE(w.window->warnings.isEmpty()) << w.window->warnings.join('\n').toStdString();
    }
}

} // namespace
} // namespace brx
