/*
 * Tests the list of recent dictations: searching it, grouping it by day, copying and hovering over
 * rows, and the app shown on a row. The fixture joins a model with a clock the test moves, a
 * Dictation that holds the history, and a VoiceRecentView built on both. A test sets the history
 * or the time, lets queued events run, then reads the view's headings, rows and marks. Copied text
 * is collected in the fixture, so what a click copies can be compared directly. The last test
 * reaches the same view through a QML window and its accessibility tree.
 */
#include "windows/pages/VoiceRecent.h"
#include "foundation/Timestamp.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "model/CoreState.h"
#include "model/DayTextFormat.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedTimeZone.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/AppIconItem.h"
#include "tests/support/Files.h"
#include "tests/support/QmlWindow.h"
#include "tests/support/TempHome.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows::voice_recent_test {
namespace {

// The system time zone is looked up at each call, so the same arguments give another instant under
// another zone. A ScopedTimeZone has to be in place before the call.
Timestamp at(int day, int hour, int minute) {
    const QDateTime local(QDate(2026, 3, day), QTime(hour, minute), QTimeZone::systemTimeZone());
    return Timestamp::fromUnixSeconds(double(local.toSecsSinceEpoch()));
}

DictationEntry entry(Timestamp when, const char* text) { return DictationEntry{when, QString::fromUtf8(text)}; }

QStringList texts(const std::vector<DictationEntry>& list) {
    QStringList out;
    for (const DictationEntry& e : list)
        out.push_back(e.text);
    return out;
}

TEST(VoiceRecentSearch, FoldsCaseOnComposedTextAndOnlyInTheText) {
    // Lowercasing alone would miss some of these. "ß" has to fold to "ss" for STRASSE to match,
    // the "e" with a combining accent has to be composed to equal the single letter "É", and the
    // capital sigma that ends the Greek name has to match the final form "ς".
    const struct {
        const char* text;
        const char* query;
        bool found;
    } rows[] = {{"die straße", "STRASSE", true}, {"Hi Ines", "ines", true}, {"caf\u0065\u0301 au lait", "CAFÉ", true},
                {"Hi Ines", "Anna", false},      {"ΣΊΣΥΦΟΣ", "σίσυφος", true}};
    for (const auto& row : rows)
        EXPECT_EQ(foldedContains(QString::fromUtf8(row.text), QString::fromUtf8(row.query)), row.found) << row.text;

    std::vector<DictationEntry> history{entry(at(5, 9, 0), "first"), entry(at(5, 9, 1), "second"),
                                        entry(at(5, 9, 2), "the FIRST again")};
    history.back().app = QStringLiteral("first");
    // A query of spaces only filters nothing. The history is stored oldest first and shown newest
    // first, hence the reversed order.
    EXPECT_EQ(texts(shownDictations(history, QStringLiteral("  "))),
              (QStringList{"the FIRST again", "second", "first"}));
    // The query is trimmed at both ends, newline included, before it is matched.
    EXPECT_EQ(texts(shownDictations(history, QStringLiteral(" first\n"))), (QStringList{"the FIRST again", "first"}));
}

// Member order matters. The zone is set before anything computes a local time, and the view is
// declared after the model and the dictation it is built on, so it is destroyed before them.
struct Recent : testing::Test {
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    Dictation dictation;
    std::unique_ptr<VoiceRecentView> view;
    QStringList copies;
    void SetUp() override {
        // The time is set before the view is built, so the view starts with 6 March as today.
        test::setNow(model, at(6, 10, 0));
        view = std::make_unique<VoiceRecentView>(model, dictation);
        view->copyText = [this](const QString& t) { copies.push_back(t); };
    }
    QStringList headings() const {
        QStringList out;
        for (const QVariant& d : view->days())
            out.push_back(d.toMap().value(QStringLiteral("title")).toString());
        return out;
    }
    // Runs the events already queued, so a change to the history or the time can reach the view
    // before the test reads it.
    void settle() { QCoreApplication::processEvents(); }
};

TEST_F(Recent, MinutesAcrossMidnightFallUnderTwoDaysThatMoveOnAfterMidnight) {
    dictation.setHistory({entry(at(5, 23, 59), "late"), entry(at(6, 0, 1), "early")});
    settle();
    // The entries are two minutes apart, 23:59 on the 5th and 00:01 on the 6th, so the calendar
    // day divides them and not the time elapsed. The newer day comes first.
    EXPECT_EQ(headings(), (QStringList{"Today", "Yesterday"}));
    test::setNow(model, at(7, 0, 0));
    settle();
    // Only the time moved, not the history: the 6th turns from Today into Yesterday, and the 5th
    // has to take some other title.
    EXPECT_EQ(headings()[0], QStringLiteral("Yesterday"));
    EXPECT_NE(headings()[1], QStringLiteral("Yesterday"));
}

TEST_F(Recent, TheSearchFieldShowsFromTenEntriesWhateverTheQuery) {
    std::vector<DictationEntry> history;
    // Nine entries stay just under the limit; the tenth, added below, brings the field out.
    for (int i = 0; i < 9; ++i)
        history.push_back(entry(at(6, 9, i), "note"));
    dictation.setHistory(history);
    settle();
    EXPECT_FALSE(view->showsSearch());
    history.push_back(entry(at(6, 9, 30), "straße"));
    dictation.setHistory(history);
    settle();
    EXPECT_TRUE(view->showsSearch());
    // The limit counts the whole history and not the matches. Were it the matches, a query that
    // finds nothing would take away the field needed to change it.
    view->setSearch(QStringLiteral("nothing like it"));
    EXPECT_TRUE(view->showsSearch());
    EXPECT_TRUE(view->days().isEmpty());
    view->setSearch(QStringLiteral("STRASSE"));
    EXPECT_EQ(texts(view->shown()), QStringList{"straße"});
    // The query is still set here, so the field goes because the history is empty.
    dictation.clearHistory();
    settle();
    EXPECT_FALSE(view->showsSearch());
    EXPECT_TRUE(view->days().isEmpty());
}

// "Copied" lasts 1.5 s of the clock from the latest click.
TEST_F(Recent, CopyingPutsTheTextOnTheClipboardAndMarksTheRowForASecondAndAHalf) {
    dictation.setHistory({entry(at(6, 9, 0), "older"), entry(at(6, 9, 5), "newer")});
    settle();
    // Row 0 is the newest entry, although it was stored last.
    view->copy(0);
    EXPECT_EQ(copies, QStringList{"newer"});
    EXPECT_EQ(view->trailing(0), QStringLiteral("Copied"));
    world.clock.advance(1.0);
    view->copy(1);
    EXPECT_EQ(copies, (QStringList{"newer", "older"}));
    // The first mark had half a second left, but a click on another row takes it over: one row at
    // a time is marked.
    EXPECT_EQ(view->trailing(0), QString());
    EXPECT_EQ(view->trailing(1), QStringLiteral("Copied"));
    // Now 2.0 s after the first click and 1.0 s after the second. An end still timed from the
    // first click would have cleared the mark at 1.5 s.
    world.clock.advance(1.0);
    EXPECT_EQ(view->copied(), 1);
    world.clock.advance(0.5);
    EXPECT_EQ(view->copied(), std::nullopt);

    // Hovering: the time, and leaving a row clears only its own mark.
    view->hover(0, true);
    view->hover(1, true);
    // Row 0 reports its leave after row 1 was entered, so clearing the hover whatever the row
    // would lose row 1.
    view->hover(0, false);
    EXPECT_EQ(view->hovered(), 1);
    // The copied mark has run out, so the hovered row's trailing text is its time, 09:00 for the
    // older entry.
    EXPECT_EQ(view->trailing(1), shortTimeText(at(6, 9, 0)));
    view->hover(1, false);
    EXPECT_EQ(view->hovered(), std::nullopt);
}

struct RecentApps : test::TempHome {};

// A row names the app the words went into, and its icon draws when the app
// is found; an app that is not found has no icon to make room for.
TEST_F(RecentApps, ARowCarriesItsAppWhoseIconShowsWhenFound) {
    const QString png = dataHome() + QStringLiteral("/icons/pen.png");
    // QPixmap::save does not create missing folders.
    QDir().mkpath(QFileInfo(png).absolutePath());
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    ASSERT_TRUE(pixmap.save(png));
    // The file name without ".desktop" is the app id the entry below carries. Icon is an absolute
    // path, so no icon theme has to supply it.
    test::put(dataHome() + QStringLiteral("/applications/org.example.RecentPen.desktop"),
              "[Desktop Entry]\nName=Pen\nIcon=" + png.toUtf8() + "\n");

    test::ModelWorld world;
    OwnedModel model{world.env()};
    test::setNow(*model, at(6, 10, 0));
    Dictation dictation;
    DictationEntry typed = entry(at(6, 9, 0), "Hello");
    typed.app = QStringLiteral("org.example.RecentPen");
    dictation.setHistory({entry(at(6, 8, 0), "Nowhere"), typed});
    // Built after the history is set, so its rows are read without running the event loop.
    VoiceRecentView view(*model, dictation);
    const QVariantList rows = view.days()[0].toMap()[QStringLiteral("rows")].toList();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].toMap()[QStringLiteral("app")].toString(), QStringLiteral("org.example.RecentPen"));
    EXPECT_EQ(rows[1].toMap()[QStringLiteral("app")].toString(), QString());

    AppIconItem icon;
    icon.setAppId(rows[0].toMap()[QStringLiteral("app")].toString());
    EXPECT_TRUE(icon.found());
    // The same item is used again, so found() has to fall back to false after a hit.
    icon.setAppId(QStringLiteral("org.example.RecentNowhere"));
    EXPECT_FALSE(icon.found());
    icon.setAppId(QString());
    EXPECT_FALSE(icon.found());
}

} // namespace
} // namespace brx::windows::voice_recent_test

namespace brx::windows::voice_recent_test {
namespace {

// The rows in a window: a screen reader finds each as a button named by its
// words, the app and "Copy", and pressing it copies as a click does.
TEST_F(Recent, AScreenReaderPressesARowToCopyIt) {
    dictation.setHistory({entry(at(6, 9, 0), "older"), entry(at(6, 9, 5), "newer")});
    settle();
    test::QmlWindow w(R"(import QtQuick
import Brenvix
Window {
    id: shown
    required property VoiceRecentView recent
    width: 480; height: 320; visible: true
    VoiceRecent { width: 460; recent: shown.recent }
})",
                      {{QStringLiteral("recent"), QVariant::fromValue(view.get())}});
    ASSERT_NE(w.window, nullptr) << w.error;
    w.layOut();
    // Searches depth first for a button with exactly this name and gives null when there is none.
    // It is a std::function because the lambda calls itself through this variable.
    const std::function<QAccessibleInterface*(QQuickItem*, const QString&)> button =
        [&](QQuickItem* item, const QString& name) -> QAccessibleInterface* {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item);
        if (iface && iface->role() == QAccessible::Button && iface->text(QAccessible::Name) == name)
            return iface;
        for (QQuickItem* child : item->childItems())
            if (QAccessibleInterface* found = button(child, name))
                return found;
        return nullptr;
    };
    // The name joins words, app and "Copy" with ". ". These entries have no app, so the middle
    // part is empty.
    QAccessibleInterface* older = button(w.window->contentItem(), QStringLiteral("older. . Copy"));
    ASSERT_NE(older, nullptr);
    ASSERT_NE(older->actionInterface(), nullptr);
    older->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(copies, QStringList{"older"});
    EXPECT_EQ(view->copied(), 1);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join(u'\n').toStdString();
}

} // namespace
} // namespace brx::windows::voice_recent_test
