// Filing a fix card as a GitHub issue through the model, against a fake
// GitHub that loses the answer to the issue's request: one request, the
// issue then found by its mark, and asking again files nothing new.

#include "foundation/Endpoints.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "model/AgentWorkID.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/SourcesState.h"
#include "trackers/FixNotes.h"

#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ServedModel.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

const QString kCard = QStringLiteral("fix:export");
const QString kIssues = QStringLiteral("/github/repos/acme/app/issues");

// The secrets, with the key that seals the state file, made before the
// model and gone after it.
struct SealedSecrets {
    SealedSecrets() {
        store.put(QString(Keychain::localDataKey), QByteArray(32, 'k').toBase64());
        store.install();
        LocalCipher::resetKeyCacheForTesting();
    }
    test::FakeSecretStore store;
};

struct Filing : SealedSecrets, test::ServedModel {
    explicit Filing(QString folder = {}) : test::ServedModel(&store, std::move(folder)) {
        connect();
        model->core().setLoops({test::fixCard(kCard, QStringLiteral("Fix \"Export crash\""))});
        server.on("GET", QStringLiteral("/github/user"), Reply::json(200, R"({"login":"dana"})"));
    }
    // The tracker and the token, as the settings keep them.
    void connect() {
        model->core().mutatePrefs([](Preferences& p) {
            p.fixTracker = FixTracker{FiledIssue::Tracker::github, QStringLiteral("acme/app"), QStringLiteral("App")};
        });
        model->sources().setSecrets({{QString(Keychain::githubToken), QStringLiteral("ghp_token")}});
    }
    void file() { test::finish(trackers::fileFixIssue(model.get(), kCard, false)); }
    // The issues list holds the issue filed with the card's mark, or none.
    void listing(bool holdsIt) {
        const QString mark = QStringLiteral("Filed from Brenvix · ") + agentWorkID(kCard);
        server.on("GET", kIssues,
                  Reply::json(200, holdsIt ? QStringLiteral(R"([{"number":42,"html_url":"https://github.com/acme/app/issues/42",
                                                                 "user":{"login":"dana"},"body":"x\n%1"}])")
                                                 .arg(mark)
                                                 .toUtf8()
                                           : QByteArray("[]")));
    }
    int posts() const {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "POST" && r.path == kIssues;
        return n;
    }
    const PromiseRef& promise() const { return *model->findLoop(kCard)->promise; }
    // The model as a new start on the same folder and secrets finds it.
    std::unique_ptr<AppModel> started() {
        AppModel::Env env = world.env();
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = &http;
        env.secrets = &store;
        return std::make_unique<AppModel>(env);
    }
    QString toast() const { return model->core().toast() ? model->core().toast()->text : QString(); }
};

TEST(FixFiling, ALostAnswerIsFoundByItsMarkAndAskingAgainFilesNothing) {
    Filing f;
    std::optional<Timestamp> sinceAtPost;
    f.server.on("POST", kIssues, [&](const FakeHttpServer::Request&) {
        sinceAtPost = f.promise().filingSince;
        return Reply::close();
    });
    f.listing(true);
    f.file();
    EXPECT_EQ(f.posts(), 1);
    EXPECT_TRUE(sinceAtPost) << "the attempt is recorded before its request leaves";
    ASSERT_TRUE(f.promise().issue);
    EXPECT_EQ(f.promise().issue->identifier, QStringLiteral("#42"));
    EXPECT_FALSE(f.promise().filingSince);
    EXPECT_EQ(f.toast(), QStringLiteral("Filed as #42 in App"));
    EXPECT_TRUE(f.model->agents().filingIssues().empty());
    f.file();
    EXPECT_EQ(f.posts(), 1);
}

TEST(FixFiling, AnUnsureAttemptIsLookedForBeforeTheNextOne) {
    Filing f;
    f.server.on("POST", kIssues, Reply::close());
    f.listing(false);
    f.file();
    EXPECT_EQ(f.posts(), 1);
    EXPECT_FALSE(f.promise().issue);
    EXPECT_TRUE(f.promise().filingSince);
    EXPECT_EQ(f.toast(), QStringLiteral("GitHub didn't answer in time, so it may have filed it. File issue looks for "
                                        "it there before filing again."));
    // By "Try again" the lost issue shows in the list: it is taken, not filed.
    f.listing(true);
    f.file();
    EXPECT_EQ(f.posts(), 1);
    ASSERT_TRUE(f.promise().issue);
    EXPECT_EQ(f.promise().issue->identifier, QStringLiteral("#42"));
}

// The program killed while the issue's request is out: its next start knows
// of the attempt and finds the issue instead of filing it again.
TEST(FixFiling, TheAttemptIsSavedBeforeItsRequestLeaves) {
    QTemporaryDir dir;
    Filing f(dir.path());
    std::optional<Timestamp> savedAtPost;
    f.server.on("POST", kIssues, [&](const FakeHttpServer::Request&) {
        const std::unique_ptr<AppModel> killed = f.started();
        if (const Loop* card = killed->findLoop(kCard))
            savedAtPost = card->promise->filingSince;
        return Reply::close();
    });
    f.listing(false);
    f.file();
    EXPECT_TRUE(savedAtPost);
    f.model = f.started();
    f.connect();
    f.listing(true);
    f.file();
    EXPECT_EQ(f.posts(), 1);
    ASSERT_TRUE(f.promise().issue);
    EXPECT_EQ(f.promise().issue->identifier, QStringLiteral("#42"));
}

TEST(FixFiling, ARefusalClearsTheAttempt) {
    Filing f;
    f.server.on("POST", kIssues, Reply::json(422, R"({"message":"Validation Failed"})"));
    f.listing(false);
    f.file();
    EXPECT_EQ(f.posts(), 1);
    EXPECT_FALSE(f.promise().filingSince);
    EXPECT_TRUE(f.toast().startsWith(QStringLiteral("Couldn't file it in App: "))) << f.toast().toStdString();
    EXPECT_TRUE(f.model->core().toast()->needsAttention);
}

} // namespace
} // namespace brx
