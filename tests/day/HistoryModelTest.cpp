// The History list: the search over the log, the day headings, the empty
// texts, the open entry, bringing back from a row and closing.

#include "day/HistoryModel.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brx {
namespace {

using Kind = Activity::Kind;

// 2025-06-04 12:00 UTC, a Wednesday.
const Timestamp kNoon{770731200};

// Fills in what a row needs at the least; text, source, card and count are left for the test to
// set. Within one test the ids must differ, since toggle, act, bringBack and menuFor find the
// entry by its id.
Activity entry(const char* id, Kind kind, const char* who, Timestamp at) {
    Activity a;
    a.id = QString::fromLatin1(id);
    a.kind = kind;
    a.counterpart = QString::fromLatin1(who);
    a.title = QStringLiteral("Lunch?");
    a.at = at;
    return a;
}

// `card`, done a minute before noon, with its "e" entry in the log: the card
// as done.
Loop logDoneCard(AppModel& model, Loop card) {
    // Pins the clock at noon for the callers as well: the snooze times further down are counted
    // from this same moment.
    coreState(model).exactNow = kNoon;
    card.status = Loop::Status::done;
    card.closedAt = kNoon - 60;
    Activity done = entry("e", Kind::markedDone, "Ann", kNoon - 60);
    // The entry keeps the card as it was done, while the same card also goes into the list. A
    // later setLoops changes the list's card and leaves this one, so the two can differ.
    done.card = card;
    coreState(model).setLoops({card});
    listState(model).setActivity({done});
    return card;
}

// Keeps the row order, so comparing the result checks the sorting as well as the search.
TextList shownIds(const day::HistoryModel& history) {
    TextList ids;
    for (const Activity& a : history.shown())
        ids.push_back(a.id);
    return ids;
}

// Headings go by calendar days, not by spans of 24 hours, so both the locale and the zone are
// fixed before anything is formatted.
TEST(HistoryList, HeadingsByDaysBack) {
    test::ScopedLocale locale;
    test::ScopedTimeZone zone("UTC");
    // Taken after the zone is set to UTC, because its time zone serves both the expected texts and
    // the headings under test.
    const Calendar calendar = Calendar::current();
    struct Row {
        // A fraction, so that a time within the same day can be tried: 0.4 days is 9.6 hours,
        // which leads from noon back to 02:24 on the same date.
        double daysBack;
        QString heading;
    };
    // The edges of each form: from 2 to 6 days back the weekday alone is enough, Monday to the
    // Thursday before. 7 days back is a Wednesday like today, so the name alone would mislead and
    // the date joins it. Tomorrow, at -1, gets the date too.
    const Row rows[] = {
        {0.4, QStringLiteral("Today")},
        {1, QStringLiteral("Yesterday")},
        {2, zonedSkeletonText(kNoon - 2 * 86400, QStringLiteral("EEEE"), QLocale(), calendar.timeZone)},
        {6, zonedSkeletonText(kNoon - 6 * 86400, QStringLiteral("EEEE"), QLocale(), calendar.timeZone)},
        {7, zonedSkeletonText(kNoon - 7 * 86400, QStringLiteral("EEEMMMd"), QLocale(), calendar.timeZone)},
        {-1, zonedSkeletonText(kNoon + 86400, QStringLiteral("EEEMMMd"), QLocale(), calendar.timeZone)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(day::historyDayHeading(kNoon - row.daysBack * 86400, kNoon, calendar), row.heading) << row.daysBack;
    // The expected weekday names come from a formatting call, so one is also held against a plain
    // word: two days before Wednesday 4 June is Monday.
    EXPECT_EQ(rows[2].heading, QStringLiteral("Monday"));
}

// The open list learns of a new day from the minute change in the core state; neither the log nor
// the cards are touched here.
TEST(HistoryList, TheHeadingsMoveOnAtMidnightWhileTheListIsOpen) {
    test::ScopedTimeZone zone("UTC");
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).exactNow = kNoon;
    listState(model).setActivity({entry("a", Kind::nudged, "Ann", kNoon - 300)});
    day::HistoryModel history(model);
    EXPECT_EQ(history.data(history.index(0), day::HistoryModel::heading).toString(), QStringLiteral("Today"));

    QSignalSpy changed(&history, &QAbstractItemModel::dataChanged);
    // One minute on, at 12:01, the entry of 11:55 is still from today, so a minute change by
    // itself must not redraw the rows.
    coreState(model).setNowMinute((kNoon + 60).flooredToMinute());
    EXPECT_EQ(changed.count(), 0) << "the same day changes nothing";
    // The exact time moves first, so that it already reads the next day when the minute change
    // goes out and the headings are worked out again.
    coreState(model).exactNow = kNoon + 86400;
    coreState(model).setNowMinute(coreState(model).exactNow.flooredToMinute());
    ASSERT_EQ(changed.count(), 1);
    // Argument 2 of dataChanged is the list of roles. Naming the heading alone spares the view
    // from reading the rest of the row again.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{day::HistoryModel::heading});
    EXPECT_EQ(history.data(history.index(0), day::HistoryModel::heading).toString(), QStringLiteral("Yesterday"));
}

TEST(HistoryList, SearchesEveryWordNewestFirstAndSaysWhenNothingShows) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).exactNow = kNoon;
    day::HistoryModel history(model);
    // An empty list has two texts: this one while no search is set, and another that quotes the
    // search when nothing matches it.
    EXPECT_EQ(history.emptyText(), QStringLiteral("Nothing yet. What you send, allow or put away, and what Brenvix "
                                                  "closes for you, will be here."));
    history.setQuery(QStringLiteral("   "));
    EXPECT_TRUE(history.emptyText().startsWith(QStringLiteral("Nothing yet."))) << "spaces are no search";

    // The log is handed over oldest first and the rows come out in reverse. The model was made
    // before this call, so it has to follow the log by itself.
    listState(model).setActivity({entry("a", Kind::nudged, "Ann", kNoon - 300),
                                  entry("b", Kind::replied, "Bo", kNoon - 200),
                                  entry("c", Kind::nudged, "Bo", kNoon - 100)});
    EXPECT_EQ(shownIds(history), (TextList{"c", "b", "a"}));
    EXPECT_TRUE(history.emptyText().isEmpty());

    history.toggle(QStringLiteral("b"));
    EXPECT_EQ(history.expandedID(), QStringLiteral("b"));
    QSignalSpy removed(&history, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&history, &QAbstractItemModel::modelReset);
    // Case and extra spaces don't count, and all the words must match: "a" is a nudge but to Ann,
    // "b" is with Bo but a reply, so "c" alone has both words.
    history.setQuery(QStringLiteral("NUDGED  bo"));
    EXPECT_EQ(shownIds(history), TextList{"c"});
    // The rows of "b" and "a" lie next to each other, yet they go one by one, which makes two
    // signals and not a single one for the range.
    EXPECT_EQ(removed.count(), 2) << "rows go, the list is not reset";
    EXPECT_EQ(reset.count(), 0);
    EXPECT_TRUE(history.expandedID().isEmpty()) << "a new search closes the open entry";

    // The text quotes the search without the spaces around it but with its capital letter,
    // although matching ignores case.
    history.setQuery(QStringLiteral("  Zed "));
    EXPECT_TRUE(history.shown().empty());
    EXPECT_EQ(history.emptyText(), QStringLiteral("Nothing matches “Zed”."));
    QSignalSpy inserted(&history, &QAbstractItemModel::rowsInserted);
    // Clearing the search puts the three rows back one at a time, in their old order.
    history.setQuery({});
    EXPECT_EQ(shownIds(history), (TextList{"c", "b", "a"}));
    EXPECT_EQ(inserted.count(), 3);

    const QModelIndex first = history.index(0);
    EXPECT_EQ(history.data(first, day::HistoryModel::heading).toString(), QStringLiteral("Today"));
    // The sentence is made from the kind and the counterpart; the title "Lunch?" has no part in
    // it.
    EXPECT_EQ(history.data(first, day::HistoryModel::sentence).toString(), QStringLiteral("Nudged Bo"));
}

// Follows one entry from the offer on its row to the card being open again, and then closes the
// History list.
TEST(HistoryList, BringBackFromARowAndClose) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    Loop card = test::loop(QStringLiteral("card"));
    card.counterpart = QStringLiteral("Ann");
    card.title = QStringLiteral("Lunch?");
    card = logDoneCard(model, card);
    day::HistoryModel history(model);
    const QVariantList actions = history.data(history.index(0), day::HistoryModel::actions).toList();
    // The next line reads the first action, so an empty list has to end the test here.
    ASSERT_FALSE(actions.isEmpty());
    EXPECT_EQ(actions[0].toMap().value("label").toString(), QStringLiteral("Bring back"));

    // Takes the id of the entry, "e", and not that of the card. The model finds the card to reopen
    // through the entry.
    history.bringBack(QStringLiteral("e"));
    // Makes sure the card is there before the next line reads through the pointer.
    ASSERT_TRUE(findLoop(model, QStringLiteral("card")));
    EXPECT_EQ(findLoop(model, QStringLiteral("card"))->status, Loop::Status::open);
    // The entry stays in the log after the card is reopened; its status line now says where the
    // card is.
    EXPECT_TRUE(history.data(history.index(0), day::HistoryModel::statusLine)
                    .toString()
                    .endsWith(QStringLiteral(" · In your list now")));

    listState(model).setHistoryOpen(true);
    // Returns true and clears the open flag that the list state holds, so the flag is set first to
    // give it something to close.
    EXPECT_TRUE(history.close());
    EXPECT_FALSE(listState(model).historyOpen());
}

// The list changes without the log: the rows say so while History is open.
TEST(HistoryList, RowsFollowTheirItemWhileOpen) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    const Loop card = logDoneCard(model, test::loop(QStringLiteral("card")));
    day::HistoryModel history(model);
    // Counts the redraws. The checks ask for more than none, not for an exact number, so the model
    // is free to send several signals for one change.
    QSignalSpy redrawn(&history, &QAbstractItemModel::dataChanged);
    // Reads the labels from the model at each call, so the same helper can be used before and
    // after a change.
    const auto offers = [&] {
        QStringList labels;
        for (const QVariant& a : history.data(history.index(0), day::HistoryModel::actions).toList())
            labels << a.toMap().value("label").toString();
        return labels;
    };
    ASSERT_TRUE(offers().contains(QStringLiteral("Bring back")));

    // Reopened elsewhere (an undo, another window): no bring-back, on the list.
    Loop open = card;
    open.status = Loop::Status::open;
    // Status and closing time go together: a card that is open again has no closing time left.
    open.closedAt.reset();
    coreState(model).setLoops({open});
    EXPECT_GT(redrawn.count(), 0);
    EXPECT_FALSE(offers().contains(QStringLiteral("Bring back")));
    EXPECT_TRUE(history.data(history.index(0), day::HistoryModel::statusLine)
                    .toString()
                    .endsWith(QStringLiteral(" · In your list now")));

    // Closed again: offered again.
    redrawn.clear();
    coreState(model).setLoops({card});
    EXPECT_GT(redrawn.count(), 0);
    EXPECT_TRUE(offers().contains(QStringLiteral("Bring back")));

    // Snoozed into the next minutes: offered until the snooze ends.
    Loop snoozed = open;
    // Ends at 12:01:30, between two minutes. The card's status is open, yet while it is snoozed
    // the row can still bring it back.
    snoozed.snoozedUntil = kNoon + 90;
    coreState(model).setLoops({snoozed});
    EXPECT_TRUE(offers().contains(QStringLiteral("Bring back")));
    redrawn.clear();
    // Moves to 12:02, the first full minute after the snooze ends. The clock alone changes here,
    // so the redraw has to come from the minute change.
    coreState(model).exactNow = kNoon + 120;
    coreState(model).setNowMinute(coreState(model).exactNow.flooredToMinute());
    EXPECT_GT(redrawn.count(), 0);
    EXPECT_FALSE(offers().contains(QStringLiteral("Bring back")));
}

TEST(HistoryList, IconsAndCopy) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).exactNow = kNoon;
    // The History window shows outside the glass look (the day book there).
    coreState(model).mutatePrefs([](Preferences& p) { p.glassSea = false; });
    Activity replied = entry("r", Kind::replied, "Ann", kNoon - 50);
    replied.text = QStringLiteral("See you at noon");
    // A group has a count above one, and its counterpart is a phrase for the whole lot, not a
    // person whose initials could be shown.
    Activity group = entry("g", Kind::dismissed, "3 things", kNoon - 40);
    group.count = 3;
    // A coding agent has no counterpart, so the name in its icon is expected to be empty.
    Activity agent = entry("a", Kind::allowed, "", kNoon - 30);
    agent.source = LoopSource::claudeCode;
    agent.text = QStringLiteral("npm test");
    agent.allowedRule = Activity::AllowedRule{QStringLiteral("Bash(npm test:*)"), QStringLiteral("/p/app"), {}};
    listState(model).setActivity({replied, group, agent});
    day::HistoryModel history(model);

    struct Row {
        // The place in the list, newest first: the reply at noon - 50 is the oldest of the three
        // and therefore sits at 2.
        int at;
        QString name, symbol, badge;
    };
    const Row rows[] = {
        {2, "Ann", "", replied.symbol()}, // a person: initials with the kind as a badge
        {1, "3 things", group.symbol(), ""}, // a group shows the kind itself
        {0, "", agent.symbol(), ""},         // so does a coding agent
    };
    for (const Row& row : rows) {
        const QVariantMap icon = history.data(history.index(row.at), day::HistoryModel::icon).toMap();
        EXPECT_EQ(icon.value("name").toString(), row.name) << row.at;
        EXPECT_EQ(icon.value("symbol").toString(), row.symbol) << row.at;
        EXPECT_EQ(icon.value("badge").toString(), row.badge) << row.at;
    }

    // Looks an action up by its inner name, because the label is what changes here. If the row
    // doesn't offer it, the map is empty and so is its label.
    const auto action = [&](int at, const char* name) {
        for (const QVariant& a : history.data(history.index(at), day::HistoryModel::actions).toList())
            if (a.toMap().value("action").toString() == QLatin1String(name))
                return a.toMap();
        return QVariantMap();
    };
    EXPECT_EQ(action(2, "copy").value("label").toString(), QStringLiteral("Copy"));
    // Copying by act marks this entry as copied, which the label then shows. The row menu's own
    // copy, tested further down, leaves the label as it is.
    history.act(QStringLiteral("r"), QStringLiteral("copy"));
    EXPECT_EQ(action(2, "copy").value("label").toString(), QStringLiteral("Copied"));
    listState(model).setActivity(listState(model).activity()); // redrawn, still copied
    EXPECT_EQ(action(2, "copy").value("label").toString(), QStringLiteral("Copied"));
}

TEST(HistoryList, TheRowMenuOffersWhatTheRowDoesAndCopiesItsLines) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).exactNow = kNoon;
    Activity replied = entry("r", Kind::replied, "Ann", kNoon - 50);
    replied.text = QStringLiteral("See you at noon");
    replied.gmail = GmailRef{};
    // The thread id is what the row has to open, and so "Open in Gmail" stands in its menu.
    replied.gmail->threadId = QStringLiteral("t1");
    // Has no text, so copying has to fall back to the sentence of the row.
    Activity unsent = entry("u", Kind::nudged, "Bo", kNoon - 45);
    Loop card = test::loop(QStringLiteral("card"));
    card.counterpart = QStringLiteral("Ann Lee");
    card.counterpartEmail = QStringLiteral("ann@acme.com");
    card.status = Loop::Status::done;
    card.closedAt = kNoon - 40;
    Activity done = entry("d", Kind::markedDone, "Ann Lee", kNoon - 40);
    done.card = card;
    coreState(model).setLoops({card});
    listState(model).setActivity({replied, unsent, done});
    day::HistoryModel history(model);

    // Writes a menu as a list of titles with "--" for a divider, so one comparison covers the
    // entries, their order and their groups. A menu of another type gives a marker text, which
    // fails the comparison without a null pointer being read.
    const auto titles = [&](const char* id) {
        QStringList out;
        auto* menu = qobject_cast<day::HistoryRowMenu*>(history.menuFor(QString::fromLatin1(id)));
        if (!menu)
            return QStringList{QStringLiteral("<no row menu>")};
        for (const QVariant& e : menu->entries())
            out << (e.toMap().value("kind").toString() == QLatin1String("divider") ? QStringLiteral("--")
                                                                                    : e.toMap().value("title").toString());
        return out;
    };
    EXPECT_EQ(titles("r"), (QStringList{"Show the details", "--", "Open in Gmail", "Copy"}));
    // Opening the row turns the first title from "Show" to "Hide"; the menu has to be asked for
    // again to show it.
    history.toggle(QStringLiteral("d"));
    // The person's entry uses the first name of "Ann Lee" and comes after the divider, apart from
    // bringing the card back.
    EXPECT_EQ(titles("d"), (QStringList{"Hide the details", "Bring back", "--", "Everything with Ann", "Copy"}));

    struct Row {
        const char* id;
        QString copied;
    };
    const Row rows[] = {
        {"r", QStringLiteral("See you at noon")}, // what was sent
        {"u", QStringLiteral("Nudged Bo")},       // nothing sent: the sentence
        {"d", QStringLiteral("Done with Ann Lee\nLunch?")},
    };
    for (const Row& row : rows) {
        auto* menu = qobject_cast<day::HistoryRowMenu*>(history.menuFor(QString::fromLatin1(row.id)));
        // The cast gives null if the entry has another kind of menu, and the next line would then
        // read through it.
        ASSERT_TRUE(menu) << row.id;
        menu->choose(day::HistoryMenuActions::copy);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), row.copied) << row.id;
    }
    // Row 2 is "r", the oldest of the three and one of those just copied from the menu.
    const QVariantList actions = history.data(history.index(2), day::HistoryModel::actions).toList();
    for (const QVariant& a : actions)
        EXPECT_NE(a.toMap().value("label").toString(), QStringLiteral("Copied")) << "the menu's copy leaves the label";

    // Back on the list, the item's own menu shows.
    auto* back = qobject_cast<day::HistoryRowMenu*>(history.menuFor(QStringLiteral("d")));
    ASSERT_TRUE(back);
    // Reopens the card, and with it the kind of menu that menuFor gives for the same entry
    // changes.
    back->choose(day::HistoryMenuActions::bringBack);
    EXPECT_EQ(findLoop(model, QStringLiteral("card"))->status, Loop::Status::open);
    EXPECT_TRUE(qobject_cast<ItemContextMenu*>(history.menuFor(QStringLiteral("d"))));
}

TEST(HistoryList, RemovingAnAllowedRuleTellsHowItWent) {
    QTemporaryDir dir;
    const QString project = dir.path() + QStringLiteral("/shop");
    // Where the rule is looked for: below the folder that the entry's rule names. The last part of
    // that folder, "shop", is the name in the toasts.
    const QString settings = project + QStringLiteral("/.claude/settings.local.json");
    struct Row {
        const char* name;
        QByteArray file; // empty: no file
        // The beginning of the toast. For a file that can't be read as JSON, a reason follows the
        // colon, and its wording is left open.
        QString toast;
        bool attention;
        bool removed;
        // The file as it must be afterwards, with all white space taken out.
        QByteArray after;
    };
    // A rule that is no longer there counts as removed, even with no file at all. A file that is
    // no JSON must keep its bytes, and the rule stays marked as in force.
    const Row rows[] = {
        {"taken out", R"j({"permissions":{"allow":["Bash(ls)","Read"]}})j",
         "Removed Bash(ls) from shop. Claude Code asks again.", false, true, R"j({"permissions":{"allow":["Read"]}})j"},
        {"already gone", {}, "Bash(ls) isn't in shop's settings any more.", false, true, {}},
        {"the file is no JSON", "{notjson", "Couldn't change shop's .claude/settings.local.json: ", true, false,
         "{notjson"},
    };
    for (const Row& row : rows) {
        // The rows share one folder, so the file of the row before has to go; "already gone"
        // depends on finding none.
        QFile::remove(settings);
        if (!row.file.isEmpty()) {
            // Opening a file for writing doesn't create its folder, so .claude has to be made
            // first.
            QDir().mkpath(QFileInfo(settings).path());
            // Lives in this block alone: leaving it closes the file and writes out the bytes
            // before the model reads them.
            QFile f(settings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(row.file);
        }
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        coreState(model).exactNow = kNoon;
        Activity allowed = entry("a", Kind::allowed, "", kNoon - 30);
        allowed.source = LoopSource::claudeCode;
        allowed.text = QStringLiteral("ls");
        allowed.allowedRule = Activity::AllowedRule{QStringLiteral("Bash(ls)"), project, {}};
        listState(model).setActivity({allowed});
        day::HistoryModel history(model);
        history.toggle(QStringLiteral("a"));
        history.act(QStringLiteral("a"), QStringLiteral("removeRule"));
        // The toast is read through on the next lines, so the row can't go on without one.
        ASSERT_TRUE(coreState(model).toast()) << row.name;
        EXPECT_TRUE(coreState(model).toast()->text.startsWith(row.toast))
            << row.name << ": " << coreState(model).toast()->text.toStdString();
        EXPECT_EQ(coreState(model).toast()->needsAttention, row.attention) << row.name;
        // The removed flag may be unset, as it is at the start; that counts as not removed.
        EXPECT_EQ(listState(model).activity()[0].allowedRule->removed.value_or(false), row.removed)
            << row.name;
        QFile f(settings);
        // Stripping all white space makes the layout of the written JSON irrelevant. A missing
        // file reads as empty, which is what "already gone" expects.
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll().simplified().replace(" ", "") : QByteArray(), row.after)
            << row.name;
        // Once taken back, the rule is offered no more.
        bool offered = false;
        for (const QVariant& a : history.data(history.index(0), day::HistoryModel::actions).toList())
            offered = offered || a.toMap().value("action").toString() == QStringLiteral("removeRule");
        // After a failure the action is still there, so it can be tried again.
        EXPECT_EQ(offered, !row.removed) << row.name;
    }
}

TEST(HistoryList, ANewEntryIsInsertedNotAReset) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).exactNow = kNoon;
    listState(model).setActivity({entry("a", Kind::nudged, "Ann", kNoon - 300)});
    day::HistoryModel history(model);
    history.toggle(QStringLiteral("a"));
    QSignalSpy reset(&history, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&history, &QAbstractItemModel::rowsInserted);
    // Hands over the whole log again with one entry more. The model has to see that "a" is the
    // same as before, or the open entry and the place in the list would be lost.
    listState(model).setActivity(
        {entry("a", Kind::nudged, "Ann", kNoon - 300), entry("b", Kind::nudged, "Bo", kNoon - 10)});
    EXPECT_EQ(shownIds(history), (TextList{"b", "a"}));
    EXPECT_EQ(reset.count(), 0);
    ASSERT_EQ(inserted.count(), 1);
    // Argument 1 of rowsInserted is the first new row.
    EXPECT_EQ(inserted[0][1].toInt(), 0) << "the new entry comes on top";
    EXPECT_EQ(history.expandedID(), QStringLiteral("a")) << "the open entry stays open";
    // Both entries are from the same day, so the heading belongs to the newer one now on top, and
    // "a" below it goes without.
    EXPECT_TRUE(history.data(history.index(0), day::HistoryModel::firstOfDay).toBool());
    EXPECT_FALSE(history.data(history.index(1), day::HistoryModel::firstOfDay).toBool());
}

// Content below the limit keeps its own height, so 120 stays 120, while 900 is cut to 440. In a
// window the limit doesn't apply.
TEST(HistoryList, PanelHeightStopsAtItsLimit) {
    EXPECT_EQ(day::HistoryModel::listHeight(120, false), 120);
    EXPECT_EQ(day::HistoryModel::listHeight(900, false), 440);
    EXPECT_EQ(day::HistoryModel::listHeight(900, true), -1) << "a window gives the height";
}

} // namespace
} // namespace brx
