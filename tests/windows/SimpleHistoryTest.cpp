// How the simple look names and opens a history entry, and what the page
// of an entry offers.
#include "windows/SimpleHistory.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/Toast.h"
#include "model/records/CardWork.h"
#include "tests/support/ActingModel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/Text.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::simple_history_test {
using namespace brx::windows;
namespace {

using test::q;
using Kind = Activity::Kind;

// Builds the entry that the tests in both halves of the file vary. The change runs last, so it can
// overwrite any default, and it is tested first because calling an empty std::function throws. The
// id is the same on each call, so a list that tells entries apart by id has to set its own, as
// logged() does.
Activity entryOf(Kind kind, const std::function<void(Activity&)>& change = {}) {
    Activity a;
    a.id = q("4B1D9C3E-0000-4000-8000-000000000001");
    a.kind = kind;
    a.source = LoopSource::gmail;
    a.counterpart = q("Ann Smith");
    a.title = q("Lunch next week");
    a.at = Timestamp{1000};
    if (change)
        change(a);
    return a;
}

// The who word is the first word of the counterpart, "Ann" out of "Ann Smith". A group entry
// (count 3) and an entry from a coding agent keep the whole name, and a counterpart of blanks
// alone gives "You".
TEST(SimpleHistory, TheHeadlineAndTheWhoWord) {
    const struct {
        const char* name;
        Activity entry;
        QString who;
    } cases[] = {
        {"a group entry", entryOf(Kind::markedDone, [](Activity& a) { a.count = 3; }), q("Ann Smith")},
        {"a coding agent's entry", entryOf(Kind::allowed, [](Activity& a) { a.source = LoopSource::claudeCode; }),
         q("Ann Smith")},
        {"a blank counterpart", entryOf(Kind::replied, [](Activity& a) { a.counterpart = q("   "); }), q("You")},
        {"a person", entryOf(Kind::replied), q("Ann")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(simpleWho(c.entry), c.who) << c.name;
    // A group entry is named by its title, an entry with its item by the
    // item's ask.
    const Activity group = entryOf(Kind::markedDone, [](Activity& a) {
        a.count = 3;
        a.title = q("3 newsletters");
    });
    EXPECT_EQ(simpleLine(group), q("3 newsletters"));
    Loop item = test::gmailReply(q("r1"));
    item.title = q("Budget for the launch");
    // This only rules out the entry's own title. The wording built from the ask is left open, so
    // rewording it does not break the test.
    EXPECT_NE(simpleLine(entryOf(Kind::replied, [&](Activity& a) { a.card = item; })), q("Lunch next week"));
    const Activity allowed = entryOf(Kind::allowed, [](Activity& a) {
        a.source = LoopSource::claudeCode;
        a.text = q("Run the tests");
    });
    EXPECT_EQ(simpleLine(allowed), q("Run the tests"));
    // The copy keeps the source and title of the allowed entry and empties just the text, so the
    // line has to come from the title, "Lunch next week".
    Activity blank = allowed;
    blank.text = QString();
    EXPECT_EQ(simpleLine(blank), blank.title) << "an empty text falls through";
}

TEST(SimpleHistory, OpenBringBackOrNothing) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    Loop card = test::gmailReply(q("r1"));
    coreState(model).setLoops({card});
    // The entry carries the card as it was at the start, without a snooze. The changes below are
    // made to the model's own item, so the answers follow what the model holds now and the entry's
    // kind, not the state of this copy.
    const auto withCard = [&](Kind kind) { return entryOf(kind, [&](Activity& a) { a.card = card; }); };

    EXPECT_EQ(historyEntryActions(model, withCard(Kind::markedDone)).primary, q("Open"));

    // Thirty days, 2,592,000 seconds, from now: the item stays in the model but is asleep for the
    // whole test. That is why the same item gives "Bring back" here and gave "Open" above.
    coreState(model).mutateLoops(
        [](std::vector<Loop>& loops) { loops[0].snoozedUntil = Timestamp::now() + 86400 * 30; });
    EXPECT_EQ(historyEntryActions(model, withCard(Kind::snoozed)).primary, q("Bring back"));
    EXPECT_EQ(historyEntryActions(model, withCard(Kind::replied)).primary, std::nullopt)
        << "replied is not a kind that brings an item back";
    // A group entry has a count and no item of its own, so there is nothing to open or bring back.
    EXPECT_EQ(historyEntryActions(model, entryOf(Kind::markedDone, [](Activity& a) { a.count = 2; })).primary,
              std::nullopt);

    // Opening brings it back, closes History and the person page, and
    // focuses it.
    listState(model).setHistoryOpen(true);
    openHistoryEntry(model, withCard(Kind::snoozed));
    EXPECT_FALSE(listState(model).historyOpen());
    EXPECT_EQ(coreState(model).focusedLoopID(), q("r1"));
    // The item is looked up in the model again because the local card never had a snooze and would
    // show nothing.
    EXPECT_FALSE(findLoop(model, q("r1"))->snoozedUntil);

    // An entry that is neither on the list nor can come back changes
    // nothing.
    coreState(model).setFocusedLoopID(std::nullopt);
    // The opening above closed History and moved the focus, so both are set back first. Without
    // that, a call that changes nothing could not be told from what the earlier call left behind.
    listState(model).setHistoryOpen(true);
    coreState(model).mutateLoops([](std::vector<Loop>& loops) { loops.clear(); });
    openHistoryEntry(model, withCard(Kind::replied));
    EXPECT_TRUE(listState(model).historyOpen());
    EXPECT_EQ(coreState(model).focusedLoopID(), std::nullopt);
}

TEST(SimpleHistory, TheMoreMenuHoldsOnlyWhatApplies) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    const Loop mail = test::gmailReply(q("r1"));
    Loop recap = test::loop(q("c"), Loop::Kind::recap, Loop::Source::granola);
    recap.counterpart = q("Ann Smith");

    // The text is present but empty, which differs from an entry without a text: copying is still
    // offered, with an empty string.
    const HistoryEntryActions sent = historyEntryActions(model, entryOf(Kind::sent, [&](Activity& a) {
        a.text = QString();
        a.card = mail;
    }));
    EXPECT_EQ(sent.copyText, QString()) << "an empty text is still copied";
    EXPECT_EQ(sent.personItem, q("Everything with Ann"));

    // A recap offers no person, though both the entry and its item name Ann Smith.
    const HistoryEntryActions ofRecap = historyEntryActions(model, entryOf(Kind::recapped, [&](Activity& a) { a.card = recap; }));
    EXPECT_FALSE(ofRecap.person);

    // The entry has no item and no mail or chat reference, so removing the rule is all its menu
    // can hold. Once the rule is marked as removed, the menu has no entries left.
    Activity ruled = entryOf(Kind::allowed, [](Activity& a) {
        a.source = LoopSource::claudeCode;
        a.allowedRule = Activity::AllowedRule{q("Bash(npm test)"), q("/home/sam/app"), std::nullopt};
    });
    EXPECT_TRUE(historyEntryActions(model, ruled).removeRule);
    ruled.allowedRule->removed = true;
    EXPECT_FALSE(historyEntryActions(model, ruled).hasMenuItems());

    // With both references the button names Slack (a click without a Slack
    // token opens the Gmail thread); Slack alone needs the token.
    Activity both = entryOf(Kind::replied, [](Activity& a) {
        a.gmail = GmailRef{};
        a.gmail->threadId = q("t");
        a.slack = SlackRef{};
    });
    EXPECT_EQ(historyEntryActions(model, both).original, q("Open in Slack"));
    both.gmail.reset();
    EXPECT_EQ(historyEntryActions(model, both).original, std::nullopt);
}

} // namespace
} // namespace brx::simple_history_test

namespace brx::simple_history_test {
using namespace brx::windows;
namespace {

// An entry for the list tests, with an id, a time in seconds and a title of its own. The text is
// captured by reference and moved out, which is sound because entryOf() runs the change once.
Activity logged(const char* id, double at, const char* title, std::optional<QString> text = std::nullopt) {
    Activity a = entryOf(Kind::markedDone, [&](Activity& e) {
        e.id = q(id);
        e.at = Timestamp{at};
        e.title = q(title);
        e.text = std::move(text);
    });
    return a;
}

// Keeps the order of the entries, so comparing the ids checks the sorting as well as the
// filtering.
std::vector<QString> idsOf(const std::vector<Activity>& entries) {
    std::vector<QString> out;
    for (const Activity& a : entries)
        out.push_back(a.id);
    return out;
}

TEST(SimpleHistoryList, EveryWordMustMatchAndTheLatestComeFirstInLogOrder) {
    // The times decide the order: "b" and "c" share 30 and keep their order in the log, then come
    // "d" at 20 and "a" at 10.
    const std::vector<Activity> log{
        logged("a", 10, "Budget review", q("numbers for Q3")),
        logged("b", 30, "Budget call"),
        logged("c", 30, "Roadmap", q("budget later")),
        logged("d", 20, "Offsite PLANNING"),
    };
    // Case is ignored and a word may match inside another, as "lann" does in "PLANNING". The words
    // may match in different fields: "budget q3" finds "a" by its title and its text. A no-break
    // space parts words like a plain one, and a query of blanks alone filters nothing out.
    const struct {
        const char* query;
        std::vector<QString> ids;
    } cases[] = {
        {"", {"b", "c", "d", "a"}},
        {"   \t", {"b", "c", "d", "a"}},
        {"budget", {"b", "c", "a"}},
        {"budget q3", {"a"}},
        {"budget\u00a0q3", {"a"}},
        {"BUDGET Numbers", {"a"}},
        {"lann", {"d"}},
        {"budget offsite", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idsOf(simpleHistoryEntries(log, q(c.query))), c.ids) << c.query;
}

// A step starts from the chosen entry, or from the first when none is chosen or the chosen one is
// not listed, and stops at either end. Return differs: without a listed choice it only chooses the
// first entry, and it opens an entry that was chosen already.
TEST(SimpleHistoryList, StepsAndReturnFollowTheCurrentEntry) {
    const std::vector<Activity> listed{logged("a", 3, "A"), logged("b", 2, "B"), logged("c", 1, "C")};
    const std::optional<QString> none;
    EXPECT_EQ(historyStep(listed, none, +1), q("b")) << "with nothing chosen the first is current";
    EXPECT_EQ(historyStep(listed, none, -1), q("a"));
    EXPECT_EQ(historyStep(listed, q("c"), +1), q("c"));
    EXPECT_EQ(historyStep(listed, q("a"), -1), q("a"));
    EXPECT_EQ(historyStep(listed, q("gone"), +1), q("b")) << "a filtered-out choice counts as the first";
    EXPECT_EQ(historyStep({}, none, +1), std::nullopt);

    EXPECT_EQ(historyReturnPress(listed, none), HistoryReturnPress(HistoryChoose{q("a")}));
    EXPECT_EQ(historyReturnPress(listed, q("gone")), HistoryReturnPress(HistoryChoose{q("a")}));
    EXPECT_EQ(historyReturnPress(listed, q("b")), HistoryReturnPress(HistoryOpen{listed[1]}));
    // With an empty list there is nothing to choose or open, even when an id is still held as the
    // choice.
    EXPECT_EQ(historyReturnPress({}, q("b")), std::nullopt);
}

TEST(SimpleHistoryList, TheListsKeysAndItsEmptyTexts) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    listState(model).setHistoryOpen(true);
    HistoryListModel history(model);
    EXPECT_EQ(history.emptyText(), q("Nothing yet"));
    // With no rows the keys are reported as not handled.
    EXPECT_FALSE(history.key(Qt::Key_Down, 0, QString(), false));
    EXPECT_FALSE(history.key(Qt::Key_Return, 0, QString(), false));
    // The spy is set up before the query changes. The row count is 0 before and after, so the row
    // signals could not tell the page that its text is now a different one.
    QSignalSpy emptyWords(&history, &HistoryListModel::listChanged);
    history.setQuery(q("x"));
    EXPECT_EQ(history.emptyText(), q("Nothing found"));
    EXPECT_EQ(emptyWords.count(), 1) << "the page is told though the empty list stays empty";
    // Blanks count as no query, so the text goes back from "Nothing found" to "Nothing yet".
    history.setQuery(q("  "));
    EXPECT_EQ(history.emptyText(), q("Nothing yet"));

    listState(model).setActivity({logged("a", 3, "A"), logged("b", 2, "B"), logged("c", 1, "C")});
    history.setQuery(QString());
    ASSERT_EQ(history.rowCount(), 3);
    // The first row is the current one without having been chosen, so the two roles differ until a
    // step or Return makes a choice.
    EXPECT_EQ(history.data(history.index(0), HistoryListModel::SelectedRole), true);
    EXPECT_EQ(history.data(history.index(0), HistoryListModel::ChosenRole), false);
    // The last argument marks a key that repeats while held. A held j and Ctrl+J are both left
    // unhandled; a plain j steps from the current row "a" to "b".
    EXPECT_FALSE(history.key(Qt::Key_J, Qt::ControlModifier, q("j"), false));
    EXPECT_FALSE(history.key(Qt::Key_J, 0, q("j"), true)) << "j acts on key down only";
    EXPECT_TRUE(history.key(Qt::Key_J, 0, q("j"), false));
    EXPECT_EQ(history.selectedId(), q("b"));
    EXPECT_TRUE(history.key(Qt::Key_Down, 0, QString(), true)) << "a held arrow keeps moving";
    EXPECT_EQ(history.selectedId(), q("c"));

    // Escape in the search clears it and keeps History open; on the list it
    // closes History.
    history.toggleSearch();
    // "zzz" matches no entry, so the search ends with the list filtered down to nothing; ending it
    // has to clear the query too.
    history.setQuery(q("zzz"));
    history.endSearch();
    EXPECT_EQ(history.query(), QString());
    EXPECT_FALSE(history.searching());
    EXPECT_TRUE(listState(model).historyOpen());
    EXPECT_TRUE(history.key(Qt::Key_Escape, 0, QString(), false));
    EXPECT_FALSE(listState(model).historyOpen());
}

TEST(SimpleHistoryList, RowsComeAndGoWithoutResettingTheList) {
    test::ActingModel acting;
    AppModel& model = *acting.model;
    // The log is set before the list model and the spies exist, so the three first rows are not
    // among the counted signals.
    listState(model).setActivity(
        {logged("a", 3, "Budget"), logged("b", 2, "Roadmap"), logged("c", 1, "Budget call")});
    HistoryListModel history(model);
    // In this mode the tester writes what it finds to Qt's log as warnings; the signal counts
    // below are what the expectations check.
    QAbstractItemModelTester tester(&history, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy resets(&history, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&history, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&history, &QAbstractItemModel::rowsRemoved);
    // The choice goes to "Roadmap", the one entry that the query "budget" will filter out.
    history.step(+1);
    ASSERT_EQ(history.selectedId(), q("b"));

    history.setQuery(q("budget"));
    // Only the middle row leaves, so one removal is signalled, and clearing the query puts that
    // row back with one insertion.
    EXPECT_EQ(removed.count(), 1);
    history.setQuery(QString());
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(history.selectedId(), q("b")) << "the choice outlives the query";
    EXPECT_EQ(history.currentRow(), 1);

    // A new entry goes in at the top; the chosen one moves down with it.
    std::vector<Activity> log = listState(model).activity();
    // The new entry has the latest time, 4, so it takes row 0 and the chosen "b" moves from row 1
    // to row 2. The list follows setActivity() by itself, without a call on the list model.
    log.insert(log.begin(), logged("d", 4, "Offsite"));
    listState(model).setActivity(log);
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(history.currentRow(), 2);
    EXPECT_EQ(resets.count(), 0);
    std::vector<QString> rows;
    for (int row = 0; row < history.rowCount(); ++row)
        rows.push_back(history.data(history.index(row), HistoryListModel::IdRole).toString());
    EXPECT_EQ(rows, (std::vector<QString>{q("d"), q("a"), q("b"), q("c")}));
}

} // namespace
} // namespace brx::simple_history_test
