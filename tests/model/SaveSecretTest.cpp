#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/TaskHandle.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/SyncSteps.h"
#include "shell/SyncCycles.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QCoreApplication>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

// A model on a fake keychain whose GitHub read only counts its starts.
struct SecretsWorld {
    test::FakeSecretStore store;
    test::ModelWorld world;
    ModelHolder model;
    int gitHubReads = 0;

    using Stored = std::map<QString, QByteArray>;
    // With `lockedAtLaunch` the keychain answers no read while the model is
    // built, and every call after.
    explicit SecretsWorld(Stored stored = {}, bool lockedAtLaunch = false) {
        for (const auto& [name, value] : stored)
            store.put(name, value);
        AppModelEnv env = world.env();
        env.secrets = &store;
        // A Slack connection started here asks Slack who the user is:
        // nothing listens there.
        env.endpoints = Endpoints::under(QUrl(QStringLiteral("http://127.0.0.1:9")));
        store.setUnavailable(lockedAtLaunch);
        model = makeModel(env);
        store.setUnavailable(false);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        gitHubSteps(*model) = {
            shell::GitHubStep{QLatin1StringView("counted"),
                              [this](AppModel&, QString) -> QCoro::Task<std::optional<RequestError>> {
                                  ++gitHubReads;
                                  co_return std::nullopt;
                              }}};
    }
    // Lets the follow-ups started by a save run.
    void settle() { QCoreApplication::processEvents(); }
    std::optional<QByteArray> item(const QString& name) const {
        const auto all = store.items();
        const auto it = all.find(name);
        return it == all.end() ? std::nullopt : std::optional<QByteArray>(it->second);
    }
    std::optional<QString> secret(const QString& name) const {
        const auto it = sourcesState(*model).secrets().find(name);
        return it == sourcesState(*model).secrets().end() ? std::nullopt : std::optional<QString>(it->second);
    }
};

// A model on a keyring whose calls wait for the test's answer, as while its
// unlock prompt is open; the changes of the model's own start have landed.
struct HeldKeyringWorld {
    test::HeldSecretStore store;
    test::ModelWorld world;
    ModelHolder model;

    HeldKeyringWorld() {
        AppModelEnv env = world.env();
        env.secrets = &store;
        model = makeModel(env);
        store.takeAllOut();
    }
};

TEST(SaveSecret, TrimsWritesEveryTimeAndFollowsOnlyRealChanges) {
    struct Case {
        const char* what;
        QString name;
        std::optional<QByteArray> before;
        QString value;
        std::optional<QString> after;
        int reads;
    };
    const QString gh = QStringLiteral("github_token");
    const QString client = QStringLiteral("google_client_secret");
    for (const Case& c : {
             Case{"new, padded", gh, std::nullopt, "  gh-1\n", "gh-1", 1},
             Case{"same again", gh, "gh-1", "gh-1", "gh-1", 0},
             Case{"same, padded", gh, "gh-1", "\tgh-1 \n", "gh-1", 0},
             Case{"replaced", gh, "gh-1", "gh-2", "gh-2", 1},
             Case{"blank with none", gh, std::nullopt, " \n ", std::nullopt, 0},
             Case{"no follow-up, set", client, std::nullopt, " s \n", "s", 0},
             Case{"no follow-up, removed", client, "s", "", std::nullopt, 0},
         }) {
        SCOPED_TRACE(c.what);
        SecretsWorld w(c.before ? std::map<QString, QByteArray>{{c.name, *c.before}}
                                : std::map<QString, QByteArray>{});
        const int writesBefore = w.store.writeCount();
        saveSecret(*w.model, c.value, c.name);
        w.settle();
        EXPECT_EQ(w.secret(c.name), c.after);
        EXPECT_EQ(w.item(c.name), c.after ? std::optional<QByteArray>(c.after->toUtf8()) : std::nullopt);
        if (c.after) {
            EXPECT_EQ(w.store.writeCount(), writesBefore + 1); // rewritten even when unchanged
        }
        EXPECT_EQ(w.gitHubReads, c.reads);
    }
}

TEST(SaveSecret, RemovingTrackerKeysReadsTheSourceAgain) {
    // Without its token a source's cards go on the read that follows.
    struct Case {
        QString name;
        Loop::Source source;
    };
    for (const Case& c : {Case{"github_token", Loop::Source::github}, Case{"linear_api_key", Loop::Source::linear}}) {
        SCOPED_TRACE(c.name.toStdString());
        SecretsWorld w(SecretsWorld::Stored{{c.name, "key"}});
        Loop card = test::requiredOnlyLoop();
        card.id = QStringLiteral("c1");
        card.source = c.source;
        coreState(*w.model).setLoops({card});

        saveSecret(*w.model, QStringLiteral(" key "), c.name); // unchanged: no read
        w.settle();
        EXPECT_EQ(coreState(*w.model).loops().size(), 1u);

        saveSecret(*w.model, QString(), c.name);
        EXPECT_EQ(coreState(*w.model).loops().size(), 1u) << "the read runs after the call returns";
        w.settle();
        EXPECT_TRUE(coreState(*w.model).loops().empty());
    }
}

TEST(SaveSecret, RemovingTheSlackUserTokenRestartsForgetsAndNotesEachWorkspace) {
    SecretsWorld w(SecretsWorld::Stored{{"slack_user_token", "xoxp-1"}});
    AppModel& m = *w.model;
    sourcesState(m).setSlackStatus(QStringLiteral("Connected"));
    sourcesState(m).slackQuestions[QStringLiteral("q")] = SlackQuestion{};
    coreState(m).mutatePrefs([](Preferences& p) { p.slackWorkspace = QStringLiteral("acme"); });
    syncState(m).connectionSync.kept = {
        {"slack|T1", "Acme"}, {"slack|t2", "Beta"}, {"google|a@x.com", "a@x.com"}};
    syncState(m).connectionSync.versions = {{"slack|T1", 3}, {"slack|t2", 1}};

    saveSecret(m, QString(), QStringLiteral("slack_user_token"));

    EXPECT_EQ(sourcesState(m).slackStatus(), QStringLiteral("Not set up")); // restarted without a token
    EXPECT_TRUE(sourcesState(m).slackQuestions.empty());
    EXPECT_FALSE(coreState(m).prefs().slackWorkspace);
    EXPECT_EQ(syncState(m).connectionSync.kept, (ConnectionsKept{{"google|a@x.com", "a@x.com"}}));
    // Team ids keep their case.
    EXPECT_EQ(syncState(m).connectionSync.removals, (TextList{"slack|T1", "slack|t2"}));
}

TEST(SaveSecret, ANewSlackUserTokenRestartsAndForgetsNothing) {
    SecretsWorld w(SecretsWorld::Stored{{"slack_user_token", "xoxp-1"}});
    AppModel& m = *w.model;
    sourcesState(m).setSlackStatus(QStringLiteral("Connected"));
    sourcesState(m).slackQuestions[QStringLiteral("q")] = SlackQuestion{};
    syncState(m).connectionSync.kept = {{"slack|T1", "Acme"}};

    saveSecret(m, QStringLiteral("xoxp-2"), QStringLiteral("slack_user_token"));

    EXPECT_EQ(sourcesState(m).slackStatus(),
              QStringLiteral("Not set up")); // no app token: restarted to "not set up"
    EXPECT_EQ(sourcesState(m).slackQuestions.size(), 1u);
    EXPECT_EQ(syncState(m).connectionSync.kept.size(), 1u);
    EXPECT_TRUE(syncState(m).connectionSync.removals.empty());
}

TEST(SaveSecret, CursorKeyTellsTheConnectionSync) {
    SecretsWorld w;
    AppModel& m = *w.model;
    const Timestamp synced{1000.0};
    syncState(m).connectionsSyncedAt = synced;
    saveSecret(m, QStringLiteral("cur-1"), QStringLiteral("cursor_api_key"));
    EXPECT_FALSE(syncState(m).connectionsSyncedAt); // the next pass runs in full

    syncState(m).connectionsSyncedAt = synced;
    syncState(m).connectionSync.kept = {{"cursor|cursor", "Cursor"}};
    saveSecret(m, QString(), QStringLiteral("cursor_api_key"));
    EXPECT_TRUE(syncState(m).connectionSync.kept.empty());
    EXPECT_EQ(syncState(m).connectionsSyncedAt, synced); // never synced: nothing to tell the other computers
}

// A keychain that was locked at launch leaves the stored secrets unknown, not
// removed; what the user sets or removes afterwards counts all the same.
TEST(SaveSecret, TheUsersChangesCountAfterAKeychainLockedAtLaunch) {
    SecretsWorld w(SecretsWorld::Stored{{"slack_user_token", "xoxp-1"},
                                        {"slack_app_token", "xapp-1"},
                                        {"github_token", "gh"},
                                        {"linear_api_key", "lin"}},
                   true);
    AppModel& m = *w.model;
    std::vector<Loop> cards;
    for (const auto& [id, source] : {std::pair{"gh", Loop::Source::github}, std::pair{"lin", Loop::Source::linear},
                                     std::pair{"mail", Loop::Source::gmail}}) {
        Loop card = test::requiredOnlyLoop();
        card.id = QString::fromLatin1(id);
        card.source = source;
        cards.push_back(card);
    }
    coreState(m).setLoops(cards);

    // The user connects Slack again, then takes the user token away.
    saveSecret(m, QStringLiteral("xoxp-2"), QStringLiteral("slack_user_token"));
    saveSecret(m, QStringLiteral("xapp-2"), QStringLiteral("slack_app_token"));
    ASSERT_EQ(sourcesState(m).slackStatus(), QStringLiteral("Connecting\u2026"));
    const TaskHandle running = *sourcesState(m).slackTask;
    saveSecret(m, QString(), QStringLiteral("slack_user_token"));
    EXPECT_EQ(sourcesState(m).slackStatus(), QStringLiteral("Not set up"));
    EXPECT_TRUE(running.isCancelled());

    // Removing the tracker keys, never read in this run, takes their cards.
    saveSecret(m, QString(), QStringLiteral("github_token"));
    saveSecret(m, QString(), QStringLiteral("linear_api_key"));
    w.settle();
    ASSERT_EQ(coreState(m).loops().size(), 1u);
    EXPECT_EQ(coreState(m).loops()[0].id, QStringLiteral("mail"));
    EXPECT_FALSE(w.item(QStringLiteral("github_token")));
    // A secret the user did not touch stays unknown.
    EXPECT_EQ(unavailableSecrets(m).count(QStringLiteral("openai_api_key")), 1u);
}

TEST(SaveSecret, SecretsTheKeychainGivesLaterAreTakenAndFollowed) {
    const QString gh = QStringLiteral("github_token"), linear = QStringLiteral("linear_api_key"),
                  openai = QStringLiteral("openai_api_key"), slackApp = QStringLiteral("slack_app_token");
    SecretsWorld w(SecretsWorld::Stored{{gh, " gh-late "}, {linear, "stored"}}, true);
    AppModel& m = *w.model;
    ASSERT_TRUE(secretUnavailable(m, gh));
    // Asked while the keychain still cannot answer: nothing is settled.
    w.store.setUnavailable(true);
    test::finish(adoptLateSecrets(m));
    EXPECT_TRUE(secretUnavailable(m, gh));
    EXPECT_FALSE(w.secret(gh));

    // It answers; the user set one of them meanwhile.
    w.store.setUnavailable(false);
    saveSecret(m, QStringLiteral("mine"), linear);
    w.settle();
    const int readsBefore = w.gitHubReads;
    test::finish(adoptLateSecrets(m));
    w.settle();
    EXPECT_EQ(w.secret(gh), QStringLiteral("gh-late"));
    EXPECT_FALSE(secretUnavailable(m, gh));
    EXPECT_EQ(w.gitHubReads, readsBefore + 1) << "GitHub is read with the secret found";
    EXPECT_EQ(w.secret(linear), QStringLiteral("mine")) << "the user's own write stands";
    // Known now as not stored: no longer unknown, and nothing to follow.
    EXPECT_FALSE(secretUnavailable(m, openai));
    EXPECT_FALSE(w.secret(openai));
    EXPECT_FALSE(secretUnavailable(m, slackApp));
}

// The keyring's return asks again while a round is held by its prompt: one
// more round follows the one that is dismissed, and the key arrives. An
// action of the user waits for the round under way and asks no second one
// of its own; with nothing owed it goes on at once.
TEST(SaveSecret, AskingAgainWhileARoundRunsFollowsItWithOneMore) {
    HeldKeyringWorld w;
    test::HeldSecretStore& store = w.store;
    ModelHolder& model = w.model;
    const QString key = QStringLiteral("openai_api_key");
    store.items[key] = "sk-late";
    unavailableSecrets(*model).insert(key);
    store.holdReads = true;

    QCoro::Task<> first = adoptLateSecrets(*model);
    ASSERT_EQ(store.out(), 1u);
    QCoro::Task<> unlocked = adoptLateSecrets(*model);
    QCoro::Task<> pressed = readOwedSecrets(*model);
    EXPECT_EQ(store.out(), 1u) << "one read at a time";
    store.answerAndSettle(false); // the prompt is dismissed
    EXPECT_FALSE(first.isReady());
    ASSERT_EQ(store.out(), 1u) << "the round asked again once";
    store.answerAndSettle(true);
    test::finish(std::move(first));
    test::finish(std::move(unlocked));
    test::finish(std::move(pressed));
    EXPECT_EQ(store.out(), 0u);
    EXPECT_EQ(secret(*model, key), QStringLiteral("sk-late"));
    EXPECT_FALSE(keyringOwesAnswers(*model));

    QCoro::Task<> nothingOwed = readOwedSecrets(*model);
    EXPECT_TRUE(nothingOwed.isReady());
    EXPECT_EQ(store.out(), 0u);
}

TEST(SaveSecret, AFailedWriteIsLoggedByNameAndKeptForThisRun) {
    SecretsWorld w;
    w.store.setWritesFail(true);
    test::LogCapture log;
    saveSecret(*w.model, QStringLiteral("sk-very-secret"), QStringLiteral("openai_api_key"));
    EXPECT_EQ(w.secret(QStringLiteral("openai_api_key")), QStringLiteral("sk-very-secret"));
    EXPECT_FALSE(w.item(QStringLiteral("openai_api_key")));
    EXPECT_TRUE(log.all().contains(u"openai_api_key"));
    EXPECT_FALSE(log.all().contains(u"sk-very-secret"));
}

// A keyring held by its unlock prompt: the model holds each new value as the
// call returns and the main thread never waits; the writes of one item land
// in the order they were asked, each answering with the keyring's own answer,
// also once the model is gone.
TEST(SaveSecret, TheKeyringsWritesAreNotWaitedForAndLandInTheOrderAsked) {
    HeldKeyringWorld w;
    test::HeldSecretStore& store = w.store;
    ModelHolder& model = w.model;
    const QString item = QStringLiteral("openai_api_key");

    QCoro::Task<bool> first = saveSecret(*model, QStringLiteral(" sk-1 "), item);
    EXPECT_EQ(secret(*model, item), QStringLiteral("sk-1"));
    QCoro::Task<bool> second = saveSecret(*model, QStringLiteral("sk-2"), item);
    QCoro::Task<bool> removal = saveSecret(*model, QString(), item);
    EXPECT_FALSE(secret(*model, item));
    QCoro::Task<bool> last = saveSecret(*model, QStringLiteral("sk-4"), item);
    EXPECT_EQ(secret(*model, item), QStringLiteral("sk-4"));
    EXPECT_EQ(store.waited, 0);
    EXPECT_EQ(store.out(), 4u);
    EXPECT_FALSE(store.items.contains(item));
    EXPECT_FALSE(first.isReady());

    store.answerAndSettle(true);
    EXPECT_EQ(store.items.at(item), "sk-1");
    ASSERT_TRUE(first.isReady());
    EXPECT_TRUE(test::finish(std::move(first)));
    EXPECT_FALSE(second.isReady());
    store.answerAndSettle(true);
    EXPECT_EQ(store.items.at(item), "sk-2");
    EXPECT_TRUE(test::finish(std::move(second)));
    // The removal refused: the item stays, the model keeps its value.
    store.answerAndSettle(false);
    EXPECT_EQ(store.items.at(item), "sk-2");
    EXPECT_FALSE(test::finish(std::move(removal)));
    EXPECT_EQ(secret(*model, item), QStringLiteral("sk-4"));

    model.reset();
    store.answerAndSettle(true);
    EXPECT_EQ(store.items.at(item), "sk-4");
    EXPECT_TRUE(test::finish(std::move(last)));
    EXPECT_EQ(store.waited, 0);
}

} // namespace
} // namespace brx
