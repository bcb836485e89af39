// The ask palette: its day line, its texts with and without a drafter, its
// keys (no wrap, Return on nothing, Escape), a run that closes it and opens
// the window a command needs, the headings of runs of rows, help texts, the
// QML drawn offscreen without a warning, and a pointer at rest that leaves
// the highlight to the keys.

#include "capture/AskView.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Person.h"
#include "model/records/PromiseLens.h"
#include "tests/capture/PaletteDay.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"
#include "ui/ShowMainWindow.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::capture::ask_view_test {
namespace {

using test::q;

const Timestamp kNow = test::paletteDay(10);

// A palette world with demo mode off and helpers that fill it. Each helper leaves the model ready
// to read, so a test can call them in the order it needs.
struct AskWorld : test::PaletteWorld {
    AskWorld() {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    }
    // The full list is kept here because the model is handed all loops again at each add. A test
    // may also edit these and set them once more.
    std::vector<Loop> loops;
    void add(Loop loop) {
        loops.push_back(std::move(loop));
        coreState(model).setLoops(loops);
    }
    void open(int count) {
        for (int i = 0; i < count; ++i) {
            // The number rises by 0.01 a loop, from 0.50 for the first to 0.73 for the 24th, so no
            // two loops are given the same one.
            Loop l = test::rankedReply(q("open") + QString::number(i), 0.5 + 0.01 * i);
            l.counterpart = q("Ann Lee");
            // The titles share the word "Deck", which the tests that type "deck" rely on to keep
            // these rows in the list.
            l.title = q("Deck ") + QString::number(i);
            add(l);
        }
    }
    void closed(int count) {
        for (int i = 0; i < count; ++i) {
            Loop l = test::rankedReply(q("closed") + QString::number(i));
            l.status = Loop::Status::done;
            // Shortly before kNow, so that the loop counts as done today.
            l.closedAt = kNow - 600;
            l.resolution = q("Sent");
            add(l);
        }
    }
    // One stored token is enough for the palette to count as connected; without it the day line
    // stays away outside demo mode.
    void connect() { sourcesState(model).setSecrets({{q("github_token"), q("t")}}); }
    void drafter() {
        // The token is given again beside the key, so the world is connected whether or not
        // connect() was called before.
        sourcesState(model).setSecrets(
            {{q("github_token"), q("t")}, {QString(Keychain::openaiApiKey), q("k")}});
        coreState(model).mutatePrefs([](Preferences& p) { p.dataSharingAgreedAt = kNow; });
    }
};

TEST(AskView, TheDayLineCountsWhatWasClosedAndWhatIsLeft) {
    const struct {
        const char* what;
        int closed;
        int open;
        bool connected;
        bool demo;
        // Empty means that no line is shown at all, which is different from a line with no words.
        std::optional<QString> line;
    } cases[] = {
        {"nothing closed", 0, 2, true, false, std::nullopt},
        {"one closed, clear", 1, 0, true, false, q("1 done today. You're clear.")},
        {"three closed, five left", 3, 5, true, false, q("3 done today, 5 to go.")},
        {"nothing connected", 3, 5, false, false, std::nullopt},
        {"demo, nothing connected", 1, 0, false, true, q("1 done today. You're clear.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AskWorld w;
        if (c.connected) w.connect();
        if (c.demo) coreState(w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
        w.closed(c.closed);
        // Done before the open loops are added, so only the closed ones are marked as demo. The
        // demo row has no open loops, so nothing is left unmarked.
        if (c.demo) {
            for (Loop& l : w.loops) l.isDemo = true;
            coreState(w.model).setLoops(w.loops);
        }
        w.open(c.open);
        EXPECT_EQ(askStatusLine(w.model), c.line);
        AskViewModel ask(w.model);
        // Rows without a line have nothing to hide, so typing is only tried on the others.
        if (!c.line) continue;
        // Typing hides it; taking the text back shows it again.
        ask.setQuery(q("d"));
        // A single letter is enough to hide the line.
        EXPECT_EQ(ask.statusLineText(), QString());
        ask.setQuery(QString());
        EXPECT_EQ(ask.statusLineText(), *c.line);
    }
}

TEST(AskView, TextsFollowWhetherADrafterIsThere) {
    AskWorld w;
    w.connect();
    {
        AskViewModel ask(w.model);
        EXPECT_EQ(ask.placeholder(), q("Ask anything, or add something to do"));
        EXPECT_EQ(ask.emptyText(), q("Nothing matches. Try a name or a subject."));
        // value(0) gives an empty string if there are no examples, so a missing one fails the
        // comparison and does not crash the test.
        EXPECT_EQ(ask.exampleLabels().value(0), q("\u201Cdentist Thursday at 3\u201D"));
        ask.useExample(0);
        // The label carries quotation marks, but the text put in the field does not.
        EXPECT_EQ(ask.query(), q("dentist Thursday at 3"));
        EXPECT_EQ(ask.selection(), 0);
        // The examples belong to the empty field and go as soon as one is used.
        EXPECT_TRUE(ask.exampleLabels().isEmpty());
    }
    w.drafter();
    AskViewModel ask(w.model);
    EXPECT_EQ(ask.placeholder(), q("Find anything, or say how to change the draft"));
    EXPECT_EQ(ask.emptyText(), q("Nothing matches. Try a name, or tell Brenvix how to change the draft."));
    // The field is empty here too, so it is the drafter that removes the examples.
    EXPECT_TRUE(ask.exampleLabels().isEmpty());
}

TEST(AskView, ArrowsStopAtTheEndsAndReturnOnNothingKeepsThePaletteOpen) {
    AskWorld w;
    w.connect();
    listState(w.model).setPaletteOpen(true);
    AskViewModel ask(w.model);
    const int last = ask.rows()->rowCount() - 1;
    // At least three rows, so that stopping at an end can be told from wrapping round to the
    // other.
    ASSERT_GT(last, 1);
    EXPECT_TRUE(ask.pressKey(Qt::Key_Up));
    EXPECT_EQ(ask.selection(), 0);
    // Three more presses than are needed to reach the last row; a list that wrapped would end near
    // the top.
    for (int i = 0; i < last + 3; ++i)
        ask.pressKey(Qt::Key_Down);
    EXPECT_EQ(ask.selection(), last);
    // False means the key was not used by the palette and is left to the text field.
    EXPECT_FALSE(ask.pressKey(Qt::Key_Tab));
    EXPECT_FALSE(ask.pressKey(Qt::Key_A));

    ask.setQuery(q("zzzz nothing"));
    EXPECT_EQ(ask.selection(), 0);
    // Down is still taken when there are no rows, and the selection stays at 0 instead of moving
    // to a row that isn't there.
    EXPECT_TRUE(ask.pressKey(Qt::Key_Down));
    EXPECT_EQ(ask.selection(), 0);
    EXPECT_TRUE(ask.empty());
    // Return is taken as well but runs nothing, so the palette stays open until Escape.
    EXPECT_TRUE(ask.pressKey(Qt::Key_Return));
    EXPECT_TRUE(listState(w.model).paletteOpen());
    EXPECT_TRUE(ask.pressKey(Qt::Key_Escape));
    EXPECT_FALSE(listState(w.model).paletteOpen());
}

TEST(AskView, ARunClosesThePaletteAndOpensTheWindowTheCommandNeeds) {
    const struct {
        const char* query;
        const char* title;
        // An empty string means that the command opens no window.
        const char* opened;
    } cases[] = {
        {"settings", "Open Settings", "settings"},
        {"in a window", "Open in a window", "main"},
        {"wind-down", "Start wind-down", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        AskWorld w;
        w.connect();
        QStringList opened;
        // Both openers write to the same list, so the test also notices if the wrong one is called
        // or both are.
        setKeptOpenWindow([&](const QString& id) { opened << id; });
        setMainWindowShower([&] { opened << q("main"); });
        listState(w.model).setPaletteOpen(true);
        AskViewModel ask(w.model);
        ask.setQuery(q(c.query));
        // Brings the rows up to date with the new query before the selected one is read.
        ask.rows()->settle();
        ASSERT_EQ(ask.rows()->selectedItem()->title, q(c.title));
        // The pointer on another row: a click runs the clicked one.
        ask.hoverRow(ask.rows()->rowCount() - 1);
        // Row 0 has to run although the last row was hovered just before: the click goes by its
        // own row, not by the highlight.
        ask.runRow(0);
        EXPECT_FALSE(listState(w.model).paletteOpen());
        EXPECT_EQ(opened, *c.opened ? QStringList{q(c.opened)} : QStringList{});
        // The openers hold a reference to this round's list, which is gone after the round, so
        // they are cleared here.
        setKeptOpenWindow({});
        setMainWindowShower({});
    }
}

TEST(AskView, EachRunOfAGroupGetsItsHeading) {
    AskWorld w;
    w.connect();
    w.open(2);
    AskRows rows(w.model, nullptr);
    QStringList headings;
    for (int i = 0; i < rows.rowCount(); ++i) {
        const QString heading = rows.data(rows.index(i), AskRows::HeadingRole).toString();
        const PaletteItem& item = rows.items()[std::size_t(i)];
        // A row has no heading exactly when the row above it is in the same group. The first row
        // has none above it and so gets one.
        EXPECT_EQ(heading.isEmpty(), i > 0 && rows.items()[std::size_t(i - 1)].group == item.group);
        if (!heading.isEmpty()) headings << heading;
    }
    // With two open loops and no query, the groups come in this order and each forms a single run,
    // so no heading appears twice.
    EXPECT_EQ(headings, (QStringList{groupLabel(PaletteItem::Group::today), groupLabel(PaletteItem::Group::actions),
                                     groupLabel(PaletteItem::Group::open)}));
    EXPECT_TRUE(rows.data(rows.index(0), AskRows::FirstRole).toBool());
}

TEST(AskView, HelpTextsByCommand) {
    AskWorld w;
    Owed owed;
    owed.what = q("Send the deck");
    Person ann{q("Ann Lee"), q("ann@x.com"), std::nullopt};
    // The same debt with a person attached, which changes the help from a plain entry to something
    // owed.
    Owed forAnn = owed;
    forAnn.person = ann;
    triage::WaitFor wait{ann, kNow + 86400, q("Friday")};
    const struct {
        PaletteItem::Command command;
        const char* help;
    } cases[] = {
        {palette::Remember{owed}, "Add it to your list, with Undo (Return)"},
        {palette::Remember{forAnn}, "Add it to your list as something you owe, with Undo (Return)"},
        {palette::WaitFor{wait},
         "Wait on your latest email to Ann: a nudge comes the morning after Friday unless they write first (Return)"},
        {palette::OpenPerson{q("ann@x.com")}, "Everything with Ann Lee (Return)"},
        {palette::SetUp{SetupSheet::google}, "Set it up from Settings → Accounts (Return)"},
        {palette::ShowInRewind{q("a")}, "See it in Zozazo, on the day it was done (Return)"},
    };
    for (const auto& c : cases) {
        PaletteItem item;
        // The title is the same for every row but matters for OpenPerson: that command carries
        // only an address, and the help has to show a name.
        item.title = q("Ann Lee");
        item.command = c.command;
        EXPECT_EQ(askHelpText(w.model, item), QString::fromUtf8(c.help));
    }
}

// The palette drawn in a window, its field holding the keys, "deck" typed.
struct AskWindow {
    // The Loader stays empty until ask is set. This leaves time to connect the warnings first, so
    // those raised while the view is being built are caught too.
    test::QmlWindow window{R"(import QtQuick
import Brenvix
Window {
    id: win
    width: 400; height: 560; visible: true
    property var ask: null
    Loader {
        active: win.ask !== null
        width: win.width
        sourceComponent: AskView { ask: win.ask }
    }
})"};
    QList<QQmlError> warnings;

    // False when the window never showed or its field never took the keys.
    bool open(AskViewModel& ask) {
        if (!window.window) return false;
        QObject::connect(&window.engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& w) { warnings += w; });
        window.window->setProperty("ask", QVariant::fromValue(&ask));
        // Waits for a text input to have the focus, since keys sent before that would not reach
        // the field.
        if (!QTest::qWaitFor([&] {
                QQuickItem* focused = window.window->activeFocusItem();
                return focused && focused->inherits("QQuickTextInput");
            }))
            return false;
        // Typed as real key presses, not set on the model, so the path from the window to the
        // query is tried as well.
        for (const Qt::Key key : {Qt::Key_D, Qt::Key_E, Qt::Key_C, Qt::Key_K})
            QTest::keyClick(window.window, key);
        return true;
    }
};

// The palette open over `items` items, drawn in a window.
struct PaletteOnScreen {
    // The order of these members matters: the window is destroyed first, then the view model it
    // shows, then the world the view model reads.
    AskWorld w;
    std::unique_ptr<AskViewModel> model;
    AskWindow drawn;

    bool open(int items) {
        w.connect();
        w.open(items);
        // Marked open before the view is built, so that a later Escape has something to close.
        listState(w.model).setPaletteOpen(true);
        model = std::make_unique<AskViewModel>(w.model);
        return drawn.open(*model);
    }
};

TEST(AskView, TheViewTakesTheKeysAndDrawsWithoutAWarning) {
    PaletteOnScreen shown;
    ASSERT_TRUE(shown.open(3)) << shown.drawn.window.error;
    AskWorld& w = shown.w;
    AskViewModel& ask = *shown.model;
    AskWindow& drawn = shown.drawn;
    QQuickWindow* window = drawn.window.window;
    // Shows that the four keys went through the field and reached the view model.
    EXPECT_EQ(ask.query(), q("deck"));
    // The text field has the focus, so the arrow has to get past it to move the highlight.
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(ask.selection(), 1);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(listState(w.model).paletteOpen());
    // Reported one by one at the end, so that a failure shows the text of each warning.
    for (const QQmlError& warning : drawn.warnings)
        ADD_FAILURE() << warning.toString().toStdString();
}

// A pointer resting over the list does not take the highlight from the
// arrow keys as the rows scroll beneath it; moving it onto a row does.
TEST(AskView, ThePointerTakesTheHighlightOnlyWhenItMoves) {
    PaletteOnScreen shown;
    ASSERT_TRUE(shown.open(24)) << shown.drawn.window.error;
    AskViewModel& ask = *shown.model;
    QQuickWindow* window = shown.drawn.window.window;
    // More than twelve rows are left after "deck" is typed, so ten presses have rows to move
    // through.
    ASSERT_GT(ask.rows()->rowCount(), 12);
    // The pointer comes to rest over the list; the arrows scroll it beneath.
    QTest::mouseMove(window, QPoint(200, 150));
    // A second, slightly different position, so that the pointer has really moved over the list
    // before it rests.
    QTest::mouseMove(window, QPoint(200, 152));
    QTest::qWait(50);
    // Wherever the pointer left the highlight; the expected row is counted from here and not from
    // 0.
    const int rested = ask.selection();
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(window, Qt::Key_Down);
        // Time for the list to scroll under the pointer after each key, which is when a resting
        // pointer could take the highlight back.
        QTest::qWait(40);
    }
    // Ten rows further down, but not past the end: from row 2 it is 12, or the last row if the
    // list is shorter.
    const int keyed = std::min(rested + 10, ask.rows()->rowCount() - 1);
    EXPECT_EQ(ask.selection(), keyed);
    // Moved onto another row, it takes the highlight.
    QTest::mouseMove(window, QPoint(200, 300));
    QTest::qWait(50);
    EXPECT_NE(ask.selection(), keyed);
}

} // namespace
} // namespace brx::capture::ask_view_test
