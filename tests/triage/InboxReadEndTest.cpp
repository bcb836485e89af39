// Moving between the messages of an inbox read, failed messages, and what the
// read records at its end.

#include "triage/InboxReadEnd.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAccounts.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/EmailMessage.h"
#include "model/records/LeftOut.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

const QString kReadAccount = QStringLiteral("me@firm.example");
constexpr double kReadStart = 819100000;

// Holds one connected account with an inbox read already begun on it. The members are built in the
// order they are declared: the model needs the environment of `world`, and `model` refers into
// `modelOwned`, so that order must stay.
struct ReadModel {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    google::InboxRead read;

    // Lists `listed` messages: with 2, the refs are L0 in thread t0 and L1 in thread t1. With the
    // default 0 the refs stay empty, and a test fills them itself when it needs particular ids.
    explicit ReadModel(qsizetype listed = 0) {
        sourcesState(model).setGoogleAccounts({test::googleAccount(kReadAccount)});
        google::updateGoogleAccount(model, kReadAccount, [](GoogleAccount& a) { a.aliases = {QStringLiteral("me@alias.example")}; });
        read.account = kReadAccount;
        read.readStart = Timestamp{kReadStart};
        for (qsizetype i = 0; i < listed; ++i)
            read.refs.push_back({QStringLiteral("L%1").arg(i), QStringLiteral("t%1").arg(i)});
        // The current message is one of the refs, so it is asked for only when there is one.
        // Marking it as in hand lets the tests see it being let go again.
        if (!read.refs.empty()) sourcesState(model).readingNow.insert(read.currentId());
    }

    std::optional<Timestamp> readThrough() const { return google::googleReadThrough(model, kReadAccount); }
    bool finish() { return test::finish(google::finishInboxRead(model, read)); }
};

const RequestError kServerError{APIError::http(QStringLiteral("Gmail"), 500, QStringLiteral("oops"))};

TEST(InboxReadEnd, ReadThroughAndResult) {
    // `moves` is whether the account's mark reaches the read's start, `result` is what the end of
    // the read returns. They differ only for the look-back, which counts as complete but leaves
    // the mark alone. The last case shows that a cut listing does not hold a read back when
    // nothing was listed.
    struct Case {
        const char* name;
        qsizetype listed;
        bool complete, lookBack, oneFailed;
        bool moves, result;
    } cases[] = {
        {"a complete read", 3, true, false, false, true, true},
        {"a complete look-back", 3, true, true, false, false, true},
        {"one message failed", 3, true, false, true, false, false},
        {"a listing cut at the limit", 3, false, false, false, false, false},
        {"an empty listing", 0, true, false, false, true, true},
        {"an empty listing, even when cut", 0, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        ReadModel w(c.listed);
        w.read.listingComplete = c.complete;
        w.read.scan.isLookBack = c.lookBack;
        // Progress is put up in all cases, so finding none afterwards shows that the end of the
        // read took it down. Only the look-back leaves it up.
        listState(w.model).setReadingProgress(ReadingProgress{ReadingProgress::Kind::lookBack, 1, 3, false});
        if (c.oneFailed) {
            // The failure is noted on the read itself, which is how the end of the read, called
            // later, learns that it was not complete.
            google::messageFailed(w.model, w.read, kServerError);
            EXPECT_EQ(currentProblem(w.model), describe(kServerError)) << c.name;
        }
        EXPECT_EQ(w.finish(), c.result) << c.name;
        // An account without a mark compares unequal to the start, so `moves` being false covers a
        // mark that was never set.
        EXPECT_EQ(w.readThrough() == Timestamp{kReadStart}, c.moves) << c.name;
        EXPECT_EQ(listState(w.model).readingProgress().has_value(), c.lookBack) << c.name;
    }
}

TEST(InboxReadEnd, AliasMailBookkeeping) {
    struct Case {
        const char* name;
        bool oneFailed;
        TextSet reread;
        bool rechecked;
    } cases[] = {
        {"every alias message read", false, {}, true},
        {"one alias message failed", true, {QStringLiteral("a2")}, false},
    };
    for (const Case& c : cases) {
        ReadModel w;
        // Both messages share a thread, so the expected sets can only come out right if alias mail
        // is tracked by message id and not by thread.
        w.read.refs = {{QStringLiteral("a1"), QStringLiteral("t")}, {QStringLiteral("a2"), QStringLiteral("t")}};
        w.read.aliasReread = true;
        w.read.aliasMail = {QStringLiteral("a1"), QStringLiteral("a2")};
        // The failure falls on the current message, a1. Only a2 then remains recorded as reread,
        // and the account is not marked as rechecked, so a1 is not taken for done.
        if (c.oneFailed)
            google::messageFailed(w.model, w.read, kServerError);
        EXPECT_EQ(w.finish(), !c.oneFailed) << c.name;
        const auto& reread = sourcesState(w.model).aliasMailReread;
        // No entry for the account and an empty entry both pass as nothing recorded.
        EXPECT_EQ(reread.contains(kReadAccount) ? reread.at(kReadAccount) : TextSet{}, c.reread) << c.name;
        EXPECT_EQ(sourcesState(w.model).aliasesRechecked.contains(kReadAccount), c.rechecked) << c.name;
    }
}

// The read has a message to settle and alias mail to record, but with its account gone it returns
// false and records none of the alias mail. The progress is still cleared, or it would stay on
// show for a read that has ended.
TEST(InboxReadEnd, AnAccountGoneBeforeTheEndChangesNothing) {
    ReadModel w(1);
    w.read.settleList = {EmailMessage{}};
    w.read.aliasReread = true;
    w.read.aliasMail = {QStringLiteral("L0")};
    listState(w.model).setReadingProgress(ReadingProgress{ReadingProgress::Kind::catchUp, 1, 30, false});
    sourcesState(w.model).setGoogleAccounts({});
    EXPECT_FALSE(w.finish());
    EXPECT_TRUE(sourcesState(w.model).aliasMailReread.empty());
    EXPECT_FALSE(listState(w.model).readingProgress());
}

TEST(InboxReadEnd, MovingOnToTheNextMessage) {
    ReadModel w(2);
    listState(w.model).setReadingProgress(ReadingProgress{ReadingProgress::Kind::catchUp, 0, 2, false});
    EXPECT_EQ(google::nextMessage(w.model, w.read), google::NextMessage::read);
    // The whole set is compared, so L0 must have left it as L1 came in.
    EXPECT_EQ(sourcesState(w.model).readingNow, TextSet{QStringLiteral("L1")});
    EXPECT_EQ(listState(w.model).readingProgress()->done, 1);
    EXPECT_EQ(google::nextMessage(w.model, w.read), google::NextMessage::finish);
    EXPECT_TRUE(sourcesState(w.model).readingNow.empty());

    // The same two messages, but the account goes away while L0 is in hand. The answer is stop
    // although L1 is still waiting, and both the message in hand and the progress are cleared.
    ReadModel gone(2);
    listState(gone.model).setReadingProgress(ReadingProgress{ReadingProgress::Kind::catchUp, 0, 2, false});
    sourcesState(gone.model).setGoogleAccounts({});
    EXPECT_EQ(google::nextMessage(gone.model, gone.read), google::NextMessage::stop);
    EXPECT_TRUE(sourcesState(gone.model).readingNow.empty());
    EXPECT_FALSE(listState(gone.model).readingProgress());
}

// Failing to list the alias mail drops only the alias re-read; a long
// catch-up still shows its progress.
TEST(InboxReadEnd, AliasListingFailed) {
    // These are the two sides of the threshold: 19 listed messages show no progress, 20 show 0 of
    // 20.
    for (const qsizetype listed : {19, 20}) {
        ReadModel w(listed);
        w.read.aliasReread = true;
        w.read.aliasMail = {QStringLiteral("a1")};
        google::aliasListingFailed(w.model, w.read, kServerError);
        EXPECT_FALSE(w.read.aliasReread);
        EXPECT_TRUE(w.read.aliasMail.empty());
        EXPECT_EQ(currentProblem(w.model), describe(kServerError));
        const std::optional<ReadingProgress> shown =
            listed < 20 ? std::nullopt
                        : std::optional(ReadingProgress{ReadingProgress::Kind::catchUp, 0, qint64(listed), false});
        EXPECT_EQ(listState(w.model).readingProgress(), shown) << listed;
    }
}

// A message that fails read after read for a fault of its own costs only
// itself: at its third failure it is set aside, kept on the left-out list
// (under its listed id when it could not even be fetched) and the read can
// be complete again; other messages failing or succeeding in between do not
// reset its count. An outage never counts against a message, however many
// reads it lasts: the message stays for the next pass.
TEST(InboxReadEnd, AMessageThatKeepsFailingIsSetAside) {
    // The first two errors count against the message, the other five do not. The status class
    // alone does not decide it: 400 counts, while 401 and 429 do not.
    const struct {
        const char* name;
        RequestError error;
        bool setAside;
    } cases[] = {
        {"Gmail refuses the message", APIError::http(QStringLiteral("Google"), 400, QStringLiteral("{}")), true},
        {"the answer cannot be read", APIError::of(APIError::Kind::badResponse, QStringLiteral("Gmail's answer")), true},
        {"Gmail is down", kServerError, false},
        {"the relay is down", HttpError{HttpError::Kind::cannotConnect, QStringLiteral("no route")}, false},
        {"the relay times out", HttpError{HttpError::Kind::timedOut, QStringLiteral("slow")}, false},
        {"Gmail asks to slow down", APIError::http(QStringLiteral("Google"), 429, QStringLiteral("{}")), false},
        {"the sign-in lapsed", APIError::http(QStringLiteral("Google"), 401, QStringLiteral("{}")), false},
    };
    for (const auto& c : cases) {
        ReadModel w;
        // Each call is a new read of a single message, so a count that lasts from call to call has
        // to live in the model. It returns whether the read was left with a failure, which is
        // false once the message is set aside.
        const auto failIn = [&](const char* id) {
            google::InboxRead read;
            read.account = kReadAccount;
            read.refs = {{QString::fromUtf8(id), QStringLiteral("t-") + QString::fromUtf8(id)}};
            google::messageFailed(w.model, read, c.error);
            return read.someFailed;
        };
        EXPECT_TRUE(failIn("poison")) << c.name;
        EXPECT_TRUE(failIn("other")) << c.name;
        // The third failure below still sets the message aside, so its count does not depend on
        // what is cleared here.
        syncState(w.model).triageMisses.clear();
        EXPECT_TRUE(failIn("poison")) << c.name;
        EXPECT_FALSE(sourcesState(w.model).processedIDs.contains(QStringLiteral("poison"))) << c.name;
        // This is the third failure of "poison", while "other" has failed once and so must stay
        // unprocessed.
        EXPECT_EQ(failIn("poison"), !c.setAside) << c.name;
        EXPECT_EQ(sourcesState(w.model).processedIDs.contains(QStringLiteral("poison")), c.setAside)
            << c.name;
        EXPECT_FALSE(sourcesState(w.model).processedIDs.contains(QStringLiteral("other"))) << c.name;
        const std::vector<LeftOut>& leftOut = sourcesState(w.model).leftOut();
        // The checks further down read the first entry, so a wrong size has to end the test here.
        ASSERT_EQ(leftOut.size(), c.setAside ? 1u : 0u) << c.name;
        if (!c.setAside) {
            EXPECT_EQ(currentProblem(w.model), describe(c.error)) << c.name;
            continue;
        }
        // The message was never fetched, so its id and thread come from the listing and its
        // account from the read.
        EXPECT_EQ(leftOut[0].id, QStringLiteral("poison"));
        EXPECT_EQ(leftOut[0].threadId, QStringLiteral("t-poison"));
        EXPECT_EQ(leftOut[0].account, kReadAccount);
        EXPECT_EQ(leftOut[0].reason, LeftOut::Reason::automated);
        EXPECT_EQ(leftOut[0].at, coreState(w.model).exactNow);
        // A missing problem becomes an empty text, which fails the checks on its start and end.
        const QString problem = currentProblem(w.model).value_or(QString());
        EXPECT_TRUE(problem.startsWith(u"Brenvix set aside a message it couldn't read after 3 tries")) << c.name;
        EXPECT_TRUE(problem.endsWith(u"where you can bring it back.")) << c.name;
        EXPECT_FALSE(problem.contains(u"try again")) << c.name;
        // Its count starts again should it ever come back.
        EXPECT_TRUE(failIn("poison")) << c.name;
    }
}

} // namespace
} // namespace brx
