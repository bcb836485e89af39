// The history after it is read at start (copies lent to entries, entries for
// closed cards without one), bringing an item back from its entry and the
// undo of that, round trips through activity.json and interactions.json.

#include "data/ActivityLog.h"
#include "data/HistoryUndo.h"
#include "day/RemoveGoogle.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/ActivityFile.h"
#include "model/CoreState.h"
#include "model/HistoryRepairs.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/Interaction.h"
#include "model/records/InteractionsFile.h"
#include "model/records/PeopleBook.h"
#include "model/records/TrackedUsage.h"
#include "state/JSONFileStore.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedModelHome.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using Kind = Activity::Kind;

// The two helpers give cards and entries the same counterpart and title, Ann and Lunch?, so unless
// a test changes them it is the kind, the time and the state that decide whether a card belongs to
// an entry. Times are written as offsets from the fixture's now, in seconds.
class HistoryRepair : public test::SealedModelHome {
protected:
    // A done card with a closing time and a resolution. A test that needs a card without one of
    // these takes it away again, as the backfill test does with closedAt.
    static Loop closed(const QString& id, Timestamp at, QString resolution = QStringLiteral("Marked done")) {
        Loop l = test::loop(id);
        l.counterpart = QStringLiteral("Ann");
        l.title = QStringLiteral("Lunch?");
        l.status = Loop::Status::done;
        l.closedAt = at;
        l.resolution = std::move(resolution);
        return l;
    }
    // An entry with no copy of a card, which is how an entry looks before linkHistoryToCards has
    // lent it one. Tests that need a copy, a source or a count set them afterwards.
    static Activity entry(const char* id, Kind kind, Timestamp at) {
        Activity a;
        a.id = QString::fromLatin1(id);
        a.kind = kind;
        a.at = at;
        a.counterpart = QStringLiteral("Ann");
        a.title = QStringLiteral("Lunch?");
        return a;
    }
    QString file() const { return ActivityFile::location(home()); }
};

// Each row puts one entry without a copy beside some cards, runs linkHistoryToCards and checks
// which card was lent, if any. It also checks that the history file appears just in the rows where
// a copy was lent.
TEST_F(HistoryRepair, EntriesBorrowTheCardThatClosedWithinFiveSeconds) {
    struct Row {
        const char* name;
        Activity entry;
        std::vector<Loop> loops;
        std::optional<QString> attached;
    };
    // The count of 2 is what rules this entry out: its row has a card closed at the very same
    // second, which a single entry would have borrowed.
    Activity group = entry("g", Kind::markedDone, now - 100);
    group.count = 2;
    // A snooze closes nothing, so its entry is paired by the time of return: until on the entry
    // against snoozedUntil on the card, both now + 3600 here.
    Activity snoozed = entry("s", Kind::snoozed, now - 100);
    snoozed.until = now + 3600;
    Loop snoozedCard = test::loop(QStringLiteral("sc"));
    snoozedCard.counterpart = QStringLiteral("Ann");
    snoozedCard.title = QStringLiteral("Lunch?");
    snoozedCard.snoozedUntil = now + 3600;
    // The same card put off an hour further, to now + 7200. One row lists it ahead of the matching
    // card, so taking the first card by name would lend the wrong one; in the last row it stands
    // alone and nothing is lent.
    Loop snoozedAgain = snoozedCard;
    snoozedAgain.snoozedUntil = now + 7200;
    Loop demo = closed(QStringLiteral("demo"), now - 100);
    demo.isDemo = true;
    // The entries stand at now - 100, so a closing at now - 95.1 is 4.9 s away and lends its card,
    // while one at now - 95 is 5 s away and does not. With two cards in reach the order of the
    // list decides, not nearness: a, 1 s away, is lent although b is 0 s away.
    const Row rows[] = {
        {"4.9 s away", entry("e", Kind::markedDone, now - 100), {closed("a", now - 95.1)}, QStringLiteral("a")},
        {"exactly 5 s away", entry("e", Kind::markedDone, now - 100), {closed("a", now - 95)}, std::nullopt},
        {"the first of two", entry("e", Kind::markedDone, now - 100),
         {closed("a", now - 101), closed("b", now - 100)}, QStringLiteral("a")},
        {"a group entry never", group, {closed("a", now - 100)}, std::nullopt},
        {"a demo card never", entry("e", Kind::markedDone, now - 100), {demo}, std::nullopt},
        {"a snooze by its return", snoozed, {snoozedAgain, snoozedCard}, QStringLiteral("sc")},
        {"a snooze moved elsewhere", snoozed, {snoozedAgain}, std::nullopt},
    };
    for (const Row& row : rows) {
        // Clears what the row before left, so that a file found at the end of this row was written
        // by this row.
        QFile::remove(file());
        coreState(*model).setLoops(row.loops);
        listState(*model).setActivity({row.entry});
        linkHistoryToCards(*model);
        const Activity& after = listState(*model).activity().at(0);
        // Comparing optional ids lets one check catch a missing copy, an unwanted copy and a copy
        // of the wrong card.
        EXPECT_EQ(after.card ? std::optional(after.card->id) : std::nullopt, row.attached) << row.name;
        // The write may still be under way when linkHistoryToCards returns. Waiting here makes the
        // check for the file reliable and keeps a late write from landing after the next row has
        // removed the file.
        ActivityFile::waitForWrites();
        EXPECT_EQ(QFile::exists(file()), row.attached.has_value()) << row.name << ": written only on a change";
    }
}

// Eleven cards meet three group entries. Five cards are named in a group's text close to its time,
// four get no entry for other reasons or lose it to trimming, and two, promised and slack, end
// with a new entry of their own.
TEST_F(HistoryRepair, ClosedCardsWithoutAnEntryGetOne) {
    // A group entry holds no copies, so its text is the only record of what it closed. A card
    // counts as covered when one of the lines is its line and the closing lies close in time:
    // Ann's Lunch? closed at now - 203, 3 s before this entry.
    Activity group = entry("g", Kind::markedDone, now - 200);
    group.counterpart = QStringLiteral("2 things");
    group.title = QStringLiteral("Everything");
    group.text = QStringLiteral("Bo: Notes\nAnn: Lunch?\nFor you: Draft\nMemo");
    // Listed as the group entry writes them: a promise to the user as "For
    // you", an item without a counterpart by its title alone.
    Loop forMe = closed(QStringLiteral("forme"), now - 201);
    // The card still names Dana as its counterpart, but as a promise to the user its line in the
    // group is "For you: Draft", so a lookup by "Dana: Draft" would miss it.
    forMe.kind = Loop::Kind::promise;
    forMe.counterpart = QStringLiteral("Dana");
    forMe.title = QStringLiteral("Draft");
    forMe.promise = PromiseRef{};
    forMe.promise->forMe = true;
    // A group entry an older version wrote listed a promise to the user
    // under its counterpart's name.
    Activity older = entry("older", Kind::markedDone, now - 400);
    older.counterpart = QStringLiteral("2 things");
    older.title = QStringLiteral("Everything");
    older.text = QStringLiteral("Dana: Plan\nAnn: Lunch?");
    Loop olderForMe = forMe;
    olderForMe.id = QStringLiteral("olderforme");
    olderForMe.title = QStringLiteral("Plan");
    olderForMe.closedAt = now - 401;
    // Closed 1 s after the group entry, so a closing may lie on either side of the entry's time.
    Loop bare = closed(QStringLiteral("bare"), now - 199);
    bare.counterpart.clear();
    bare.title = QStringLiteral("Memo");
    // No entry lies near its closing at now - 50, yet none is made for it: what sets it apart from
    // the slack card is its source, a coding agent.
    Loop agent = closed(QStringLiteral("agent"), now - 50);
    agent.source = LoopSource::claudeCode;
    Loop open = test::loop(QStringLiteral("open"));
    Loop noClose = closed(QStringLiteral("noclose"), now);
    // Done but without a closing time, so there is no moment at which an entry could be placed,
    // and it gets none.
    noClose.closedAt.reset();
    // This card shows what a new entry takes over: the resolution becomes its text, the closing
    // time its time and the Slack place its place.
    Loop slack = closed(QStringLiteral("slack"), now - 30, QStringLiteral("Replied in Slack"));
    slack.title = QStringLiteral("Deploy?");
    slack.slack = SlackRef{};
    slack.slack->place = QStringLiteral("#eng");
    // 7776000 s are 90 days, so this card closed 10 s beyond them. Its entry does not survive the
    // run that makes it.
    Loop ancient = closed(QStringLiteral("ancient"), now - 7776000 - 10);
    ancient.title = QStringLiteral("Old");
    // A listed line covers one card, the one whose line it is now first: the
    // group that marked Dana's mail "Draft" done says nothing of her promise
    // to the user of that title, closed two seconds later, though an older
    // version would have listed that promise so too.
    Activity mailDone = entry("maildone", Kind::markedDone, now - 300);
    mailDone.counterpart = QStringLiteral("2 things");
    mailDone.title = QStringLiteral("Everything");
    mailDone.text = QStringLiteral("Dana: Draft\nBo: Notes");
    Loop mail = closed(QStringLiteral("mail"), now - 300);
    mail.counterpart = QStringLiteral("Dana");
    mail.title = QStringLiteral("Draft");
    // Dana's promise closed at now - 298, 2 s from the mail's group entry, so time alone would let
    // "Dana: Draft" cover it.
    Loop promised = forMe;
    promised.id = QStringLiteral("promised");
    promised.closedAt = now - 298;
    // promised stands before mail in the list, so handing the line "Dana: Draft" to whichever card
    // comes first would cover the wrong one.
    coreState(*model).setLoops({closed("listed", now - 203), forMe, olderForMe, bare, agent, open, noClose, slack,
                                ancient, promised, mail});
    listState(*model).setActivity({group, older, mailDone});
    backfillClosedCardHistory(*model);
    const std::vector<Activity>& log = listState(*model).activity();
    // Three groups that were there before and two new entries.
    ASSERT_EQ(log.size(), 5u) << "the groups list the first four and the mail; the old one is trimmed at once";
    EXPECT_EQ(log[0].id, QStringLiteral("older"));
    EXPECT_EQ(log[1].id, QStringLiteral("maildone"));
    // A new entry carries the time its card closed, not the time of the run, and is placed by it:
    // now - 298 falls between the groups at now - 300 and now - 200.
    EXPECT_EQ(log[2].kind, Kind::closedOnItsOwn);
    EXPECT_EQ(log[2].at, now - 298);
    ASSERT_TRUE(log[2].card);
    EXPECT_EQ(log[2].card->id, QStringLiteral("promised"));
    EXPECT_EQ(log[3].id, QStringLiteral("g"));
    const Activity& made = log[4];
    EXPECT_EQ(made.kind, Kind::closedOnItsOwn);
    EXPECT_EQ(made.at, now - 30);
    EXPECT_EQ(made.text, QStringLiteral("Replied in Slack"));
    EXPECT_EQ(made.place, QStringLiteral("#eng"));
    ASSERT_TRUE(made.card);
    EXPECT_EQ(made.card->id, QStringLiteral("slack"));
    // The saved history must agree with the one in memory, entry by entry and in the same order.
    EXPECT_EQ(ActivityFile::load(file()), log);

    // A second run finds every card covered and writes nothing new.
    const std::vector<Activity> before = log;
    // log refers to the model's own list and would follow any change to it, hence the copy in
    // before for comparison.
    backfillClosedCardHistory(*model);
    EXPECT_EQ(listState(*model).activity().size(), before.size());
}

// The same limit of 5 s as for lending a copy, now for the question whether a closing needs an
// entry of its own.
TEST_F(HistoryRepair, AClosingIsCoveredOnlyByAnEntryStrictlyWithinFiveSeconds) {
    // Entries out of their order in time, as an older log may hold them.
    const Timestamp at = now - 600;
    // In order of time these would be far, edge, after. The card near, at at, is 4.9 s from the
    // first one listed; the card edge, at at - 300, is 5 s from the last. A search that relied on
    // sorted entries could miss the one that covers near.
    listState(*model).setActivity({entry("after", Kind::markedDone, at + 4.9),
                                   entry("far", Kind::markedDone, at - 400),
                                   entry("edge", Kind::markedDone, at - 305)});
    coreState(*model).setLoops(
        {closed(QStringLiteral("near"), at), closed(QStringLiteral("edge"), at - 300)});
    backfillClosedCardHistory(*model);
    std::vector<QString> made;
    // Only entries made by the backfill have this kind here, so the ids gathered are those of the
    // cards it found uncovered.
    for (const Activity& a : listState(*model).activity()) {
        if (a.kind == Kind::closedOnItsOwn) {
            made.push_back(a.card ? a.card->id : QString());
        }
    }
    EXPECT_EQ(made, std::vector<QString>{QStringLiteral("edge")}) << "4.9 s apart covers, 5 s apart does not";
}

// A disconnect or a removal takes the copies of the account's items from the
// history; its closed cards stay in the list, and the start's passes over
// the saved history give no copy back and add no entry. A card closed on
// another computer, of which the history said nothing, has its entry without
// a copy.
TEST_F(HistoryRepair, ACopyTheUserForgotStaysForgottenAcrossAStart) {
    // Each row builds a card and perhaps its entry, forgets the account, then goes through two
    // starts. What remains must be one entry without a copy, although the closed card it could be
    // copied from is still in the list.
    const QString address = QStringLiteral("me@x.example");
    struct Row {
        const char* name;
        std::function<void(Loop&)> from;
        std::function<void()> forget;
        bool recorded; // false: closed on another computer, no entry here
        // The entry holds no copy and says it forgot none (false, not left
        // out): the forget marks it all the same.
        bool forgotNone = false;
    };
    // Ties the card to Slack by its source as well as by its SlackRef; the entry below takes its
    // source from the card.
    const auto fromSlack = [](Loop& card) {
        card.source = LoopSource::slack;
        card.slack = SlackRef{};
        card.slack->place = QStringLiteral("#eng");
    };
    const auto forgetSlack = [&] { data::forgetAccountHistory(*model, QStringLiteral("slack"), true); };
    // A mail reference without an account. Which account it belongs to has to be worked out when
    // one is removed, and here it falls to the first.
    const auto olderMail = [](Loop& card) { card.gmail = GmailRef{}; };
    const auto removeFirst = [&] { google::forgetGoogleAccount(*model, address); };
    const Row rows[] = {
        {"Slack", fromSlack, forgetSlack, true},
        {"a Google account",
         [&](Loop& card) {
             card.gmail = GmailRef{};
             card.gmail->account = address;
         },
         [&] { data::forgetAccountHistory(*model, address, false); }, true},
        {"Slack, a card closed elsewhere", fromSlack, forgetSlack, false},
        {"Slack, an entry that says it forgot no copy", fromSlack, forgetSlack, true, true},
        // Of two accounts the first goes: an older card whose mail names no
        // account was the first account's, and so is its entry.
        {"the first of two Google accounts, an older card closed elsewhere", olderMail, removeFirst, false},
        {"the first of two Google accounts, an older entry", olderMail, removeFirst, true},
    };
    // Brings the world's clock to the fixture's now, so that code reading the clock sees the cards
    // and entries as 100 s old.
    world->clock.advance(now - world->clock.now());
    for (const Row& row : rows) {
        // Set anew for each row, so that the removal of an account in one row cannot affect the
        // next.
        sourcesState(*model).setGoogleAccounts(
            {test::googleAccount(address), test::googleAccount(QStringLiteral("two@x.example"))});
        Loop card = closed(QStringLiteral("a"), now - 100);
        row.from(card);
        Activity done = entry("e", Kind::markedDone, now - 100);
        done.source = card.source;
        done.gmail = card.gmail;
        // The copy an entry would hold in normal use. It is what the forget has to take away.
        done.card = Activity::keptCard(card);
        // An explicit false in cardForgotten is a third state beside true and unset. If the forget
        // passed over entries without a copy, this one would still look free to borrow the card at
        // the next start.
        if (row.forgotNone) {
            done.card.reset();
            done.cardForgotten = false;
        }
        // The card stays in the list in each row and closed at the entry's own second, so without
        // a mark of the forgetting linkHistoryToCards would lend it straight back.
        coreState(*model).setLoops({card});
        // Saved, so that the start below reads this row's history.
        data::replaceActivity(*model, row.recorded ? std::vector<Activity>{done} : std::vector<Activity>{});
        row.forget();

        // The passes run in this order: load, link, backfill. The second start reads what the
        // first one saved, so the mark has to survive the file and not just the memory.
        for (int start = 1; start <= 2; ++start) {
            data::loadActivityLog(*model);
            linkHistoryToCards(*model);
            backfillClosedCardHistory(*model);
            // The file is read directly below, so pending writes must have reached it first.
            ActivityFile::waitForWrites();
            const std::vector<Activity> log = ActivityFile::load(file());
            // Exactly one entry: the recorded one, or the one backfilled for a card closed
            // elsewhere. A second would mean that the forgotten entry no longer covers its card.
            ASSERT_EQ(log.size(), 1u) << row.name << ", start " << start;
            EXPECT_FALSE(log[0].card) << row.name << ", start " << start;
            EXPECT_EQ(listState(*model).activity(), log) << row.name << ", start " << start;
        }
    }
}

// Brings one item back and undoes it again, in three situations: the card is still listed as done,
// it has left the list so that only the entry's copy remains, or an automation closed it. The undo
// must restore the list, the interactions and the interactions file.
TEST_F(HistoryRepair, BringingBackAndItsUndo) {
    struct Row {
        const char* name;
        bool listed;
        QString resolution;
        bool waits;
    };
    for (const Row& row : {Row{"done in place", true, QStringLiteral("Marked done"), false},
                           Row{"gone from the list", false, QStringLiteral("Marked done"), false},
                           Row{"closed by an automation", true, QStringLiteral("Sent by an automation"), true}}) {
        // The card closed 20 s before the entry's time, so the checks below can tell which of the
        // two times was used.
        const Loop done = closed(QStringLiteral("a"), now - 120, row.resolution);
        Activity e = entry("e", Kind::markedDone, now - 100);
        e.card = done;
        coreState(*model).setLoops(row.listed ? std::vector<Loop>{test::loop("b"), done}
                                              : std::vector<Loop>{test::loop("b")});
        listState(*model).setActivity({e});
        Interaction early;
        early.loopID = QStringLiteral("a");
        early.person = QStringLiteral("ann@x.example");
        Interaction late = early;
        // The time from which interactions count as taught by this closing: the card's closing if
        // it is still listed, the entry's time if it is gone.
        const Timestamp since = row.listed ? now - 120 : now - 100;
        // The closing reaches back 60 s, that second included. For a listed card since is now -
        // 120, so the interaction at now - 180 goes and the one at now - 181 stays.
        early.closedAt = since - 61;
        late.closedAt = since - 60;
        list::replaceInteractions(*model, {early, late});
        // Emptied for each row, so that the one event counted below is this row's.
        usageTracked(*model).clear();

        ASSERT_TRUE(data::canBringBack(*model, e)) << row.name;
        // A card that is in the list but done does not count as being on it; otherwise the first
        // row could not be brought back.
        EXPECT_FALSE(data::isOnList(*model, e)) << row.name;
        data::bringBack(*model, e);
        const Loop* back = findLoop(*model, QStringLiteral("a"));
        ASSERT_TRUE(back) << row.name;
        EXPECT_EQ(back->status, Loop::Status::open) << row.name;
        EXPECT_EQ(back->broughtBackAt, now) << row.name;
        // Only the card closed by an automation comes back with waitAnyway set; in the other rows
        // it may be false or unset.
        EXPECT_EQ(back->waitAnyway.value_or(false), row.waits) << row.name;
        EXPECT_TRUE(data::isOnList(*model, e)) << row.name;
        EXPECT_FALSE(data::canBringBack(*model, e)) << row.name << ": never twice";
        EXPECT_EQ(coreState(*model).focusedLoopID(), QStringLiteral("a")) << row.name;
        ASSERT_EQ(listState(*model).interactions().size(), 1u) << row.name << ": 61 s before stays";
        EXPECT_EQ(listState(*model).interactions()[0].closedAt, since - 61) << row.name;
        ASSERT_EQ(usageTracked(*model).size(), 1u);
        EXPECT_EQ(usageTracked(*model)[0].name, QStringLiteral("undone"));
        // The entry is 100 s old, which falls in the group under ten minutes.
        EXPECT_EQ(usageTracked(*model)[0].properties.at("after"), UsageValue(QString("under_10m")))
            << "100 s after";

        // The toast carries all the undo needs. Its taught list holds the one interaction taken
        // away, which the undo puts back.
        const std::optional<Toast>& toast = coreState(*model).toast();
        ASSERT_TRUE(toast && toast->undoBroughtBack) << row.name;
        EXPECT_EQ(toast->text, QStringLiteral("Back in your list"));
        ASSERT_EQ(toast->undoBroughtBack->taught.size(), 1u) << row.name;
        data::undoBringBack(*model, *toast->undoBroughtBack);
        const Loop* again = findLoop(*model, QStringLiteral("a"));
        // The undo returns to the state before, not to one fixed state: a listed card is done
        // again, and one that had left the list leaves it again.
        EXPECT_EQ(again != nullptr, row.listed) << row.name;
        if (again) {
            EXPECT_EQ(again->status, Loop::Status::done) << row.name;
        }
        EXPECT_EQ(listState(*model).interactions().size(), 2u) << row.name;
        // Loaded from disk, since an undo in memory alone would lose the interaction at the next
        // start.
        EXPECT_EQ(InteractionsFile::load(InteractionsFile::location(home())).size(), 2u) << row.name;
    }
}

// Three entries that canBringBack must refuse: a group, an entry whose card is open, and a reply.
TEST_F(HistoryRepair, GroupsAndOpenCardsAreNeverBroughtBack) {
    Activity group = entry("g", Kind::dismissed, now - 10);
    group.count = 3;
    EXPECT_FALSE(data::canBringBack(*model, group));
    const Loop open = test::loop(QStringLiteral("a"));
    Activity e = entry("e", Kind::markedDone, now - 10);
    e.card = open;
    coreState(*model).setLoops({open});
    EXPECT_FALSE(data::canBringBack(*model, e));
    // Called in spite of the refusal: bringBack has to check for itself, and the missing toast
    // shows that it did nothing.
    data::bringBack(*model, e);
    EXPECT_FALSE(coreState(*model).toast());
    Activity replied = entry("r", Kind::replied, now - 10);
    // The copy is of a closed card that is not in the list, so only the kind of the entry can be
    // the reason for the refusal.
    replied.card = closed(QStringLiteral("z"), now - 10);
    EXPECT_FALSE(data::canBringBack(*model, replied)) << "a reply took nothing off the list";
}

TEST_F(HistoryRepair, ADamagedHistoryFileKeepsItsGoodEntriesThroughAStart) {
    // Entry b has a word where a and c have a number for at, so it alone cannot be read. It stands
    // between two good ones, so a reader that stopped at the first bad entry would lose c.
    const QByteArray plain =
        R"([{"id":"a","at":779999000,"kind":"markedDone","source":"gmail","counterpart":"Ann","title":"Lunch?"},)"
        R"({"id":"b","at":"never","kind":"markedDone","source":"gmail","counterpart":"Bo","title":"x"},)"
        R"({"id":"c","at":779999500,"kind":"nudged","source":"slack","counterpart":"Cy","title":"y"}])";
    ASSERT_TRUE(JSONFileStore::write(plain, file(), QStringLiteral("activity")));
    world->clock.advance(now - world->clock.now());
    data::loadActivityLog(*model);
    TextList ids;
    for (const Activity& a : listState(*model).activity())
        ids.push_back(a.id);
    // The good entries keep their order, and the bad one leaves no empty entry in its place.
    EXPECT_EQ(ids, (TextList{"a", "c"}));
    const QStringList aside = QDir(home()).entryList({QStringLiteral("activity-unreadable-*")});
    EXPECT_EQ(aside.size(), 1) << "the file as it was is kept beside";
}

} // namespace
} // namespace brx
