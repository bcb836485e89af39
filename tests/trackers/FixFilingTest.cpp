// Filing a fix card as an issue through the model, against a fake GitHub
// and a fake Linear that lose the answer to the issue's request: one
// request, the issue then found by its mark, and asking again files nothing
// new.

#include "trackers/FixFiling.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/StartDecision.h"
#include "foundation/Endpoints.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentWorkID.h"
#include "model/AgentsState.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"

#include "tests/support/Async.h"
#include "tests/support/SealedSecrets.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"
#include "tests/support/UnsureAnswers.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// The card's id is also the source of the mark in the issue's text, through `agentWorkID`, so the
// fakes' answers and the model must use the same one.
const QString kCard = QStringLiteral("fix:export");
// Has to name the repository chosen in `connect()`. GitHub takes a new issue and lists the
// existing ones under this one path, so the method tells them apart.
const QString kIssues = QStringLiteral("/github/repos/acme/app/issues");

using test::SealedSecrets;

// The order of the bases matters: they are built from left to right, and `ServedModel` is handed
// the address of the secrets' store, which must exist by then.
struct Filing : SealedSecrets, test::ServedModel {
    // An optional folder lets a test keep the model's saved state where a second model can find
    // it; see `started()`.
    explicit Filing(QString folder = {}) : test::ServedModel(&store, std::move(folder)) {
        connect();
        coreState(*model).setLoops({test::fixCard(kCard, QStringLiteral("Fix \"Export crash\""))});
        // The same login as the author of the issue that `listing()` returns.
        server.on("GET", QStringLiteral("/github/user"), Reply::json(200, R"({"login":"dana"})"));
    }
    // The tracker and the token, as the settings keep them.
    void connect() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.fixTracker = FixTracker{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("App")};
        });
        sourcesState(*model).setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp_token")}});
    }
    // The last argument is false for an ask made by the user and true for a filing the program
    // starts on its own. Returns once the filing has ended, so the checks after it see the final
    // state.
    void file() { test::finish(trackers::fileFixIssue(model.get(), kCard, false)); }
    // The issues list holds the issue filed with the card's mark, or none.
    void listing(bool holdsIt) {
        // The mark is derived from the card's id, so an issue can be recognised as this card's
        // without the number that got lost with the answer. In the raw string below, `\n` is a
        // JSON escape, so the mark stands on a line of its own once the body is parsed.
        const QString mark = QStringLiteral("Filed from Brenvix · ") + agentWorkID(kCard);
        server.on("GET", kIssues,
                  Reply::json(200, holdsIt ? QStringLiteral(R"([{"number":42,"html_url":"https://github.com/acme/app/issues/42",
                                                                 "user":{"login":"dana"},"body":"x\n%1"}])")
                                                 .arg(mark)
                                                 .toUtf8()
                                           : QByteArray("[]")));
    }
    // Adds one for each request that is both a POST and on the issues path. The looks for a lost
    // issue are GETs on that path and must not count as filings.
    int posts() const {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "POST" && r.path == kIssues;
        return n;
    }
    // Refers into the model's card and reads it without a check, so the card must exist. The tests
    // call it anew after each ask and don't hold on to the reference.
    const PromiseRef& promise() const { return *findLoop(*model, kCard)->promise; }
    // The model as a new start on the same folder and secrets finds it.
    ModelHolder started() {
        // Same surroundings, same server and same secrets, but a separate model, so what it knows
        // of the card can only come from what was saved.
        AppModelEnv env = world.env();
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = &http;
        env.secrets = &store;
        return makeModel(env);
    }
    QString toast() const { return coreState(*model).toast() ? coreState(*model).toast()->text : QString(); }
    // The lost issue now shows in the list: asking again takes it and files
    // nothing new.
    void asksAgainAndTakesTheLostIssue() {
        listing(true);
        file();
        // Expects one POST in all, the one made before this call, so the helper fits only tests
        // that have filed exactly once.
        EXPECT_EQ(posts(), 1);
        // A failed assertion returns from this helper only, and the calling test goes on.
        ASSERT_TRUE(findLoop(*model, kCard)->promise->issue);
        EXPECT_EQ(promise().issue->identifier, QStringLiteral("#42"));
    }
};

TEST(FixFiling, ALostAnswerIsFoundByItsMarkAndAskingAgainFilesNothing) {
    Filing f;
    std::optional<Timestamp> sinceAtPost;
    // The handler runs while the issue's request is under way, so it sees the card as it is at
    // that moment. Closing without a reply leaves the client unsure whether the issue was filed.
    f.server.on("POST", kIssues, [&](const FakeHttpServer::Request&) {
        sinceAtPost = f.promise().filingSince;
        return Reply::close();
    });
    // The list already holds the issue, so the look that follows the lost answer finds it within
    // the same ask.
    f.listing(true);
    f.file();
    EXPECT_EQ(f.posts(), 1);
    EXPECT_TRUE(sinceAtPost) << "the attempt is recorded before its request leaves";
    ASSERT_TRUE(f.promise().issue);
    EXPECT_EQ(f.promise().issue->identifier, QStringLiteral("#42"));
    // With the issue known there is nothing left to look for, so the open attempt is cleared.
    EXPECT_FALSE(f.promise().filingSince);
    EXPECT_EQ(f.toast(), QStringLiteral("Filed as #42 in App"));
    // The card must leave the set of filings under way when its filing ends, because a card in
    // that set is taken as still being filed.
    EXPECT_TRUE(agentsState(*f.model).filingIssues().empty());
    // The card has its issue now, so this ask sends no second POST.
    f.file();
    EXPECT_EQ(f.posts(), 1);
}

TEST(FixFiling, AnUnsureAttemptIsLookedForBeforeTheNextOne) {
    Filing f;
    f.server.on("POST", kIssues, Reply::close());
    // The list is empty, as it can be when GitHub took the issue but doesn't show it yet. Not
    // finding it is therefore no proof that it wasn't filed.
    f.listing(false);
    f.file();
    EXPECT_EQ(f.posts(), 1);
    EXPECT_FALSE(f.promise().issue);
    // The time stays on the card and makes the next ask look before it files. Without it that ask
    // would post a second issue.
    EXPECT_TRUE(f.promise().filingSince);
    EXPECT_EQ(f.toast(), QStringLiteral("GitHub didn't answer in time, so it may have filed it. File issue looks for "
                                        "it there before filing again."));
    // By "Try again" the lost issue shows in the list.
    f.asksAgainAndTakesTheLostIssue();
}

// The look for an earlier unsure attempt itself loses its answer: the
// attempt stays unsure, and the next ask still looks before filing.
TEST(FixFiling, ALostSearchForAnEarlierAttemptKeepsItUnsure) {
    Filing f;
    f.server.on("POST", kIssues, Reply::close());
    f.listing(false);
    f.file();
    ASSERT_TRUE(f.promise().filingSince);
    // From here the list itself can't be read, so the second ask learns nothing about the first
    // attempt.
    f.server.on("GET", kIssues, Reply::close());
    f.file();
    // Still the first POST only: a look without an answer must not be taken for "not there".
    EXPECT_EQ(f.posts(), 1);
    EXPECT_TRUE(f.promise().filingSince);
    // Only the start is compared, because the reason for the failed read follows it.
    EXPECT_TRUE(f.toast().startsWith(u"The issue may already be in App, and GitHub couldn't be read to check: "))
        << f.toast().toStdString();
    f.asksAgainAndTakesTheLostIssue();
}

// The program killed while the issue's request is out: its next start knows
// of the attempt and finds the issue instead of filing it again.
TEST(FixFiling, TheAttemptIsSavedBeforeItsRequestLeaves) {
    // Declared before the model that saves into it, so the folder is removed only after the model
    // is gone.
    QTemporaryDir dir;
    Filing f(dir.path());
    std::optional<Timestamp> savedAtPost;
    f.server.on("POST", kIssues, [&](const FakeHttpServer::Request&) {
        // Opens a second model on the same folder while the request is out. What it finds is what
        // a program killed at this point would find at its next start, so the attempt must already
        // be on disk and not only in memory.
        const ModelHolder killed = f.started();
        if (const Loop* card = findLoop(*killed, kCard)) savedAtPost = card->promise->filingSince;
        return Reply::close();
    });
    f.listing(false);
    f.file();
    EXPECT_TRUE(savedAtPost);
    // Replaces the running model by one read from the folder, so the ask below relies on the saved
    // attempt alone.
    f.model = f.started();
    // The new model gets its tracker and token again, as this test is about the saved card and not
    // about the settings.
    f.connect();
    f.asksAgainAndTakesTheLostIssue();
}

TEST(FixFiling, ARefusalClearsTheAttempt) {
    Filing f;
    f.server.on("POST", kIssues, Reply::json(422, R"({"message":"Validation Failed"})"));
    f.listing(false);
    f.file();
    EXPECT_EQ(f.posts(), 1);
    // A 422 is a clear no: GitHub read the request and filed nothing. No attempt stays open,
    // unlike after a lost answer.
    EXPECT_FALSE(f.promise().filingSince);
    EXPECT_TRUE(f.toast().startsWith(QStringLiteral("Couldn't file it in App: "))) << f.toast().toStdString();
    EXPECT_TRUE(coreState(*f.model).toast()->needsAttention);
}

// The same card filed in a Linear team.
struct LinearFiling : Filing {
    // The base has already chosen GitHub by the time this body runs, so the tracker set here
    // replaces that choice and the rest of the fixture stays the same.
    LinearFiling() {
        coreState(*model).mutatePrefs([](Preferences& p) {
            p.fixTracker = FixTracker{FiledIssue::Tracker::linear, QStringLiteral("team-1"), QStringLiteral("Core")};
        });
        sourcesState(*model).setSecrets({{QString(Keychain::linearApiKey), QStringLiteral("lin-key")}});
    }
    // Linear's answers: the issue's create as `create` does it, and the
    // search for the card's mark holding the issue or not.
    void linear(std::function<Reply()> create, bool searchHoldsIt) {
        // GraphQL sends the create and the search to one path, so the body has to tell them apart.
        // `create` and the flag are captured by value because the handler is called long after
        // this function has returned. A later call replaces the handler, which is how a test
        // changes Linear's answers between two asks.
        server.on("POST", kLinear, [this, create, searchHoldsIt](const FakeHttpServer::Request& r) {
            if (r.body.contains("issueCreate")) {
                // Read while the create is under way, so it shows whether the attempt was recorded
                // before the request left and not only afterwards.
                sinceAtCreate = promise().filingSince;
                return create();
            }
            const QString mark = QStringLiteral("Filed from Brenvix · ") + agentWorkID(kCard);
            // The description ends with a rule and the mark on its own line. Inside the raw string
            // the `\n` stay JSON escapes and become line breaks when the answer is parsed.
            const QString node = QStringLiteral(R"({"id":"i7","identifier":"CORE-7","url":"https://linear.app/a/issue/CORE-7","description":"x\n\n---\n%1"})").arg(mark);
            // Puts the issue into the list of nodes, or nothing, which leaves the list empty but
            // valid.
            return Reply::json(200, QStringLiteral(R"({"data":{"issues":{"nodes":[%1]}}})")
                                        .arg(searchHoldsIt ? node : QString())
                                        .toUtf8());
        });
    }
    int creates() const {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path == kLinear && r.body.contains("issueCreate");
        return n;
    }
    // Recognises the search by its operation name in the body, so renaming that query means
    // changing this text too.
    int searches() const {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.path == kLinear && r.body.contains("query Filed");
        return n;
    }
    static inline const QString kLinear = QStringLiteral("/linear/graphql");
    std::optional<Timestamp> sinceAtCreate;
};

TEST(FixFiling, LinearFilesOnceAndALostAnswerIsFoundByItsMark) {
    // A clear answer, filed or refused, needs no search: 0. An answer that leaves it open is
    // followed by one search: 1. A 200 with `success` false counts as open, because it neither
    // holds the issue nor refuses it in so many words, while a 400 is a refusal whose message goes
    // into the toast.
    const struct {
        const char* name;
        std::function<Reply()> create;
        bool searchHoldsIt;
        int searchesAfterCreate; // the look-up right after a lost answer
        const char* identifier;  // "" when not filed
        const char* toast;
    } cases[] = {
        {"answered", [] { return Reply::json(200, R"({"data":{"issueCreate":{"success":true,"issue":{"id":"i7","identifier":"CORE-7","url":"https://linear.app/a/issue/CORE-7"}}}})"); },
         false, 0, "CORE-7", "Filed as CORE-7 in Core"},
        {"connection lost after the create was read, the issue there", [] { return Reply::close(); }, true, 1,
         "CORE-7", "Filed as CORE-7 in Core"},
        {"connection lost, no issue", [] { return Reply::close(); }, false, 1, "",
         "Linear didn't answer in time, so it may have filed it. File issue looks for it there before filing again."},
        // An answer that doesn't hold the issue says nothing sure of it.
        {"no issue in the answer", [] { return Reply::json(200, R"({"data":{"issueCreate":{"success":false}}})"); },
         false, 1, "",
         "Linear didn't answer in time, so it may have filed it. File issue looks for it there before filing again."},
        {"refused", [] { return Reply::json(400, R"({"errors":[{"message":"Title is too long"}]})"); }, false, 0, "",
         "Couldn't file it in Core: Linear returned 400: Title is too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinearFiling f;
        f.linear(c.create, c.searchHoldsIt);
        f.file();
        EXPECT_EQ(f.creates(), 1);
        EXPECT_TRUE(f.sinceAtCreate) << "the attempt is recorded before its request leaves";
        EXPECT_EQ(f.searches(), c.searchesAfterCreate);
        // With no issue on the card both sides are empty. Qt treats a null and an empty string as
        // equal, so the rows marked "" match.
        EXPECT_EQ(f.promise().issue ? f.promise().issue->identifier : QString(), QString::fromUtf8(c.identifier));
        EXPECT_EQ(f.toast(), QString::fromUtf8(c.toast)) << f.toast().toStdString();
        // The toast asks for attention exactly when the card ended without an issue, be it refused
        // or unsure.
        EXPECT_EQ(coreState(*f.model).toast()->needsAttention, !f.promise().issue);
        // Only an unsure outcome keeps the attempt for the next ask.
        EXPECT_EQ(bool(f.promise().filingSince), c.searchesAfterCreate == 1 && !c.searchHoldsIt);
        EXPECT_TRUE(agentsState(*f.model).filingIssues().empty());
    }
}

TEST(FixFiling, AfterAnUnsureLinearAttemptTheNextAskFindsTheIssueAndCreatesNothing) {
    LinearFiling f;
    // The create is lost and the search finds nothing, so the first ask ends unsure.
    f.linear([] { return Reply::close(); }, false);
    f.file();
    ASSERT_TRUE(f.promise().filingSince);
    // Only the search changes. The create would be lost again, but the count below shows that the
    // second ask never gets that far.
    f.linear([] { return Reply::close(); }, true);
    f.file();
    EXPECT_EQ(f.creates(), 1);
    ASSERT_TRUE(f.promise().issue);
    EXPECT_EQ(f.promise().issue->identifier, QStringLiteral("CORE-7"));
    EXPECT_EQ(f.promise().issue->id, QStringLiteral("i7"));
    EXPECT_FALSE(f.promise().filingSince);
    // The search names the team and the whole mark line.
    const auto& search = f.server.requests().back();
    // The last request of the second ask is its search, as nothing is created after a hit.
    const QJsonObject variables = search.json().value(QStringLiteral("variables")).toObject();
    EXPECT_EQ(variables.value(QStringLiteral("team")).toString(), QStringLiteral("team-1"));
    EXPECT_EQ(variables.value(QStringLiteral("mark")).toString(),
              QStringLiteral("Filed from Brenvix · ") + agentWorkID(kCard));
}

// An attempt that may have filed the issue, then a look for it that fails
// in any way, then a look that finds it: one issue in all, on GitHub and in
// Linear. So too when the filing's own answer says nothing sure of it.
TEST(FixFiling, AFailedLookOrAnUnsureAnswerNeverFilesASecondIssue) {
    // Three asks in a row: the first files and can't tell the outcome, the second gets
    // `secondLook` when it reads the list, and the third finds the issue. `create` and
    // `secondLook` vary from call to call, and the POST count has to stay at one through all of
    // them.
    const auto gitHub = [](const char* name, Reply create, Reply secondLook) {
        SCOPED_TRACE(std::string("GitHub: ") + name);
        Filing f;
        f.server.on("POST", kIssues, create);
        f.listing(false);
        f.file();
        EXPECT_TRUE(f.promise().filingSince);
        // The wording differs between the outcomes, so only the "may" that they share is checked.
        EXPECT_TRUE(f.toast().contains(u"may")) << f.toast().toStdString();
        f.server.on("GET", kIssues, secondLook);
        f.file();
        EXPECT_EQ(f.posts(), 1);
        EXPECT_TRUE(f.promise().filingSince);
        // A list that couldn't be read must not put an issue on the card either.
        EXPECT_FALSE(f.promise().issue);
        f.asksAgainAndTakesTheLostIssue();
    };
    const auto linear = [](const char* name, Reply create, Reply secondLook) {
        SCOPED_TRACE(std::string("Linear: ") + name);
        LinearFiling f;
        const QString mark = QStringLiteral("Filed from Brenvix · ") + agentWorkID(kCard);
        const QByteArray none = R"({"data":{"issues":{"nodes":[]}}})";
        const QByteArray holdsIt =
            QStringLiteral(R"({"data":{"issues":{"nodes":[{"id":"i7","identifier":"CORE-7","url":"https://linear.app/a/issue/CORE-7","description":"x\n%1"}]}}})")
                .arg(mark)
                .toUtf8();
        // The handler refers to this variable, so assigning it between asks changes the next
        // search's answer without a new handler. Each `file()` ends before the next assignment, so
        // a running search doesn't see it change.
        Reply look = Reply::json(200, none);
        f.server.on("POST", LinearFiling::kLinear, [&](const FakeHttpServer::Request& r) {
            return r.body.contains("issueCreate") ? create : look;
        });
        f.file();
        EXPECT_TRUE(f.promise().filingSince);
        EXPECT_TRUE(f.toast().contains(u"may")) << f.toast().toStdString();
        look = secondLook;
        f.file();
        EXPECT_TRUE(f.promise().filingSince);
        look = Reply::json(200, holdsIt);
        f.file();
        // Counted after the third ask, so it covers the first attempt, the failed look and the
        // look that found the issue.
        EXPECT_EQ(f.creates(), 1);
        ASSERT_TRUE(f.promise().issue);
        EXPECT_EQ(f.promise().issue->identifier, QStringLiteral("CORE-7"));
        EXPECT_FALSE(f.promise().filingSince);
    };
    // These two loops fix the filing as a dropped connection and vary how the second look fails.
    for (const test::UnsureAnswer& look : test::failedLooks(R"({"message":"Not Found"})"))
        gitHub(look.name, Reply::close(), look.reply);
    for (const test::UnsureAnswer& look : test::failedLooks(R"({"data":{}})"))
        linear(look.name, Reply::close(), look.reply);
    // Here it is the other way round: the look is dropped each time and the filing's own answer
    // varies. The texts given to the helper report an id or a success but not the issue that the
    // client needs, so they settle nothing.
    const Reply lostLook = Reply::close();
    for (const test::UnsureAnswer& answer : test::unsureWriteAnswers(R"({"id":1})"))
        gitHub(answer.name, answer.reply, lostLook);
    for (const test::UnsureAnswer& answer : test::unsureWriteAnswers(R"({"data":{"issueCreate":{"success":true}}})"))
        linear(answer.name, answer.reply, lostLook);
}

// A look that fails says so, and that nothing was filed on its word.
TEST(FixFiling, ALookThatFailsSaysTheIssueCouldNotBeChecked) {
    Filing f;
    f.server.on("POST", kIssues, Reply::close());
    f.listing(false);
    f.file();
    // The list is reached this time and answers with a server error. The toast gives the client's
    // own words for a 500, not the message in GitHub's answer.
    f.server.on("GET", kIssues, Reply::json(500, R"({"message":"Server Error"})"));
    f.file();
    EXPECT_EQ(f.toast(), QStringLiteral("The issue may already be in App, and GitHub couldn't be read to check: "
                                        "GitHub is having trouble."))
        << f.toast().toStdString();
    EXPECT_TRUE(coreState(*f.model).toast()->needsAttention);
}

TEST(FixFiling, ASecondAskWhileFilingRunsFilesNothingMore) {
    LinearFiling f;
    f.linear([] { return Reply::json(200, R"({"data":{"issueCreate":{"success":true,"issue":{"id":"i7","identifier":"CORE-7","url":"https://linear.app/a/issue/CORE-7"}}}})"); }, false);
    // QCoro starts a task at once and runs it until it first has to wait. When this call returns,
    // the card is already in the set of filings under way, which the next line relies on.
    QCoro::Task<> first = trackers::fileFixIssue(f.model.get(), kCard, false);
    EXPECT_TRUE(agentsState(*f.model).filingIssues().contains(kCard));
    // Asks again while the first filing still waits for Linear's answer. The card in the set is
    // what keeps this ask from creating a second issue.
    f.file();
    // The first task has to be finished before the checks, since it is the one that puts the issue
    // on the card.
    test::finish(std::move(first));
    EXPECT_EQ(f.creates(), 1);
    EXPECT_TRUE(f.promise().issue);
}

// A fix handed to an agent user in Linear is filed delegated to it.
TEST(FixFiling, ALinearHandoffFilesTheIssueDelegatedToItsAgent) {
    LinearFiling f;
    f.linear([] { return Reply::json(200, R"({"data":{"issueCreate":{"success":true,"issue":{"id":"i7","identifier":"CORE-7","url":"https://linear.app/a/issue/CORE-7"}}}})"); }, false);
    // The settings are kept under a key made of the tracker and the team, so they apply only to a
    // filing in "team-1".
    coreState(*f.model).mutatePrefs([](Preferences& p) {
        FixAutoStart s;
        s.isOn = true;
        s.delegate = LinearAgentUser{QStringLiteral("agent-1"), QStringLiteral("Codex")};
        s.repo = QStringLiteral("acme/app");
        p.fixAutoStart[trackers::autoStartKey(FiledIssue::Tracker::linear, QStringLiteral("team-1"))] = s;
        p.priorityPeople = {QStringLiteral("ann@acme.com")};
    });
    // The reporter's address is the one listed among the priority people, and the sender is
    // confirmed. Together with the thread this is the setup under which the card may be started on
    // its own.
    changeLoop(*f.model, kCard, [](Loop& l) {
        l.counterpart = QStringLiteral("Ann");
        l.counterpartEmail = QStringLiteral("ann@acme.com");
        l.senderConfirmed = true;
        l.promise->threadId = QStringLiteral("t1");
    });
    // Asks for the reason first. If the setup above stopped being enough, the test would end here
    // with that reason and not further down with a missing `delegateId`.
    const auto refusal = trackers::autoStartRefusal(*f.model, *findLoop(*f.model, kCard), FiledIssue::Tracker::linear,
                                                    QStringLiteral("team-1"));
    ASSERT_FALSE(refusal) << int(refusal->kind) << refusal->text.toStdString();
    f.file();
    // Stays empty if no create was sent, and the check on `delegateId` then fails.
    QJsonObject input;
    for (const auto& r : f.server.requests())
        if (r.path == LinearFiling::kLinear && r.body.contains("issueCreate"))
            input = r.json().value("variables").toObject().value("input").toObject();
    EXPECT_EQ(input.value("delegateId").toString(), QStringLiteral("agent-1"));
    EXPECT_TRUE(f.promise().issue);
}

TEST(FixFiling, OnItsOwnNothingIsFiledWhileAutomaticStartsAreOff) {
    LinearFiling f;
    f.linear([] { return Reply::close(); }, false);
    // True means that nobody asked for this filing, so the automatic-start settings decide, and
    // this test sets none up.
    test::finish(trackers::fileFixIssue(f.model.get(), kCard, true));
    // Not even a search goes out: the decision is made before Linear is contacted.
    EXPECT_TRUE(f.server.requests().empty());
    EXPECT_EQ(f.toast(), QStringLiteral("Not filed on its own: it can't start on its own now. File it from its card."));
}

TEST(FixFiling, AGitHubPermissionRefusalOffersTheInstallationsPage) {
    Filing f;
    // This 403 has a message of its own kind. It leads to the text about the missing permission
    // and an offer, where the 422 above gives the plain "Couldn't file it".
    f.server.on("POST", kIssues, Reply::json(403, R"({"message":"Resource not accessible by integration"})"));
    f.listing(false);
    f.file();
    EXPECT_EQ(f.toast(), QStringLiteral("BrenvixAI can't file issues in acme/app yet: it needs the Issues: write "
                                        "permission there. Approve it on GitHub (Settings → Applications → "
                                        "BrenvixAI), then try again."));
    ASSERT_TRUE(coreState(*f.model).toast()->offer);
    // Gives null if the offer is of another kind, so it is checked before the title and address
    // are read.
    const ToastOffer::Open* open = coreState(*f.model).toast()->offer->as<ToastOffer::Open>();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->title, QStringLiteral("Approve on GitHub"));
    // Only the end of the address is compared, as its beginning is the fake server's own base
    // address.
    EXPECT_TRUE(open->url.text.endsWith(QStringLiteral("/github-web/settings/installations"))) << open->url.text.toStdString();
}

} // namespace
} // namespace brx
