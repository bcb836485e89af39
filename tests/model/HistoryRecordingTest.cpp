// Recording actions in the history: the usage event each one reports, group
// entries, the entry's place, the limits of the log, taking entries back
// out, undoing a bring-back and forgetting a disconnected account.

#include "data/ActivityLog.h"
#include "data/HistoryUndo.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/ActivityFile.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Interaction.h"
#include "model/records/PeopleBook.h"
#include "model/records/PromiseLens.h"
#include "model/records/TrackedUsage.h"
#include "model/records/UsageEvent.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedModelHome.h"

#include <QFile>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using Kind = Activity::Kind;

// The sealed home gives each test a model and a directory of its own; this adds a standard card
// and the place of the history file there.
class HistoryRecording : public test::SealedModelHome {
protected:
    // Received 600 seconds before the model's current time, so its age falls in "under_1h". "Ann"
    // and "Lunch?" come back in the titles and in the text of group entries.
    Loop card(const QString& id, LoopKind kind = LoopKind::reply) const {
        Loop l = test::loop(id, kind);
        l.counterpart = QStringLiteral("Ann");
        l.title = QStringLiteral("Lunch?");
        l.receivedAt = coreState(*model).exactNow - 600;
        return l;
    }
    QString file() const { return ActivityFile::location(home()); }
};

// Each row records one action on the same kind of card and looks at the single usage event that
// comes of it.
TEST_F(HistoryRecording, EachActionReportsItsEvent) {
    struct Row {
        const char* name;
        Kind kind;
        std::optional<qint64> reason;
        bool judged;
        QString event;
        // Only the properties that set the row apart; those common to all rows are checked in the
        // loop.
        UsageProperties expected;
    };
    const QString source = QStringLiteral("gmail");
    const QString kind = QStringLiteral("reply");
    // The order matters: the check after the loop picks the fifth entry of the history by its
    // index. A dismissal without a reason is still reported with one, "not_for_me". Reasons 2 and
    // 3 report a rule made, 4 does not.
    const Row rows[] = {
        {"a dismissal without a reason", Kind::dismissed, std::nullopt, false, "card_action",
         {{"action", QString("dismissed")}, {"reason", QString("not_for_me")}, {"rule_made", false}}},
        {"fewer from makes a rule", Kind::dismissed, 2, false, "card_action",
         {{"reason", QString("fewer_from")}, {"rule_made", true}}},
        {"never from makes a rule", Kind::dismissed, 3, false, "card_action",
         {{"reason", QString("never_from")}, {"rule_made", true}}},
        {"a sweep", Kind::dismissed, 4, false, "card_action", {{"reason", QString("sweep")}, {"rule_made", false}}},
        {"closed on its own, not judged", Kind::closedOnItsOwn, std::nullopt, false, "card_action",
         {{"action", QString("closedOnItsOwn")}, {"judged", false}}},
        {"a reply sent", Kind::replied, std::nullopt, false, "draft_sent",
         {{"action", QString("replied")}, {"edit", QString("none")}}},
        {"marked done", Kind::markedDone, std::nullopt, false, "card_action", {{"action", QString("markedDone")}}},
    };
    for (const Row& row : rows) {
        // The events are cleared for each row so that exactly one is expected, but the history is
        // not and grows by one entry a row.
        usageTracked(*model).clear();
        Loop l = card(QStringLiteral("c"));
        // A draft of white space next to a real model draft. It must count as no draft, and in the
        // row of the sent reply as no edit.
        l.draft = QStringLiteral("  \n");
        l.modelDraft = QStringLiteral("The model's words");
        ActivityDetails details;
        details.reason = row.reason;
        details.judged = row.judged;
        ASSERT_TRUE(data::recordActivity(*model, row.kind, l, std::nullopt, details)) << row.name;
        ASSERT_EQ(usageTracked(*model).size(), 1u) << row.name;
        const TrackedUsage& event = usageTracked(*model)[0];
        EXPECT_EQ(event.name, row.event) << row.name;
        EXPECT_EQ(event.properties.at("source"), UsageValue(source)) << row.name;
        EXPECT_EQ(event.properties.at("kind"), UsageValue(kind)) << row.name;
        EXPECT_EQ(event.properties.at("has_draft"), UsageValue(false)) << row.name << ": a blank draft is none";
        EXPECT_EQ(event.properties.at("age"), UsageValue(QString("under_1h"))) << row.name;
        // A count belongs to group events only.
        EXPECT_FALSE(event.properties.contains("count")) << row.name;
        // `at` throws on a missing key, so a property that was never reported fails the test as
        // well as a wrong one.
        for (const auto& [key, value] : row.expected)
            EXPECT_EQ(event.properties.at(key), value) << row.name << ": " << key.toStdString();
        // The event reports `judged` for every card closed on its own, even when it is false, and
        // for no other action.
        EXPECT_EQ(event.properties.contains("judged"), row.kind == Kind::closedOnItsOwn) << row.name;
        EXPECT_EQ(event.properties.contains("reason"), row.kind == Kind::dismissed) << row.name;
    }
    // The entry keeps no judged field when it was not judged.
    EXPECT_FALSE(listState(*model).activity()[4].judged);

    // An edited draft reads "rewritten" with the model's draft, "edited"
    // without it.
    for (const bool rewritten : {true, false}) {
        usageTracked(*model).clear();
        Loop l = card(QStringLiteral("d"));
        // The time of the edit is what makes the draft count as edited; no draft text is set here.
        l.draftEditedAt = coreState(*model).exactNow;
        if (rewritten)
            l.modelDraft = QStringLiteral("x");
        data::recordActivity(*model, Kind::sent, l);
        EXPECT_EQ(usageTracked(*model).at(0).properties.at("edit"),
                  UsageValue(rewritten ? QString("rewritten") : QString("edited")));
    }
}

TEST_F(HistoryRecording, AgeBucketsAreExclusiveAtTheirBounds) {
    const Timestamp now = coreState(*model).exactNow;
    struct Row {
        double minutes;
        // Whether the age is taken from `addedAt` or, when that is not set, from `receivedAt`.
        bool added;
        const char* bucket;
    };
    // A bound belongs to the next bucket: 4.99 minutes is "under_5m" but 5 is already "under_1h".
    // 4320 minutes are three days, so exactly that much gives "3d_plus" either way the age is
    // measured.
    for (const Row& row : {Row{4.99, true, "under_5m"}, Row{5, true, "under_1h"}, Row{239, false, "under_4h"},
                           Row{1439.9, true, "under_1d"}, Row{4319.9, false, "under_3d"}, Row{4320, true, "3d_plus"},
                           Row{4320, false, "3d_plus"}}) {
        Loop l = card(QStringLiteral("a"));
        if (row.added) {
            // The mail's own age is over three years here. If it counted, each of these rows would
            // read "3d_plus".
            l.addedAt = now - row.minutes * 60;
            l.receivedAt = now - 100000000; // only when it was added counts
        } else {
            l.receivedAt = now - row.minutes * 60;
        }
        EXPECT_EQ(UsageEvent::ageBucket(l, now), QString::fromLatin1(row.bucket)) << row.minutes << " " << row.added;
    }
}

TEST_F(HistoryRecording, DemoCardsAndGroups) {
    // Demo cards leave no trace: recording them returns no id, writes no entry and reports no
    // event, alone or as a group.
    Loop demo = card(QStringLiteral("demo"));
    demo.isDemo = true;
    EXPECT_FALSE(data::recordActivity(*model, Kind::markedDone, demo));
    EXPECT_FALSE(data::recordGroupActivity(*model, Kind::markedDone, {demo, demo}, QStringLiteral("All")));
    EXPECT_TRUE(listState(*model).activity().empty());
    EXPECT_TRUE(usageTracked(*model).empty());

    // One real card among demo ones is an ordinary entry of its own.
    ASSERT_TRUE(data::recordGroupActivity(*model, Kind::stoppedWaiting, {demo, card("one", LoopKind::followUp)},
                                          QStringLiteral("All")));
    // The entry has the title of the card itself, not the "All" given for the group, and the event
    // has an age as for a single card.
    EXPECT_EQ(listState(*model).activity().back().title, QStringLiteral("Lunch?"));
    EXPECT_FALSE(listState(*model).activity().back().count);
    EXPECT_TRUE(usageTracked(*model).back().properties.contains("age"));

    // A promise of the user's own. Its line in the group's text starts with "For you" instead of
    // the counterpart, though `card` set that to "Ann".
    Loop forMe = card(QStringLiteral("p"), LoopKind::promise);
    forMe.title = QStringLiteral("Book the flights");
    PromiseRef promise;
    promise.forMe = true;
    forMe.promise = promise;
    struct Group {
        std::vector<Loop> cards;
        const char* counterpart;
    };
    // Cards of one kind are counted by the name of that kind; as soon as kinds differ they become
    // "things".
    const Group groups[] = {
        {{card("a", LoopKind::followUp), card("b", LoopKind::followUp), card("c", LoopKind::followUp)},
         "3 follow-ups"},
        {{card("a", LoopKind::followUp), card("b", LoopKind::followUp), forMe}, "3 things"},
    };
    for (const Group& g : groups) {
        usageTracked(*model).clear();
        // The 4 is the reason and is reported as "sweep", as for a single card.
        ASSERT_TRUE(data::recordGroupActivity(*model, Kind::dismissed, g.cards, QStringLiteral("Everything"),
                                              std::nullopt, 4));
        const Activity& entry = listState(*model).activity().back();
        EXPECT_EQ(entry.counterpart, QString::fromLatin1(g.counterpart));
        EXPECT_EQ(entry.count, 3);
        // A group stands for several cards, so the entry keeps no copy of one.
        EXPECT_FALSE(entry.card);
        ASSERT_EQ(usageTracked(*model).size(), 1u);
        const UsageProperties& p = usageTracked(*model)[0].properties;
        EXPECT_EQ(p.at("count"), UsageValue(qint64(3)));
        EXPECT_EQ(p.at("kind"), UsageValue(QString("followUp"))) << "the first card's";
        EXPECT_EQ(p.at("reason"), UsageValue(QString("sweep")));
        // Three cards have no common age, so none is reported.
        EXPECT_FALSE(p.contains("age"));
    }
    // Checked after the loop, so this is the mixed group: one line a card, in the order they were
    // given.
    EXPECT_EQ(listState(*model).activity().back().text,
              QStringLiteral("Ann: Lunch?\nAnn: Lunch?\nFor you: Book the flights"));
}

TEST_F(HistoryRecording, ARepliedEntryNamesTheAliasItWentFrom) {
    GoogleAccount account = test::googleAccount(QStringLiteral("me@firm.example"));
    // Written in lower case while the first row writes "Sales", which shows that aliases are
    // matched without regard to case.
    account.aliases = {QStringLiteral("sales@firm.example")};
    sourcesState(*model).setGoogleAccounts({account});
    struct Row {
        Kind kind;
        const char* writeAs;
        const char* place;
    };
    // The alias is named only for a reply and only if it belongs to the account; the entry then
    // keeps the spelling of the card. An unknown address, or another action such as marking done,
    // gives the account's own address.
    for (const Row& row : {Row{Kind::replied, "Sales@firm.example", "Sales@firm.example"},
                           Row{Kind::replied, "other@firm.example", "me@firm.example"},
                           Row{Kind::markedDone, "sales@firm.example", "me@firm.example"}}) {
        Loop l = card(QStringLiteral("m"));
        // The reference starts without an account, so the one found in the entry afterwards was
        // put there while recording.
        l.gmail = GmailRef{};
        l.gmail->writeAs = QString::fromLatin1(row.writeAs);
        data::recordActivity(*model, row.kind, l);
        const Activity& entry = listState(*model).activity().back();
        EXPECT_EQ(entry.place, QString::fromLatin1(row.place)) << row.writeAs;
        ASSERT_TRUE(entry.gmail);
        EXPECT_EQ(entry.gmail->account, QStringLiteral("me@firm.example")) << "filled in";
    }
}

TEST_F(HistoryRecording, TheLogKeepsEveryEntryOfNinetyDays) {
    const Timestamp now = coreState(*model).exactNow;
    std::vector<Activity> old(2);
    old[0].id = QStringLiteral("ninety days");
    // Exactly ninety days, 90 times 86400 seconds. This is already too old, while one second less
    // is kept.
    old[0].at = now - 7776000;
    old[1].id = QStringLiteral("a second younger");
    old[1].at = now - 7775999;
    listState(*model).setActivity(old);
    // Recording is what trims the log: two old entries and a new one leave two.
    data::recordActivity(*model, Kind::markedDone, card(QStringLiteral("x")));
    ASSERT_EQ(listState(*model).activity().size(), 2u);
    EXPECT_EQ(listState(*model).activity()[0].id, QStringLiteral("a second younger"));

    std::vector<Activity> many(5000);
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].id = QString::number(i);
        // The entries lie a tenth of a second apart, the last one about 500 seconds ago. All are
        // older than the one recorded next, which therefore belongs at the end.
        many[i].at = now - 1000 + double(i) * 0.1;
    }
    listState(*model).setActivity(many);
    const std::optional<QString> id = data::recordActivity(*model, Kind::markedDone, card(QStringLiteral("y")));
    ASSERT_EQ(listState(*model).activity().size(), 5001u) << "no count limit within the ninety days";
    EXPECT_EQ(listState(*model).activity().front().id, QStringLiteral("0"));
    // The id handed back is that of the entry just added, so a caller can find it again.
    EXPECT_EQ(listState(*model).activity().back().id, id);

    // A long message is cut in the kept copy; the preview is kept as it is.
    Loop longOne = card(QStringLiteral("z"));
    longOne.message = QString(9000, u'm');
    longOne.preview = QString(9000, u'p');
    data::recordActivity(*model, Kind::markedDone, longOne);
    const Activity& kept = listState(*model).activity().back();
    ASSERT_TRUE(kept.card);
    // 2000 characters are kept and the ellipsis comes on top of them, which makes 2001.
    EXPECT_EQ(*kept.card->message, QString(2000, u'm') + QStringLiteral("…"));
    EXPECT_EQ(*kept.card->preview, QString(9000, u'p'));
}

TEST_F(HistoryRecording, RemovingIdsSavesEvenWhenNoneMatched) {
    data::forgetActivity(*model, {});
    // Writes may still be under way when the call returns. Without waiting, the file could be
    // missing merely because its write had not finished, and the check would prove nothing.
    ActivityFile::waitForWrites();
    EXPECT_FALSE(QFile::exists(file())) << "an empty list does nothing";
    // No entry has this id and the log is empty, yet the file is written: it is the list of ids
    // being empty that prevents a save, not the lack of a match.
    data::forgetActivity(*model, {QStringLiteral("nobody")});
    ActivityFile::waitForWrites();
    EXPECT_TRUE(QFile::exists(file()));
}

TEST_F(HistoryRecording, UndoingABringBack) {
    const Timestamp now = coreState(*model).exactNow;
    Loop closed = card(QStringLiteral("a"));
    closed.status = Loop::Status::done;
    closed.closedAt = now - 5000;
    // The same card as it looks after being brought back: same id, open again and without a
    // closing time.
    Loop open = closed;
    open.status = Loop::Status::open;
    open.closedAt.reset();
    // What closing the card had taught. It is already listed before the undo and is handed over
    // twice as well.
    Interaction taught;
    taught.loopID = QStringLiteral("a");
    taught.person = QStringLiteral("ann@example.com");
    taught.closedAt = now - 5000;
    taught.receivedAt = now - 6000;

    // The closed copy takes the place of the card, closed now.
    coreState(*model).setLoops({card("b"), open});
    listState(*model).setInteractions({taught});
    // The undo gets three records equal to each other, one listed and two passed in, and must end
    // with one.
    data::undoBringBack(*model, BroughtBack{QStringLiteral("a"), closed, {taught, taught}});
    ASSERT_EQ(coreState(*model).loops().size(), 2u);
    // The card is still second, after "b": it is replaced where it stands rather than removed and
    // added again.
    EXPECT_EQ(coreState(*model).loops()[1].status, Loop::Status::done);
    // The closing time is the moment of the undo, not the one 5000 seconds ago that the closed
    // copy carries.
    EXPECT_EQ(coreState(*model).loops()[1].closedAt, now);
    EXPECT_EQ(listState(*model).interactions().size(), 1u) << "taught once";

    // A card that was appended leaves, every copy of it.
    coreState(*model).setLoops({open, card("b"), open});
    // No closed copy means there was no earlier card to return to. Both cards with the id "a" go,
    // also the one standing before "b".
    data::undoBringBack(*model, BroughtBack{QStringLiteral("a"), std::nullopt, {}});
    ASSERT_EQ(coreState(*model).loops().size(), 1u);
    EXPECT_EQ(coreState(*model).loops()[0].id, QStringLiteral("b"));

    // A closed copy of a card no longer listed changes nothing.
    data::undoBringBack(*model, BroughtBack{QStringLiteral("a"), closed, {}});
    // The closed copy is not added to the list when its id is not found there.
    ASSERT_EQ(coreState(*model).loops().size(), 1u);
    EXPECT_EQ(coreState(*model).loops()[0].id, QStringLiteral("b"));
}

TEST_F(HistoryRecording, ForgettingAMailAccountKeepsEntriesWithoutTheirCopies) {
    // Each entry has a card copy, so a missing one later shows that forgetting took it. The
    // account may be nullopt for an entry that names none.
    const auto entry = [&](const char* id, std::optional<QString> account) {
        Activity a;
        a.id = QString::fromLatin1(id);
        a.at = coreState(*model).exactNow;
        a.source = LoopSource::gmail;
        a.gmail = GmailRef{};
        a.gmail->account = std::move(account);
        a.card = card(QStringLiteral("c"));
        return a;
    };
    // The address here and the one passed for forgetting differ in their capitals, so accounts
    // have to be compared without regard to case.
    const std::vector<Activity> log{entry("mine", QStringLiteral("Me@Firm.example")),
                                    entry("other", QStringLiteral("two@firm.example")),
                                    entry("none", std::nullopt)};
    // Lists the entries that still have their copy. The number of entries is checked apart from
    // this, since it must not change.
    const auto withCard = [&] {
        TextList ids;
        for (const Activity& a : listState(*model).activity())
            if (a.card)
                ids.push_back(a.id);
        return ids;
    };
    // Another account is listed first: the copies of entries naming none
    // are its own and stay.
    sourcesState(*model).setGoogleAccounts({test::googleAccount(QStringLiteral("two@firm.example"))});
    listState(*model).setActivity(log);
    data::forgetAccountHistory(*model, QStringLiteral("me@firm.EXAMPLE"), false);
    EXPECT_EQ(listState(*model).activity().size(), 3u);
    EXPECT_EQ(withCard(), (TextList{"other", "none"}));
    // What is read back from the file equals the log in memory, so the copy is gone on disk too.
    EXPECT_EQ(ActivityFile::load(file()), listState(*model).activity());

    // With no account listed, the one going takes the copies naming none too.
    sourcesState(*model).setGoogleAccounts({});
    // "other" loses its copy because it names this account, "none" because no account is left that
    // it could belong to. "mine" had lost its copy in the step before.
    data::forgetAccountHistory(*model, QStringLiteral("two@firm.example"), false);
    EXPECT_EQ(listState(*model).activity().size(), 3u);
    EXPECT_TRUE(withCard().empty());
}

} // namespace
} // namespace brx
