// The quick-add view's keyboard and timing: what Return runs, how the
// highlight moves, the hint, one command per view, and the close 1.2 s after
// a success and 3 s after a failure on the fake clock.

#include "capture/QuickAddView.h"
#include "foundation/APIError.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/Toast.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "platform/DesktopAppearance.h"
#include "tests/support/FakeClock.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "todo/TodoAddField.h"
#include "ui/Appearance.h"
#include "ui/GlassSurface.h"
#include "ui/PaperColors.h"
#include "ui/Theme.h"

#include <QColor>
#include <QCoreApplication>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx::quick_add_view_test {
namespace {

using capture::QuickAddViewModel;
using test::q;

// Drives the quick-add view model the way a person would: a line is typed, the highlight is moved,
// Return is pressed, and the pending run is let through so that the result can be read. Closing is
// then checked by moving the fake clock to just before and just after the moment. The fixture's
// loops supply the people the lines name, and its callbacks count closes and record heights.
// Several tests build further views on the same model, in the full or the simple look, since a
// view takes one command. Added items are read back from the model's loops.
struct QuickAddViewTest : ::testing::Test {
    test::ScopedLocale english;
    test::ScopedTimeZone zone{"America/New_York"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    // Views built inside the tests count here as well, so a test that makes its own sets this back
    // to 0 before it looks for a close.
    int closes = 0;
    std::vector<double> fits;
    // Declared last because its callbacks write to closes and fits, which must exist before it and
    // outlive it. The false asks for the panel without glass.
    QuickAddViewModel view{model, false, [this] { ++closes; }, [this](double h) { fits.push_back(h); }};

    QuickAddViewTest() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        test::setNow(model, test::local(test::kWednesday, 10, 0));
        // The counterparts of these loops are the people a line can name: "send Dana, Ines and Bo
        // the deck" gives three rows because all three are known. They also make the starting
        // count 3.
        for (const auto& [id, name, email] : {std::tuple{"gmail:dana", "Dana Scully", "dana@acme.example"},
                                              std::tuple{"gmail:ines", "Ines Moreau", "ines@moreau.example"},
                                              std::tuple{"gmail:bo", "Bo Lind", "bo@lind.example"}}) {
            Loop loop = test::loop(q(id));
            loop.counterpart = q(name);
            loop.counterpartEmail = q(email);
            addLoop(model, loop);
        }
    }
    // Lets the quiet run answer.
    void settle() { QCoreApplication::processEvents(); }
    // Adds go to the end of the list, so the last loop is the newest. Read it again after another
    // add, as the reference points into the list.
    const Loop& lastAdded() { return coreState(model).loops().back(); }
};

// Under the glass look the panel is dark at night and light by day (New
// York in June), whatever the desktop asks; without it, it follows the
// desktop. Its colours are those of that look.
TEST_F(QuickAddViewTest, TheGlassPanelTakesItsLightOrDarkFromTheSkysPhase) {
    // The appearance is shared by the whole process, so what was set is kept here and put back at
    // the end. The checks in the loop are EXPECTs, which let the test go on to that last step
    // after a failure.
    const AppearanceSettings before = Appearance::shared().settings();
    // The first two glass rows set the desktop against the expected look, so a panel that followed
    // the desktop would fail. The rows without glass set the desktop against the hour for the same
    // reason.
    const struct Row {
        const char* name;
        bool glass;
        int hour;
        bool desktopDark;
        bool dark;
    } rows[] = {
        {"glass at night, a light desktop", true, 2, false, true},
        {"glass in the afternoon, a dark desktop", true, 15, true, false},
        {"glass in the morning", true, 9, false, false},
        {"no glass at night follows a light desktop", false, 2, false, false},
        {"no glass by day follows a dark desktop", false, 15, true, true},
    };
    for (const Row& row : rows) {
        // The desktop's look and the hour are both set before the panel is built, so it starts out
        // with this row's conditions.
        Appearance::shared().setSource(std::make_unique<FixedAppearance>(AppearanceSettings{.dark = row.desktopDark}));
        test::setNow(model, test::local(test::kWednesday, row.hour, 0));
        const QuickAddViewModel panel{model, row.glass, {}, {}};
        EXPECT_EQ(panel.paletteLook().dark, row.dark) << row.name;
        // The expected colours come from the app's own colour functions for this look. The test
        // therefore checks which look was chosen, and goes on holding when a shade changes.
        const Paper::Look look{.dark = row.dark};
        const QVariantMap colors = panel.colors();
        EXPECT_EQ(colors.value(QStringLiteral("ink")).value<QColor>(), toQColor(Paper::resolve(Paper::Role::ink, look)))
            << row.name;
        // The pane's colour has two sources: the glass surface under the glass look, and the
        // window's paper without it.
        const QColor pane = row.glass ? toQColor(glassSurfaceColor(GlassKind::pane, look))
                                      : toQColor(themeColor(ThemeColor::windowPaper, look));
        EXPECT_EQ(colors.value(QStringLiteral("pane")).value<QColor>(), pane) << row.name;
    }
    Appearance::shared().setSource(std::make_unique<FixedAppearance>(before));
}

// Two kinds of empty line are kept apart. Spaces count as nothing typed, so Return closes; "10:30"
// is text with nothing to do in it, so Return leaves the view open with a hint.
TEST_F(QuickAddViewTest, ReturnOnABlankLineClosesAndOnALineOfNothingDoesNothing) {
    EXPECT_EQ(view.hint(), q("Try “dentist Thursday at 3”, “gym 3 times this week” or “told Tulka I'd send the deck”"));
    view.setQuery(q("   "));
    view.submit();
    EXPECT_EQ(closes, 1);
    view.setQuery(q("10:30"));
    EXPECT_EQ(view.rows()->rowCount(), 0);
    EXPECT_EQ(view.hint(), q("Say what to do, or when: “call the bank tomorrow”, “send Marnu the deck by Friday”"));
    view.submit();
    // Gives a run that was started by mistake the chance to finish, so the checks below would see
    // its result or its loop.
    settle();
    EXPECT_FALSE(view.adding());
    EXPECT_FALSE(view.hasResult());
    // Just the fixture's three loops: neither Return added anything.
    EXPECT_EQ(coreState(model).loops().size(), 3u);
}

TEST_F(QuickAddViewTest, TheHighlightMovesAmongTheShownRowsAndReturnRunsIt) {
    view.moveSelection(1);
    EXPECT_EQ(view.selection(), 0); // no rows
    view.setQuery(q("send Dana, Ines and Bo the deck by Friday"));
    ASSERT_EQ(view.rows()->rowCount(), 3);
    // The highlight stops at the ends and does not wrap round: up from row 0 stays at 0.
    view.moveSelection(-1);
    EXPECT_EQ(view.selection(), 0);
    // Four steps down in three rows go 1, 2, 2, 2, so the highlight is held at the last row.
    for (int i = 0; i < 4; ++i)
        view.moveSelection(1);
    EXPECT_EQ(view.selection(), 2);
    // Typing puts the highlight back on the first row.
    view.setQuery(q("send Dana, Ines and Bo the deck by Friday "));
    // One added space makes it a new line of text, though it reads the same, and that is enough to
    // reset the highlight from 2 to 0.
    EXPECT_EQ(view.selection(), 0);
    view.hoverRow(1);
    EXPECT_EQ(view.selection(), 1);
    // Return runs the highlighted row, here row 1, so the promise is to Ines and not to Dana, who
    // is named first.
    view.submit();
    settle();
    EXPECT_EQ(lastAdded().counterpart, q("Ines Moreau"));
    EXPECT_EQ(view.added(), q("Added: you owe Ines"));
    EXPECT_FALSE(view.failed());
}

TEST_F(QuickAddViewTest, OneCommandPerViewThenItClosesOnTheClock) {
    const struct {
        const char* line;
        bool failed;
        double seconds;
    } cases[] = {{"call the bank tomorrow", false, 1.2}, {"if Dana hasn't replied by Friday", true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh view for every case, because a view that has run its command takes no other.
        QuickAddViewModel one(model, false, [this] { ++closes; }, {});
        closes = 0;
        const std::size_t before = coreState(model).loops().size();
        one.setQuery(q(c.line));
        one.submit();
        // True as soon as Return is pressed, before the run has answered. This is what the second
        // Return below runs into.
        EXPECT_TRUE(one.adding());
        one.submit(); // a second Return while it runs
        settle();
        ASSERT_TRUE(one.hasResult());
        EXPECT_EQ(one.failed(), c.failed);
        one.submit(); // and once the result shows
        // The typed line is frozen once a result shows, so the query read back below is still the
        // case's own.
        one.setQuery(q("something else"));
        settle();
        EXPECT_EQ(one.query(), q(c.line));
        // At most one more, since the success adds a loop and the failure none. Two would mean
        // that a repeated Return had run.
        EXPECT_LE(coreState(model).loops().size(), before + 1);
        // Stops 0.05 s short of the close, then passes it by 0.05 s: for 1.2 s the view is still
        // open at 1.15 and closed at 1.25. The result must be in before the clock moves.
        world.clock.advance(c.seconds - 0.05);
        EXPECT_EQ(closes, 0);
        world.clock.advance(0.1);
        EXPECT_EQ(closes, 1);
    }
}

TEST_F(QuickAddViewTest, ThePanelAndTheToDoFieldAddTheSamePromise) {
    // Makes Ann known to the model, which is how "Ann" in the line becomes the counterpart "Ann
    // Lee".
    Loop ann = test::loop(q("gmail:ann"));
    ann.counterpart = q("Ann Lee");
    ann.counterpartEmail = q("ann@lee.example");
    addLoop(model, ann);
    const QString line = q("Remind me to send Ann the deck by Friday");
    list::TodoAddFieldModel field(model);
    // Both entries type the same line into the same model, so the checks in the loop can be
    // shared. The steps are kept as functions and run one at a time, with a count taken before
    // each.
    const std::vector<std::pair<const char*, std::function<void()>>> typers{
        {"panel", [&] { view.setQuery(line); view.submit(); }},
        {"to-do field", [&] { field.setLine(line); field.submit(); }},
    };
    for (const auto& [where, type] : typers) {
        SCOPED_TRACE(where);
        const std::size_t before = coreState(model).loops().size();
        type();
        settle();
        ASSERT_EQ(coreState(model).loops().size(), before + 1);
        const Loop& added = lastAdded();
        EXPECT_EQ(added.kind, Loop::Kind::promise);
        EXPECT_EQ(added.counterpart, q("Ann Lee"));
        // The line is taken apart: "Remind me to" is dropped, "by Friday" goes to the promise's
        // due words, and the rest becomes the title.
        EXPECT_EQ(added.title, q("Send Ann the deck"));
        ASSERT_TRUE(added.promise);
        EXPECT_EQ(added.promise->due, q("Friday"));
    }
    EXPECT_EQ(view.added(), q("Added: you owe Ann"));
    // The to-do field names the later day the promise is due.
    EXPECT_EQ(field.said(), q("Added for Friday"));
}

TEST_F(QuickAddViewTest, EscapeClosesAndTheMeasuredHeightFitsThePanel) {
    view.escape();
    EXPECT_EQ(closes, 1);
    view.measured(120);
    // Comparing the whole list also shows that the height was passed on once and unchanged.
    EXPECT_EQ(fits, std::vector<double>{120});
}


// The simple look's view: its result line 1.6 s after a success and 3 s
// after a failure, Undo while the add's notice is current, and a success
// with the main window open and active closing at once (a failure still
// shows). The failures wait on Dana's answer, the second choice of a line
// that reads either way.
TEST_F(QuickAddViewTest, TheSimpleLooksViewUndoesAndClosesAsItsWindowStands) {
    const struct {
        const char* line;
        // 0 leaves the first reading picked, which adds the line to the list. 1 picks the second,
        // which waits for Dana's answer and fails here.
        int down; // arrow presses before Return
        bool windowOpenAndActive;
        bool failed;
        // False just for the success with the window open and active: the view closes without a
        // result line, so its seconds are not used.
        bool shown;
        double seconds;
    } cases[] = {{"call the bank tomorrow", 0, false, false, true, 1.6},
                 {"if Dana hasn't replied by Friday", 1, false, true, true, 3},
                 {"call the bank tomorrow", 0, true, false, false, 0},
                 {"if Dana hasn't replied by Friday", 1, true, true, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line << " " << c.windowOpenAndActive);
        listState(model).setMainWindowIsOpen(c.windowOpenAndActive);
        // simpleLook hands back a plain pointer, and the unique_ptr takes ownership of it.
        std::unique_ptr<QuickAddViewModel> one(QuickAddViewModel::simpleLook(model, [this] { ++closes; }, {}));
        // The view asks this to learn whether the app is active. Answering true throughout leaves
        // the main window's open state as what differs between the cases.
        one->appActive = [] { return true; };
        closes = 0;
        one->setQuery(q(c.line));
        for (int i = 0; i < c.down; ++i)
            EXPECT_TRUE(one->moveSelection(1));
        one->submit();
        one->submit(); // a second Return while it runs
        settle();
        EXPECT_EQ(one->hasResult(), c.shown);
        if (!c.shown) {
            EXPECT_EQ(closes, 1);
            continue;
        }
        EXPECT_EQ(one->failed(), c.failed);
        // A failure added nothing, so it has no Undo to offer.
        EXPECT_EQ(one->canUndo(), !c.failed) << "the added item's notice can be undone";
        world.clock.advance(c.seconds - 0.05);
        EXPECT_EQ(closes, 0);
        world.clock.advance(0.1);
        EXPECT_EQ(closes, 1);
    }

    // The last case left the window open, and a success would then close the view at once. With it
    // closed the result line stays up, so Undo can be tried.
    listState(model).setMainWindowIsOpen(false);
    std::unique_ptr<QuickAddViewModel> undone(QuickAddViewModel::simpleLook(model, [this] { ++closes; }, {}));
    closes = 0;
    const std::size_t before = coreState(model).loops().size();
    undone->setQuery(q("call the bank tomorrow"));
    undone->submit();
    settle();
    ASSERT_TRUE(undone->canUndo());
    {
        // The notice giving way takes Undo away while the result shows.
        const std::optional<Toast> notice = coreState(model).toast();
        // The signal is checked as well as the value, because the screen learns from it that Undo
        // has come or gone.
        QSignalSpy result(undone.get(), &QuickAddViewModel::resultChanged);
        coreState(model).setToast(std::nullopt);
        EXPECT_FALSE(undone->canUndo());
        EXPECT_GE(result.count(), 1);
        // The same notice with the same id is put back, so it counts as the add's own again and
        // Undo returns.
        coreState(model).setToast(notice);
        ASSERT_TRUE(undone->canUndo());
    }
    // Undo does two things: it closes the view once and takes the added loop out, bringing the
    // count back to what it was before the line was typed.
    undone->undo();
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(coreState(model).loops().size(), before) << "Undo took the added item back";

    // The notice going while the result shows takes Undo from the line
    // within a tick.
    std::unique_ptr<QuickAddViewModel> gone(QuickAddViewModel::simpleLook(model, [this] { ++closes; }, {}));
    gone->setQuery(q("call the bank tomorrow"));
    gone->submit();
    settle();
    ASSERT_TRUE(gone->canUndo());
    QSignalSpy told(gone.get(), &QuickAddViewModel::resultChanged);
    coreState(model).setToast(std::nullopt);
    settle();
    EXPECT_GE(told.count(), 1);
    EXPECT_FALSE(gone->canUndo());
}

// A line that reads more than one way lists its plain reading first, and
// Return adds that; a line with one reading lists nothing, the arrows stay
// the field's, and Return adds it as read.
TEST_F(QuickAddViewTest, TheSimpleLookOffersThePlainReadingFirst) {
    // Joins each row's title and subtitle with a bar, so one string shows both what is added and
    // where it goes.
    const auto titles = [](QuickAddViewModel& v) {
        QStringList out;
        for (int i = 0; i < v.rows()->rowCount(); ++i) {
            const QModelIndex at = v.rows()->index(i);
            out << v.rows()->data(at, capture::QuickAddRows::TitleRole).toString() + u'|' +
                       v.rows()->data(at, capture::QuickAddRows::SubtitleRole).toString();
        }
        return out;
    };
    std::unique_ptr<QuickAddViewModel> one(QuickAddViewModel::simpleLook(model, [this] { ++closes; }, {}));
    EXPECT_EQ(one->placeholderText(), q("Add something"));
    one->setQuery(q("dentist Thursday at 3"));
    const QStringList shown = titles(*one);
    // An ASSERT, because the checks below read the first two entries.
    ASSERT_GE(shown.size(), 2);
    // "Thursday" moves out of the title into the due day, while "at 3" stays in it: the list entry
    // is due on a day, not at an hour.
    EXPECT_EQ(shown.front(), q("Dentist at 3|Add to the list \u00b7 due Thursday"));
    EXPECT_TRUE(shown[1].contains(q("|Add to your calendar"))) << test::str(shown[1]);
    EXPECT_EQ(one->selection(), 0);
    const std::size_t before = coreState(model).loops().size();
    one->submit();
    settle();
    ASSERT_EQ(coreState(model).loops().size(), before + 1);
    EXPECT_EQ(lastAdded().title, q("Dentist at 3"));
    ASSERT_TRUE(lastAdded().promise);
    EXPECT_EQ(lastAdded().promise->due, q("Thursday"));

    std::unique_ptr<QuickAddViewModel> plain(QuickAddViewModel::simpleLook(model, [this] { ++closes; }, {}));
    plain->setQuery(q("send Dana, Ines and Bo the deck by Friday"));
    // The full look lists three rows for this same line, one for each person. The simple look has
    // one reading of it and shows no list, and Return adds it for Dana, the first one named.
    EXPECT_EQ(plain->rows()->rowCount(), 0);
    EXPECT_FALSE(plain->moveSelection(1));
    plain->submit();
    settle();
    EXPECT_EQ(lastAdded().counterpart, q("Dana Scully"));

    std::unique_ptr<QuickAddViewModel> blank(QuickAddViewModel::simpleLook(model, [this] { ++closes; }, {}));
    closes = 0;
    blank->setQuery(q("  "));
    blank->submit();
    EXPECT_EQ(closes, 1) << "Return on a blank line closes";
}

// In a window: the pointer resting on a row moves the pick in the full look;
// in the simple look only the keys and typing move it, so Return adds the
// row the keys picked.
TEST_F(QuickAddViewTest, ThePointerMovesThePickOnlyInTheFullLook) {
    struct Case {
        bool simple;
        const char* line;
        // The pointer rests on the second row in both cases: the full look follows it to 1, the
        // simple look stays at 0.
        int pickedAfterHover;
        const char* added;
    } cases[] = {
        {false, "send Dana, Ines and Bo the deck by Friday", 1, "Ines Moreau"},
        {true, "dentist Thursday at 3", 0, "Dentist at 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.simple ? "simple" : "full");
        // Declared before the window, so the view model is still there while the window that shows
        // it is torn down.
        std::unique_ptr<QuickAddViewModel> one(
            c.simple ? QuickAddViewModel::simpleLook(model, {}, {})
                     : new QuickAddViewModel(model, false, {}, {}));
        test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: w
    required property QuickAddViewModel view
    width: 600; height: 400; visible: true
    QuickAddView { view: w.view }
})",
                              {{QStringLiteral("view"), QVariant::fromValue(one.get())}});
        ASSERT_TRUE(shown.window) << shown.error;
        one->setQuery(q(c.line));
        ASSERT_GE(one->rows()->rowCount(), 2);
        // The second row drawn, from the top.
        std::vector<QQuickItem*> rows;
        // Walks the whole item tree and picks out rows by their keyHint property. Items with no
        // height are skipped as not yet laid out. It is a std::function because it calls itself.
        const std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
            if (item->property("keyHint").isValid() && item->height() > 0)
                rows.push_back(item);
            for (QQuickItem* child : item->childItems())
                find(child);
        };
        const auto top = [](QQuickItem* item) { return item->mapToScene(QPointF(0, 0)).y(); };
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Every poll starts over, since rows found in an earlier pass may be gone or would
                // be counted twice.
                rows.clear();
                find(shown.window->contentItem());
                // Sorted by position in the scene, because the order of child items need not be
                // the order drawn from top to bottom.
                std::ranges::sort(rows, {}, top);
                // Laid out: each row below the one before.
                return rows.size() == std::size_t(one->rows()->rowCount()) && top(rows[0]) < top(rows[1]);
            },
            2000));
        // The pointer moves onto the row.
        QQuickItem* row = rows[1];
        // Two points in the same row, 50% and then 55% across, so the row sees the pointer move
        // and not just arrive.
        for (const double x : {0.5, 0.55})
            QTest::mouseMove(shown.window, row->mapToScene(QPointF(row->width() * x, row->height() / 2)).toPoint());
        QCoreApplication::processEvents();
        EXPECT_EQ(one->selection(), c.pickedAfterHover);
        // The key goes through the window and not through submit(), so the view's own key handling
        // is tested too.
        QTest::sendKeyEvent(QTest::Click, shown.window, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier);
        settle();
        // The looks differ in what tells their rows apart: the full one's by person, the simple
        // one's by title.
        EXPECT_EQ(c.simple ? lastAdded().title : lastAdded().counterpart, q(c.added));
        EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join(u'\n').toStdString();
    }
}

// moveSelection returns whether the list took the key. False leaves the arrow to the text field.
TEST_F(QuickAddViewTest, ArrowsAreTheFieldsWhileNoRowIsShown) {
    EXPECT_FALSE(view.moveSelection(1));
    view.setQuery(q("send Dana, Ines and Bo the deck by Friday"));
    EXPECT_TRUE(view.moveSelection(-1)); // held at the first row, still the list's
    EXPECT_TRUE(view.moveSelection(1));
    // Showing a result ends the choosing, so the arrows go back to the field even though the line
    // had rows.
    view.showResult(q("Added"), true);
    EXPECT_FALSE(view.moveSelection(1));
}

TEST_F(QuickAddViewTest, TheSimpleLookMarksWhatItReadOnlyWhileTheLineFits) {
    std::unique_ptr<QuickAddViewModel> one(QuickAddViewModel::simpleLook(model, [this] { ++closes; }, {}));
    double width = 0;
    // Replaces the real text measuring, so the test sets the line's width itself and fonts play no
    // part.
    one->measureLine = [&](const QString&) { return width; };
    const QString line = q("send Dana the deck by Friday");
    // Turns the marks into the words they cover. A mark is a start and an end just past the last
    // letter: "Dana" in this line is 5 to 9, so 4 letters are taken from position 5.
    const auto marked = [&] {
        QStringList out;
        for (const QVariant& m : one->marks()) {
            const QVariantList ends = m.toList();
            out << line.mid(ends[0].toInt(), ends[1].toInt() - ends[0].toInt());
        }
        return out;
    };
    struct Case {
        double width;
        bool marked;
    };
    // The limit lies at 484 and is itself too wide: 483.9 still has marks, 484 has none.
    for (const Case c : {Case{483.9, true}, Case{484, false}, Case{0, true}}) {
        SCOPED_TRACE(c.width);
        width = c.width;
        // The line is emptied first so that setting it again is a change, and the marks are worked
        // out with the new width.
        one->setQuery(QString());
        one->setQuery(line);
        EXPECT_EQ(!marked().isEmpty(), c.marked);
    }
    EXPECT_TRUE(marked().contains(q("Dana")));
    // A line with nothing to recognise has no marks; the full look never marks.
    one->setQuery(q("water the plants"));
    EXPECT_TRUE(one->marks().isEmpty());
    view.setQuery(line);
    EXPECT_TRUE(view.marks().isEmpty());
}

} // namespace
} // namespace brx::quick_add_view_test
