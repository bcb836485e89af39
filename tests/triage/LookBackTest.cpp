// The look-back over the last week: its guards, the summary of what it
// added, and that a read that failed never passes for "nothing you missed".

#include "triage/LookBack.h"
#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "tests/support/Async.h"
#include "tests/support/FakeMailbox.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "ui/Notifier.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx::look_back {
namespace {

using Reply = test::FakeHttpServer::Reply;

const QString kMe = QStringLiteral("me@firm.example");
// The model's clock is set to this fixed moment and the dates of the mails are counted back from
// it, so the results do not depend on the day the tests run.
constexpr qint64 kNowUnix = 1778307200;
const QString kNothing = QStringLiteral("Nothing you missed in the last week.");

// One connected account on a fake mailbox whose inbox holds `inbox` for the
// look-back's search, sorting on the fake decisions server, notices recorded.
struct LookBackWorld : test::ServedModelWithSecrets {
    // Uses the server of the base class, which is built before the members.
    test::FakeMailbox mailbox{server, kMe};
    std::shared_ptr<GoogleAuth> auth;
    std::vector<Notifier::Notification> posted;
    std::vector<test::FakeMail> inbox;
    // Read at each listing request, so a test can make the listing fail after the world is built.
    int listingStatus = 200;

    LookBackWorld() {
        agree(true);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(*model).setSecrets({{QString(Keychain::openaiApiKey), QStringLiteral("sk-own")}});
        test::serveDecisions(server, QStringLiteral("/openai/v1/decisions"));
        coreState(*model).exactNow = Timestamp::fromUnixSeconds(double(kNowUnix));
        GoogleAccount account = test::googleAccount(*model, kMe, true);
        // Has to follow the setting of exactNow above, or it would hold a different time from the
        // model's clock.
        account.aliasesReadAt = coreState(*model).exactNow;
        auth = account.auth;
        sourcesState(*model).setGoogleAccounts({account});
        listState(*model).notifier->deliver = [this](const Notifier::Notification& n) {
            posted.push_back(n);
        };
        // The listing gives ids only; the messages themselves come from the mailbox. Just the
        // exact look-back search gets the inbox, and any other query an empty list, so a change to
        // the search text shows up as mail not found.
        server.on("GET", QStringLiteral("/gmail/v1/users/me/messages"), [this](const test::FakeHttpServer::Request& r) {
            if (listingStatus != 200)
                return Reply::json(listingStatus, R"({"error":{"code":401,"status":"UNAUTHENTICATED"}})");
            QJsonArray refs;
            if (r.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded) ==
                QStringLiteral("in:inbox newer_than:7d -from:me"))
                for (const test::FakeMail& m : inbox)
                    refs.append(QJsonObject{{"id", m.id}, {"threadId", m.threadId}});
            return Reply::json(200, QJsonDocument(QJsonObject{{"messages", refs}}).toJson(QJsonDocument::Compact));
        });
    }
    // Adds the mail in both places it is needed: `inbox` for the listing and the mailbox for its
    // content. The thread id is "t-" plus the id, so m1 becomes the card gmail:t-m1. It is dated
    // two days back, within the seven days looked at.
    void mail(const QString& id, const QString& body) {
        test::FakeMail m{id, QStringLiteral("t-") + id, QStringLiteral("Ana Lima <ana@acme.example>"), kMe,
                         QStringLiteral("Report"), body, kNowUnix - 2 * 86400, {QStringLiteral("INBOX")}, {},
                         QStringLiteral("text/plain")};
        inbox.push_back(m);
        mailbox.add(m);
    }
    void lookBack() { test::finish(google::lookBack(*model, 7)); }
    // Empty when there is no toast, which lets a test expect silence by comparing with an empty
    // string.
    QString toast() const { return coreState(*model).toast() ? coreState(*model).toast()->text : QString(); }
};

TEST(LookBack, SummarySentences) {
    struct Case {
        qint64 replies, followUps;
        // False turns the sentence into one about unread mail, even when both counts are 0, so an
        // incomplete read is never summed up as nothing missed. A count of 0 is left out of the
        // sentence.
        bool readAll;
        const char* text;
    } const cases[] = {
        {0, 0, true, "Nothing you missed in the last week."},
        {2, 0, true, "Found 2 to reply to from the last week."},
        {0, 1, true, "Found 1 to follow up on from the last week."},
        {3, 1, true, "Found 3 to reply to and 1 to follow up on from the last week."},
        {0, 0, false, "Couldn't read all of your mail from the last week."},
        {1, 0, false, "Couldn't read all of your mail. Found 1 to reply to from what it read."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(google::lookBackSummary(c.replies, c.followUps, c.readAll), QString::fromUtf8(c.text));
}

TEST(LookBack, GuardsChangeNothing) {
    struct Case {
        const char* name;
        std::function<void(AppModel&)> set;
        // Empty for the guards that stop without a word; only a read already under way tells the
        // user to try again.
        QString toast;
    } const cases[] = {
        {"a read with progress",
         [](AppModel& m) {
             listState(m).setReadingProgress(ReadingProgress{ReadingProgress::Kind::catchUp, 1, 30, false});
         },
         {}},
        {"demo mode",
         [](AppModel& m) { coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; }); },
         {}},
        {"no account", [](AppModel& m) { sourcesState(m).setGoogleAccounts({}); }, {}},
        {"a read under way", [](AppModel& m) { sourcesState(m).setSyncing(true); },
         QStringLiteral("Brenvix is reading your mail right now. Try again in a moment.")},
    };
    for (const Case& c : cases) {
        LookBackWorld w;
        c.set(*w.model);
        // Taken after the row's change, because one row sets it to true. The guard must leave that
        // flag to the read that owns it, not clear it on the way out.
        const bool syncing = sourcesState(*w.model).syncing();
        w.lookBack();
        EXPECT_EQ(w.toast(), c.toast) << c.name;
        EXPECT_TRUE(w.posted.empty()) << c.name;
        EXPECT_TRUE(w.server.requests().empty()) << c.name;
        EXPECT_EQ(sourcesState(*w.model).syncing(), syncing) << c.name;
    }
}

TEST(LookBack, CountsNewGmailCardsAndFocusesTheTopOne) {
    LookBackWorld w;
    // A card from before the look-back. It must not be counted, and the focus must go to the new
    // card, not to this one.
    Loop before = test::rankedReply(QStringLiteral("gmail:old"), 9);
    addLoop(*w.model, before);
    w.mail(QStringLiteral("m1"), QStringLiteral("Can you send the report by Friday?"));
    // Asks for nothing, so two mails are read but the summary counts 1.
    w.mail(QStringLiteral("m2"), QStringLiteral("The report is attached, for your records."));
    w.lookBack();

    EXPECT_EQ(w.toast(), QStringLiteral("Found 1 to reply to from the last week."));
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].identifier, QStringLiteral("look-back"));
    EXPECT_EQ(w.posted[0].title, QStringLiteral("Looked back over the last week"));
    EXPECT_EQ(w.posted[0].body, w.toast());
    EXPECT_EQ(coreState(*w.model).focusedLoopID(), QStringLiteral("gmail:t-m1"));
    EXPECT_FALSE(sourcesState(*w.model).syncing());
    EXPECT_FALSE(listState(*w.model).readingProgress().has_value());

    // Again: nothing new.
    w.posted.clear();
    // The same inbox is listed again, but m1 already has its card, so the count of new ones is 0.
    w.lookBack();
    EXPECT_EQ(w.toast(), kNothing);
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_EQ(w.posted[0].body, kNothing);
}

TEST(LookBack, AReadThatFailedNeverSaysNothingWasMissed) {
    LookBackWorld w;
    w.mail(QStringLiteral("m1"), QStringLiteral("Can you send the report by Friday?"));
    // Google no longer takes the account's token.
    w.listingStatus = 401;
    w.lookBack();
    EXPECT_EQ(w.toast(), QStringLiteral("Couldn't read all of your mail from the last week."));
    ASSERT_EQ(w.posted.size(), 1u);
    EXPECT_NE(w.posted[0].body, kNothing);
    EXPECT_TRUE(currentProblem(*w.model).has_value());
    // A failed read has to clear its flag and its progress too, since either one left set would
    // stop the next look-back at its guards.
    EXPECT_FALSE(sourcesState(*w.model).syncing());
    EXPECT_FALSE(listState(*w.model).readingProgress().has_value());
}

TEST(LookBack, AnAccountWithoutAnAddressItCannotLearnIsReportedAndTheNextOneRead) {
    LookBackWorld w;
    GoogleAccount unnamed = test::googleAccount(*w.model, QString(), true);
    unnamed.email.reset();
    // The account without an address comes first, so the mail of the second is found only if the
    // look-back carries on past the failure.
    sourcesState(*w.model).setGoogleAccounts({unnamed, sourcesState(*w.model).googleAccounts().front()});
    // The profile is where the missing address could be learned; with a 500 it stays unknown.
    w.server.on("GET", QStringLiteral("/gmail/v1/users/me/profile"), Reply::json(500, "{}"));
    w.mail(QStringLiteral("m1"), QStringLiteral("Can you send the report by Friday?"));
    w.lookBack();
    // One account failed and the other gave one card, so the sentence has to say both.
    EXPECT_EQ(w.toast(), QStringLiteral("Couldn't read all of your mail. Found 1 to reply to from what it read."));
    EXPECT_EQ(listState(*w.model).lastErrorSource, (ErrorSource{ErrorSource::Kind::googleSignIn, {}}));
    EXPECT_NE(findLoop(*w.model, QStringLiteral("gmail:t-m1")), nullptr);
}

} // namespace
} // namespace brx::look_back
