// How exchanges with a person ended: the tallies and their phrases, the
// trimming and order of the saved list, the file read leniently, and the
// user's replies learned from a Gmail thread.

#include "foundation/Codec.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Interactions.h"
#include "model/ListState.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/SaveJSONFile.h"
#include "model/Toast.h"
#include "model/records/EmailMessage.h"
#include "model/records/Interaction.h"
#include "model/records/InteractionsFile.h"
#include "model/records/PeopleBook.h"
#include "model/records/Relationship.h"
#include "model/records/RelationshipTally.h"
#include "state/JSONFileStore.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/SealedModelHome.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using Outcome = Interaction::Outcome;

// Builds an exchange that closed `took` seconds after a fixed arrival; a negative value closes it
// before it arrived. The tests vary the loopID because its prefix matters: "owed:" marks a
// promise, which is tallied differently from a mail.
Interaction ending(Outcome outcome, double took, QString loopID = QStringLiteral("gmail:1"),
                   LoopKind kind = LoopKind::reply) {
    Interaction i;
    i.loopID = std::move(loopID);
    i.person = QStringLiteral("ann@example.com");
    i.name = QStringLiteral("Ann");
    i.kind = kind;
    i.outcome = outcome;
    i.receivedAt = Timestamp{700000000};
    i.closedAt = i.receivedAt + took;
    return i;
}

// A reply time is the median of its samples, and a phrase needs more samples than a time does: two
// answers from the other person, three from the user. Both sides are checked in each row, so a
// sample credited to the wrong side fails.
TEST(Relationships, TalliesAndPhrasesOverTheEdgeRows) {
    struct Row {
        const char* name;
        std::vector<Interaction> list;
        std::optional<double> theirs;
        std::optional<double> yours;
        std::optional<QString> theirPhrase;
        std::optional<QString> yourPhrase;
    };
    // With an even count the two middle values are averaged: (7200 + 90000) / 2 = 48600 seconds,
    // which is under a day. The upper bounds of the phrases are exclusive, so 3600 already falls
    // into "a few hours" and 604800 gets no phrase.
    const Row rows[] = {
        {"two answers, the median their mean",
         {ending(Outcome::theyAnswered, 7200), ending(Outcome::theyAnswered, 90000)},
         48600, std::nullopt, QStringLiteral("Answers you within a day"), std::nullopt},
        {"one answer has a time but no phrase", {ending(Outcome::theyAnswered, 7200)}, 7200, std::nullopt,
         std::nullopt, std::nullopt},
        {"an hour exactly is a few hours",
         {ending(Outcome::theyAnswered, 3600), ending(Outcome::theyAnswered, 3600)}, 3600, std::nullopt,
         QStringLiteral("Answers you within a few hours"), std::nullopt},
        {"a week exactly has no phrase",
         {ending(Outcome::theyAnswered, 604800), ending(Outcome::theyAnswered, 604800)}, 604800, std::nullopt,
         std::nullopt, std::nullopt},
        {"two answers of the user are too few",
         {ending(Outcome::answered, 600), ending(Outcome::answered, 600)}, std::nullopt, 600, std::nullopt,
         std::nullopt},
        {"three answers of the user, the middle one",
         {ending(Outcome::answered, 100), ending(Outcome::answered, 50000), ending(Outcome::answered, 600)},
         std::nullopt, 600, std::nullopt, QStringLiteral("You usually reply within an hour")},
        {"a follow-up answered gives no sample",
         {ending(Outcome::answered, 600, "f:1", LoopKind::followUp)}, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"a promise kept gives no sample", {ending(Outcome::theyAnswered, 600, "owed:1")}, std::nullopt,
         std::nullopt, std::nullopt, std::nullopt},
        {"closing before arriving is a sample of 0",
         {ending(Outcome::theyAnswered, -500), ending(Outcome::theyAnswered, -20)}, 0, std::nullopt,
         QStringLiteral("Answers you within an hour"), std::nullopt},
    };
    for (const Row& row : rows) {
        const Relationship r = tallyInteractions(row.list);
        EXPECT_EQ(r.theirReplyTime, row.theirs) << row.name;
        EXPECT_EQ(r.yourReplyTime, row.yours) << row.name;
        EXPECT_EQ(r.theirReplyPhrase(), row.theirPhrase) << row.name;
        EXPECT_EQ(r.yourReplyPhrase(), row.yourPhrase) << row.name;
    }
}

// The plain outcome counts take in every exchange, the promise counts just those whose loopID
// starts with "owed:". Hence three given up but two promises dropped.
TEST(Relationships, PromisesCountOnlyOnOwedItems) {
    const Relationship dropped = tallyInteractions(
        {ending(Outcome::gaveUp, 1, "owed:1"), ending(Outcome::gaveUp, 1, "owed:2"), ending(Outcome::gaveUp, 1)});
    EXPECT_EQ(dropped.gaveUp, 3);
    EXPECT_EQ(dropped.promisesDropped, 2);
    EXPECT_EQ(dropped.promisesKeptPhrase(), QStringLiteral("Kept 0 of 2 promises to you"));
    const Relationship kept = tallyInteractions({ending(Outcome::theyAnswered, 60, "owed:1")});
    EXPECT_EQ(kept.theyAnswered, 1);
    EXPECT_EQ(kept.promisesKept, 1);
    // One kept promise is counted but not yet put into words.
    EXPECT_EQ(kept.promisesKeptPhrase(), std::nullopt);
}

TEST(Relationships, ActsOnAndSlowerThanUsual) {
    struct Acts {
        qint64 answered, done, dismissed;
        bool acts;
    };
    // Three answers are not enough even with ten items done, four answers alone are, and a single
    // dismissal beside those four turns the result back to false.
    for (const Acts& a : {Acts{3, 10, 0, false}, Acts{4, 0, 1, false}, Acts{4, 0, 0, true}}) {
        Relationship r;
        r.answered = a.answered;
        r.done = a.done;
        r.dismissed = a.dismissed;
        EXPECT_EQ(usuallyActsOn(r), a.acts) << a.answered << "/" << a.done << "/" << a.dismissed;
    }
    Relationship r;
    r.theyAnswered = 2;
    r.theirReplyTime = 3600;
    // The limit here is twice the usual 3600 seconds and is strict: 7200 is not yet slow, 7200.5
    // is.
    EXPECT_FALSE(slowerThanUsual(r, 7200));
    EXPECT_TRUE(slowerThanUsual(r, 7200.5));
    EXPECT_EQ(theirUsualReplyTime(r), 3600);
    // The stored reply time is still 3600, but a single answer is too little to call it usual, so
    // there is nothing to be slower than.
    r.theyAnswered = 1;
    EXPECT_FALSE(slowerThanUsual(r, 100000));
    EXPECT_EQ(theirUsualReplyTime(r), std::nullopt);
}

// Grouping does not fold case, so callers must pass addresses already in one form or a person
// splits into two rows, as Ann and ann do here. The judged count covers what the user did: ann has
// three exchanges but a count of 2, because her own answer is left out.
TEST(Relationships, TableGroupsByExactKeyAndRowsCarryTheJudgedCount) {
    Interaction other = ending(Outcome::dismissed, 5);
    other.person = QStringLiteral("Ann@example.com");
    const TextMap<Relationship> table = relationshipsFromInteractions(
        {ending(Outcome::answered, 5), ending(Outcome::done, 5), other, ending(Outcome::theyAnswered, 5)});
    ASSERT_EQ(table.size(), 2u);
    const std::vector<JudgedRelationship> rows = judgedRows(table);
    ASSERT_EQ(rows.size(), 2u);
    for (const JudgedRelationship& row : rows)
        EXPECT_EQ(row.judged, row.person == "ann@example.com" ? 2 : 1) << row.person.toStdString();
}

// The age limit is 365 days, 31536000 seconds: an entry exactly that old goes, one a second
// younger stays. The result is ordered latest first whatever the input order.
TEST(Interactions, TrimmingIsStrictAtAYearAndKeepsTheFiveThousandLatest) {
    const Timestamp now{800000000};
    auto closedAt = [](Timestamp t) {
        Interaction i = ending(Outcome::done, 0);
        i.closedAt = t;
        return i;
    };
    const auto kept =
        Interaction::trimmed({closedAt(now - 31536000), closedAt(now - 31535999), closedAt(now - 5)}, now);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].closedAt, now - 5);
    std::vector<Interaction> many;
    // The entries close between 6000 and 1000 seconds ago, well inside the year, so the size limit
    // alone removes one. They are added oldest first, which makes the result show the reordering
    // too.
    for (int n = 0; n < 5001; ++n)
        many.push_back(closedAt(now - 6000 + n));
    const auto cut = Interaction::trimmed(many, now);
    ASSERT_EQ(cut.size(), 5000u);
    EXPECT_EQ(cut.front().closedAt, now - 6000 + 5000);
    EXPECT_EQ(cut.back().closedAt, now - 6000 + 1); // the earliest one went
}

// Adds the path of the saved interactions to the model fixture, so a test can plant a file there
// or read back what the model stored.
class InteractionsModel : public test::SealedModelHome {
protected:
    QString file() const { return InteractionsFile::location(home()); }
};

// Loading drops an element it cannot read and goes on: the unknown outcome and the bare number 7
// are lost, while the good object after them is still read.
TEST_F(InteractionsModel, OneBadElementCostsOnlyItself) {
    QJsonObject good{{"loopID", "gmail:1"}, {"person", "ann@example.com"}, {"name", "Ann"}, {"source", "gmail"},
                     {"kind", "reply"},     {"outcome", "answered"},       {"receivedAt", 1.5}, {"closedAt", 2.5}};
    QJsonObject bad = good;
    bad["outcome"] = "forgotten";
    const QByteArray bytes = QJsonDocument(QJsonArray{good, bad, 7, good}).toJson(QJsonDocument::Compact);
    // Written through the store, not as a bare file, so that load finds the form the store itself
    // produces.
    ASSERT_TRUE(JSONFileStore::write(bytes, file(), QStringLiteral("interactions")));
    const std::vector<Interaction> read = InteractionsFile::load(file());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].closedAt, Timestamp{2.5});
    // The JSON has no account key, and that does not count against the element.
    EXPECT_EQ(read[0].account, std::nullopt);
}

TEST_F(InteractionsModel, TheSavedListIsLatestClosedFirst) {
    std::vector<Interaction> list;
    for (const double at : {100.0, 300.0, 200.0}) {
        Interaction i = ending(Outcome::done, 0);
        // Times are taken relative to the model's own clock. The expectations below read that
        // clock again, so they hold only while it stands still during the test.
        i.closedAt = coreState(*model).exactNow - at;
        list.push_back(i);
    }
    list::storeInteractions(*model, list);
    const std::vector<Interaction> read = InteractionsFile::load(file());
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].closedAt, coreState(*model).exactNow - 100);
    EXPECT_EQ(read[1].closedAt, coreState(*model).exactNow - 200);
    EXPECT_EQ(read[2].closedAt, coreState(*model).exactNow - 300);
    // The list in memory must have the same order and content as the file, or the order would
    // change after a restart.
    EXPECT_EQ(read, listState(*model).interactions());
}

// Every mail lands in thread t1, from which the learned loopID "gmail:t1" is formed.
EmailMessage mail(QString from, Timestamp date, QString id) {
    EmailMessage m;
    m.from = EmailAddress{from.section(u'@', 0, 0), from};
    m.date = date;
    m.id = std::move(id);
    m.threadId = QStringLiteral("t1");
    return m;
}

TEST_F(InteractionsModel, LearnsTheReplyOfTheLatestMailBeforeIt) {
    const Timestamp nine{780000000 - 7200};
    // The user's alias is stored as written, in mixed case; the reply came
    // from it in lowercase.
    const TextSet own{QStringLiteral("Me.Too@Example.com")};
    const std::vector<EmailMessage> thread{mail("Dana@example.com", nine, "m1"),
                                           mail("dana@example.com", nine + 3600, "m2"),
                                           mail("me.too@example.com", nine + 7200, "m3")};
    // Nothing is learned for m1 because m2 comes from the same person before the reply, though its
    // sender is spelled in another case. The user's answer belongs to the latest mail before it.
    list::learnReplyFromThread(*model, thread[0], thread, QStringLiteral("me.too@example.com"), own);
    EXPECT_TRUE(listState(*model).interactions().empty()) << "she wrote again before the reply";

    // For m2 the reply is m3, an hour later, which gives the 3600 seconds checked below.
    list::learnReplyFromThread(*model, thread[1], thread, QStringLiteral("me.too@example.com"), own);
    ASSERT_EQ(listState(*model).interactions().size(), 1u);
    const Interaction& learned = listState(*model).interactions()[0];
    EXPECT_EQ(learned.loopID, "gmail:t1");
    EXPECT_EQ(learned.person, "dana@example.com");
    EXPECT_EQ(learned.outcome, Outcome::answered);
    EXPECT_EQ(learned.receivedAt, nine + 3600);
    EXPECT_EQ(learned.closedAt, nine + 7200);
    // The tallies must follow the list at once, and the file as well, without a separate save by
    // the caller.
    EXPECT_EQ(listState(*model).relationships().at("dana@example.com").yourReplyTime, 3600);
    EXPECT_EQ(InteractionsFile::load(file()).size(), 1u);

    // Going over the same thread again must not add a second entry, which would count one reply
    // twice in the tallies.
    list::learnReplyFromThread(*model, thread[1], thread, QStringLiteral("me.too@example.com"), own);
    EXPECT_EQ(listState(*model).interactions().size(), 1u) << "learned once";

    // The user's own mail, in any case, is never an exchange with someone.
    const EmailMessage mine = mail("ME.TOO@example.com", nine, "m0");
    // No account address is passed with this thread, so the user is recognised through the
    // mixed-case alias alone. Both of the user's mails are older than Lee's, by 120 and 60
    // seconds.
    const std::vector<EmailMessage> earlier{mail("me.too@example.com", nine - 60, "m-1"), mine,
                                            mail("lee@example.com", nine + 60, "m9")};
    list::learnReplyFromThread(*model, mine, earlier, std::nullopt, own);
    // A reply of the user's dated before the mail is not its answer.
    list::learnReplyFromThread(*model, earlier[2], earlier, std::nullopt, own);
    // One check serves both calls above: the count stays at the single exchange learned earlier.
    EXPECT_EQ(listState(*model).interactions().size(), 1u);
}

} // namespace
} // namespace brx
