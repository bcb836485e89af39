// The notes under the list: which lines show and in what order, when the
// left-out line is placed and when there are notes at all (the card only
// then, and only in the glass-sea look), read from the app model; and the
// view drawn with outside text, as plain text and without a QML warning.

#include "day/FinalListNotes.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/LeftOut.h"
#include "model/records/Person.h"
#include "state/Preferences.h"
#include "tests/support/LeftOutIds.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/Moments.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace final_list_notes_test {
namespace {

using day::FinalListNote;
using day::FinalListNotesSources;

// These sentences come ready worded from the sources. The notes only add a symbol and put them in
// order, so the tests expect the text back unchanged.
const QString kWaiting = QStringLiteral("Priya has waited on a reply from Monday.");
const QString kAway = QStringLiteral("Since Friday, 2 closed on their own and 1 new needs you.");
const QString kWeek = QStringLiteral("This week: 9 meetings, most on Wednesday.");

// The people are optional: without them the tip is a plain line, with them it also gets a picker.
day::Tip tip(std::vector<Person> people = {}) {
    return {QStringLiteral("Pick who comes first."), QStringLiteral("star"), std::move(people)};
}

TEST(FinalListNotes, LinesKeepTheirOrderAndTheLeftOutLineAndTheCardFollowTheSources) {
    // The four expected lines stand here in the order in which they must show. The third value is
    // true for the away line alone.
    const FinalListNote waiting{QStringLiteral("sparkle.magnifyingglass"), kWaiting, false, {}};
    const FinalListNote tipLine{QStringLiteral("star"), QStringLiteral("Pick who comes first."), false, {}};
    const FinalListNote away{QStringLiteral("clock.arrow.circlepath"), kAway, true, {}};
    const FinalListNote week{QStringLiteral("calendar"), kWeek, false, {}};
    // The left-out line has its place whenever not all is clear, but it counts as a note only when
    // something was left out. So the second case places the line and still has no notes, while in
    // the first case all clear wins over something left out. Any other line is a note by itself,
    // even when all is clear.
    const struct {
        const char* name;
        FinalListNotesSources sources;
        std::vector<FinalListNote> lines;
        bool leftOut;
        bool hasNotes;
    } cases[] = {
        {"nothing to say, all clear", {.allClear = true, .anyLeftOut = true}, {}, false, false},
        {"not all clear, nothing left out", {}, {}, true, false},
        {"not all clear, something left out", {.anyLeftOut = true}, {}, true, true},
        {"a tip without people", {.tip = tip(), .allClear = true}, {tipLine}, false, true},
        {"the week ahead alone", {.weekAhead = kWeek, .allClear = true}, {week}, false, true},
        {"all five",
         {.waiting = kWaiting, .tip = tip(), .closedWhileAway = kAway, .weekAhead = kWeek, .anyLeftOut = true},
         {waiting, tipLine, away, week},
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The plain functions are checked first, then the object that QML reads is given the same
        // sources and must agree with them.
        EXPECT_EQ(day::finalListNotes(c.sources), c.lines);
        EXPECT_EQ(day::finalListShowsLeftOut(c.sources), c.leftOut);
        EXPECT_EQ(day::finalListHasNotes(c.sources), c.hasNotes);

        // A new model for each case keeps the glass-sea look, switched on further down, from
        // carrying over into the next one.
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        day::FinalListNotesModel notes(model);
        // This replaces the reading of the app model with the case's sources. The reference is
        // good for as long as the notes live, since both end with the loop's pass at the latest.
        notes.setSourcesOf([&](AppModel&) { return c.sources; });
        EXPECT_EQ(notes.notes(), c.lines);
        EXPECT_EQ(notes.showsLeftOut(), c.leftOut);
        EXPECT_FALSE(notes.showsCard()) << "never a card outside the glass-sea look";
        EXPECT_EQ(notes.padVertical(), 6);
        // The look changes the padding from 6 to 10 in every case, but the card appears only if
        // there are notes to put on it.
        notes.setGlassSea(true);
        EXPECT_EQ(notes.showsCard(), c.hasNotes);
        EXPECT_EQ(notes.padVertical(), 10);
    }
    // A tip's people go with its line.
    const Person ines{QStringLiteral("Ines Duarte"), QStringLiteral("ines@acme.example"), std::nullopt};
    EXPECT_EQ(day::finalListNotes({.tip = tip({ines})}).front().people, std::vector<Person>{ines});
}

TEST(FinalListNotes, WhetherThereAreNotesIsReadFromTheModel) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    const Timestamp now = test::local(test::kWednesday, 10, 0);
    // The clock is fixed before any entry is made, because whether a left-out entry counts depends
    // on its age against this moment.
    test::setNow(model, now);
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // No source connected: not all clear, but nothing left out either.
    EXPECT_FALSE(day::finalListHasNotes(model));

    // Only what the left-out line shows counts: not the mail of an account
    // that is not connected.
    LeftOut e = test::leftOutMail(now - 600);
    // The entry is ten minutes old and so inside the day's window; only the missing account keeps
    // it from counting.
    sourcesState(model).setLeftOut({e});
    EXPECT_FALSE(day::finalListHasNotes(model));

    // Gmail connected and nothing needs the user: all clear, so no notes.
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@example.com"))});
    EXPECT_FALSE(day::finalListHasNotes(model));
    day::FinalListNotesModel notes(model);
    EXPECT_FALSE(notes.hasNotes());
    EXPECT_FALSE(notes.showsLeftOut());

    // While its first read runs, the left-out line is the note.
    sourcesState(model).setReadingFirstInbox(true);
    // The entry set above is still there. The running read ends the all-clear, and that alone lets
    // the entry count now.
    EXPECT_TRUE(day::finalListHasNotes(model));
    // The function above reads the model on the spot, while the notes object learns of a change
    // through the event loop, so it has to run before the object is asked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(notes.hasNotes());
    EXPECT_TRUE(notes.showsLeftOut());
    // The left-out line is reported by showsLeftOut() and is never one of the notes, so there can
    // be notes while this list is empty.
    EXPECT_TRUE(notes.notes().empty());

    // Neither an entry on its way back to the list nor one from before the
    // day's window, though the saved state still keeps that one.
    sourcesState(model).setBroughtIn({{e.id, e}});
    EXPECT_FALSE(day::finalListHasNotes(model));
    // Clearing this makes the entry count again, so the next check turns on its age alone.
    sourcesState(model).setBroughtIn({});
    e.at = now - 2 * Timestamp::kDaySeconds;
    // The model holds its own copy, so the changed time only takes effect once the entry is set
    // again. Two days before Wednesday 10:00 is Monday 10:00.
    sourcesState(model).setLeftOut({e});
    EXPECT_FALSE(day::finalListHasNotes(model));
}

TEST(FinalListNotes, TheTipsPeopleGetAPickerThatPutsThemFirst) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    day::FinalListNotesModel notes(model);
    const Person ana{QStringLiteral("Ana Lind"), QStringLiteral("ana@x.example"), std::nullopt};
    const Person bo{QStringLiteral("Bo Marsh"), QStringLiteral("bo@x.example"), std::nullopt};
    FinalListNotesSources sources{.tip = tip({ana, bo})};
    // The sources are captured by reference: the test changes the variable and calls refresh() to
    // have the notes read it again.
    notes.setSourcesOf([&](AppModel&) { return sources; });
    ASSERT_NE(notes.picker(), nullptr);
    ASSERT_EQ(notes.picker()->rows().size(), 2u);
    // QML gets a plain yes or no about people with each line; the rows themselves come from the
    // picker.
    EXPECT_EQ(notes.lines().at(0).toMap().value(QStringLiteral("people")), true);
    // Rows follow the order of the tip's people, so row 1 is Bo. The check on row 0 shows that
    // toggling one person leaves the other alone.
    notes.picker()->toggle(1);
    EXPECT_TRUE(notes.picker()->rows().at(1).first);
    EXPECT_FALSE(notes.picker()->rows().at(0).first);

    sources.tip = tip();
    notes.refresh();
    // The picker goes when the tip has no people left, which is why the test asks for it anew each
    // time instead of keeping the pointer.
    EXPECT_EQ(notes.picker(), nullptr);
    EXPECT_EQ(notes.lines().at(0).toMap().value(QStringLiteral("people")), false);
}

TEST(FinalListNotes, TheViewDrawsOutsideTextAsPlainTextWithoutWarnings) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    day::FinalListNotesModel notes(model);
    notes.setGlassSea(true);
    // A QML Text left to detect the format itself would take this for markup, make the name bold
    // and try to load the picture.
    const QString markup = QStringLiteral("<b>Eve</b> <img src=\"http://127.0.0.1:9/e.png\"> waits");
    const Person eve{QStringLiteral("Eve Dahl"), QStringLiteral("eve@x.example"), std::nullopt};
    notes.setSourcesOf(
        [&](AppModel&) { return FinalListNotesSources{.waiting = markup, .tip = tip({eve}), .weekAhead = kWeek}; });

    QQmlEngine engine;
    // The module is built into the resources, and without this path the import in the component
    // below would not be found.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    // Warnings are only gathered here and reported at the end, so those raised while the view is
    // being created are included.
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Brenvix\nFinalListNotes { width: 400 }",
                      QUrl(QStringLiteral("file:///notes.qml")));
    // The notes are set before the bindings first run; setting them after creation would let the
    // bindings read a missing object and warn. The caller owns the created view, hence the
    // unique_ptr.
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("notes"), QVariant::fromValue(&notes)}}));
    auto* view = qobject_cast<QQuickItem*>(made.get());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    int plain = 0;
    // The search goes through the visual children, since the test does not know the names of the
    // items inside the view.
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
        if (item->property("text").toString() == markup) {
            EXPECT_EQ(item->property("textFormat").toInt(), 0) << "Text.PlainText";
            ++plain;
        }
        for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(view);
    // Exactly one also guards the check inside the walk, which would pass unnoticed if no item
    // held the text.
    EXPECT_EQ(plain, 1);
    // The tip's picker is drawn under it.
    int chips = 0;
    // The chip shows the first name alone, "Eve" for Eve Dahl. At least one match is asked for,
    // because a control and the text inside it can both report the same text.
    std::function<void(QQuickItem*)> findChip = [&](QQuickItem* item) {
        if (item->property("text").toString() == QStringLiteral("Eve")) ++chips;
        for (QQuickItem* child : item->childItems()) findChip(child);
    };
    findChip(view);
    EXPECT_GE(chips, 1);
    // The padding of the glass-sea look above and below the column.
    EXPECT_GT(view->implicitHeight(), 20);
    for (const QQmlError& e : warnings) ADD_FAILURE() << e.toString().toStdString();
}

// The panel's part of the notes makes their view the first time there is a
// note to show, and keeps it after; until then it takes the notes' padding
// alone, the height the empty view had.
TEST(FinalListNotes, ThePanelsPartMakesTheViewWhenANoteFirstShows) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    day::FinalListNotesModel notes(model);
    notes.setGlassSea(true);
    // All clear with no lines is the state without notes, which the assertion below confirms
    // before the window is made.
    FinalListNotesSources sources{.allClear = true};
    notes.setSourcesOf([&](AppModel&) { return sources; });
    notes.refresh();
    ASSERT_FALSE(notes.hasNotes());
    test::QmlWindow shown(R"(import QtQuick
import Brenvix
Window {
    id: root
    required property var notes
    width: 420; height: 300; visible: true
    Item { id: list; property var sections: ({ finalNotes: root.notes }) }
    PanelFinalNotes { objectName: "part"; width: 400; list: list; row: ({ topPadding: 4 }) }
})",
                          {{QStringLiteral("notes"), QVariant::fromValue(&notes)}});
    ASSERT_TRUE(shown.window) << shown.error;
    QQuickItem* part = shown.named("part");
    ASSERT_TRUE(part);
    // The engine names the class of a QML type after its file, followed by "_QMLTYPE_" and a
    // number, so the start of the name is enough to count the views. The panel's own part starts
    // differently and is not counted.
    const auto views = [&] {
        int n = 0;
        for (QObject* o : shown.window->findChildren<QObject*>())
            n += QByteArray(o->metaObject()->className()).startsWith("FinalListNotes_QMLTYPE_");
        return n;
    };
    // An item's visibility includes that of its parents, so text inside a hidden view does not
    // count as shown.
    const std::function<bool(QQuickItem*, const QString&)> shows = [&](QQuickItem* item, const QString& text) {
        if (item->property("text").toString() == text && item->isVisible())
            return true;
        for (QQuickItem* child : item->childItems())
            if (shows(child, text))
                return true;
        return false;
    };
    // The glass-sea padding of 10 above and below plus the row's top padding of 4 makes 24.
    const double padding = notes.padVertical() * 2 + 4;
    EXPECT_EQ(views(), 0);
    EXPECT_EQ(part->implicitHeight(), padding);

    // The whole struct is replaced, so the earlier all-clear goes back to its default along with
    // the rest.
    sources = {.weekAhead = kWeek};
    notes.refresh();
    // The view must exist as soon as refresh() returns; its text and layout may follow, so those
    // are waited for.
    EXPECT_EQ(views(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(part, kWeek); }, 1000));
    EXPECT_GT(part->implicitHeight(), padding + 10);

    sources = {.allClear = true};
    notes.refresh();
    EXPECT_EQ(views(), 1) << "kept for the next note";
    // Both conditions are waited for together, because the height may return to the bare padding
    // later than the text disappears.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shows(part, kWeek) && part->implicitHeight() == padding; }, 1000))
        << part->implicitHeight() << " against " << padding;
    EXPECT_TRUE(shown.warnings.isEmpty()) << shown.warnings.join('\n').toStdString();
}

} // namespace
} // namespace final_list_notes_test
} // namespace brx
