// Connecting GitHub against a fake GitHub on the fake clock: the steps the
// sheet follows, the token kept, the wait for an installation of the App,
// refused second connections, failures told once, and disconnecting.

#include "trackers/GitHubConnect.h"
#include "foundation/Keychain.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/TrackedUsage.h"

#include "tests/support/Async.h"
#include "tests/support/ServedModel.h"

#include <QCoreApplication>
#include <QUrl>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::connect_test {
namespace {

using test::FakeHttpServer;
using Reply = FakeHttpServer::Reply;

// Sign-in paths lie under `/github-web` and the API under `/github`, so one fake server plays both
// of GitHub's hosts and can count their requests apart.
const QString kCodePath = QStringLiteral("/github-web/login/device/code");
const QString kTokenPath = QStringLiteral("/github-web/login/oauth/access_token");
const QString kInstallationsPath = QStringLiteral("/github/user/installations");

// Swaps parts of the app's wiring for the length of a test. `saved` is filled before the
// constructor body changes anything, and the destructor puts it back, so the next test doesn't
// inherit functions that point into a dead object.
struct ConnectWorld : test::ServedModelWithSecrets {
    AppWiring saved = appWiring();
    // Answers to the token polls, used up from the front. Once it is empty each poll hears
    // "authorization_pending", so a connection goes on waiting until the test ends it.
    std::deque<QByteArray> polls;
    // The total that the installations request reports; a negative number makes that request fail
    // with 500. It is read at each request, so a test can change it while a connection runs.
    int installations = 0;
    int reads = 0;
    // Empty until demo mode is set, which keeps "never called" apart from "called before the token
    // was stored".
    std::optional<bool> tokenStoredWhenDemoEnded;
    QUrl page;
    QUrl install = QUrl(QStringLiteral("https://github.example/apps/brenvixai/installations/new"));

    ConnectWorld() {
        page = QUrl(QStringLiteral("https://%1/login/device").arg(server.baseUrl().host()));
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        server.on("POST", kCodePath,
                  Reply::json(200, QStringLiteral(R"({"device_code":"dev-1","user_code":"ABCD-1234",)"
                                                  R"("verification_uri":"%1","expires_in":900,"interval":5})")
                                       .arg(page.toString())
                                       .toUtf8()));
        server.on("POST", kTokenPath, [this](const FakeHttpServer::Request&) {
            if (polls.empty())
                return Reply::json(200, R"({"error":"authorization_pending"})");
            QByteArray next = polls.front();
            polls.pop_front();
            return Reply::json(200, next);
        });
        server.on("GET", kInstallationsPath, [this](const FakeHttpServer::Request&) {
            return installations < 0 ? Reply::json(500, "{}")
                                     : Reply::json(200, "{\"total_count\":" + QByteArray::number(installations) + "}");
        });
        AppWiring w = saved;
        // Only counts the reads asked for and fetches nothing, so `reads` shows when the
        // connection starts one.
        w.syncGitHub = [this](AppModel&) -> QCoro::Task<> {
            ++reads;
            co_return;
        };
        w.setDemoMode = [this](AppModel& m, bool on) {
            // Looks for the token before changing the preference, to record which of the two steps
            // came first.
            tokenStoredWhenDemoEnded = hasSecret(m, QString(Keychain::githubToken));
            coreState(m).mutatePrefs([on](Preferences& p) { p.demoMode = on; });
        };
        setAppWiring(w);
    }
    ~ConnectWorld() { setAppWiring(saved); }

    QCoro::Task<void> connect() {
        return trackers::connectGitHub(*model, QStringLiteral("Iv1.testclient"), install, 3);
    }
    std::optional<GitHubConnecting> step() const { return agentsState(*model).githubConnecting(); }
    // Moving the clock only makes waiting work due. Handling one event can post another, so the
    // event loop is turned 20 times to let such chains run on.
    void advance(double seconds) {
        world.clock.advance(seconds);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    }
    bool waitFor(const std::function<bool()>& done) { return test::spinUntil(done); }
    // Moves the clock a second at a time, letting answers in between, until
    // `done` holds (or a minute has passed).
    bool advanceUntil(const std::function<bool()>& done) {
        // Each turn waits 5 ms of real time for network answers and then moves the fake clock by
        // one second. With a polling interval of 5 seconds, a poll comes due after about five
        // turns.
        for (int i = 0; i < 60 && !done(); ++i) {
            QTest::qWait(5);
            advance(1);
        }
        return done();
    }
    size_t usage(const QString& name) const {
        return size_t(std::ranges::count_if(usageTracked(*model),
                                            [&](const TrackedUsage& u) { return u.name == name; }));
    }
};

// Starts a connection and notes its end, so a test can act in between. `done` must be declared
// before `task`: the task starts at once and holds a reference to it, and a later initialiser
// could overwrite a `true` already set.
struct Running {
    bool done = false;
    QCoro::Task<> task;
    explicit Running(QCoro::Task<void>&& t) : task(run(std::move(t), done)) {}
    // Takes the task by value, so the coroutine's own frame keeps it alive across the wait.
    static QCoro::Task<> run(QCoro::Task<void> t, bool& done) {
        co_await std::move(t);
        done = true;
    }
};

TEST(GitHubConnect, ShowsTheCodeKeepsTheTokenAndWaitsForAnInstallation) {
    ConnectWorld w;
    coreState(*w.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    // The first poll finds the user not finished, the second brings the token. That leaves a
    // moment in between to check that nothing has been stored yet.
    w.polls = {R"({"error":"authorization_pending"})", R"({"access_token":"ghu_new"})"};
    Running connecting(w.connect());
    ASSERT_TRUE(w.waitFor([&] { return w.step() == GitHubConnecting::enterCode("ABCD-1234", Url(w.page.toString())); }));
    ASSERT_TRUE(w.advanceUntil([&] { return w.server.count(kTokenPath) == 1; }));
    EXPECT_FALSE(hasSecret(*w.model, QString(Keychain::githubToken)));
    // Signed in, the App installed nowhere: the installation page, checked
    // again every 3 seconds.
    ASSERT_TRUE(w.advanceUntil([&] { return w.step() == GitHubConnecting::chooseRepositories(Url(w.install.toString())); }));
    EXPECT_EQ(secret(*w.model, QString(Keychain::githubToken)), QStringLiteral("ghu_new"));
    // Demo mode has to end before the token is stored. An empty optional doesn't equal `false`, so
    // this also fails if demo mode was never switched at all.
    EXPECT_EQ(w.tokenStoredWhenDemoEnded, false);
    EXPECT_FALSE(coreState(*w.model).prefs().demoMode);
    EXPECT_EQ(agentsState(*w.model).githubNeedsRepositories(), true);
    EXPECT_EQ(w.usage(QStringLiteral("account_connected")), 1u);
    // The baseline for one more check. The clock moves a second per turn and checks are 3 seconds
    // apart, so the count cannot jump past `checks + 1` unseen.
    const int checks = w.server.count(kInstallationsPath);
    ASSERT_TRUE(w.advanceUntil([&] { return w.server.count(kInstallationsPath) == checks + 1; }));
    EXPECT_EQ(w.reads, 0);
    // The next check finds the App installed, which closes the sheet, clears the flag and starts
    // the one read that had to wait until now.
    w.installations = 1;
    ASSERT_TRUE(w.advanceUntil([&] { return connecting.done; }));
    EXPECT_FALSE(w.step());
    EXPECT_EQ(agentsState(*w.model).githubNeedsRepositories(), false);
    EXPECT_EQ(w.reads, 1);
    EXPECT_FALSE(trackers::connectingGitHub(*w.model));
    // (Storing the token started a GitHub read of its own, which the fake
    // GitHub does not answer: only the connection's own failures count here.)
    EXPECT_EQ(w.usage(QStringLiteral("account_connect_failed")), 0u);
}

TEST(GitHubConnect, ASecondConnectionIsRefusedAndDisconnectingStopsTheRunningOne) {
    ConnectWorld w;
    Running first(w.connect());
    ASSERT_TRUE(w.waitFor([&] { return w.step() && w.step()->kind() == GitHubConnecting::Case::enterCode; }));
    // The refused call returns by itself. The count of code requests staying at 1 and the step
    // still showing the code prove that the first connection was left alone.
    test::finish(w.connect());
    EXPECT_EQ(w.server.count(kCodePath), 1);
    EXPECT_EQ(w.step()->kind(), GitHubConnecting::Case::enterCode);

    // Puts a token and the flag in place by hand, since the running connection has neither yet.
    // Without them the checks after disconnecting would pass with nothing to clear.
    sourcesState(*w.model).mutateSecrets(
        [](TextMap<QString>& s) { s[QString(Keychain::githubToken)] = "ghu_old"; });
    agentsState(*w.model).setGithubNeedsRepositories(true);
    trackers::disconnectGitHub(*w.model, true);
    ASSERT_TRUE(w.waitFor([&] { return first.done; }));
    EXPECT_FALSE(w.step());
    EXPECT_FALSE(hasSecret(*w.model, QString(Keychain::githubToken)));
    EXPECT_FALSE(agentsState(*w.model).githubNeedsRepositories());
    // Being stopped is not a failure: neither a problem shown to the user nor a failure event may
    // come of it.
    EXPECT_FALSE(listState(*w.model).lastError());
    EXPECT_EQ(w.usage(QStringLiteral("account_connect_failed")), 0u);
    // Sixty seconds is far beyond the 5-second polling interval, so a poll left over from the
    // stopped connection would show up here.
    w.advance(60);
    EXPECT_EQ(w.server.count(kTokenPath), 0);
    // Another connection may start now.
    Running again(w.connect());
    ASSERT_TRUE(w.waitFor([&] { return w.server.count(kCodePath) == 2; }));
    trackers::cancelConnectingGitHub(*w.model);
    ASSERT_TRUE(w.waitFor([&] { return again.done; }));
    EXPECT_FALSE(w.step());
}

TEST(GitHubConnect, FailuresEndTheConnectionAsOneProblemAndOneEvent) {
    struct Case {
        const char* why;
        QByteArray poll; // empty: the code request itself fails
        QString reason;
    };
    // An empty `poll` makes the code request fail with 503. The "no token" case holds the two
    // characters `{}`, which is not empty, so it gets as far as polling and receives an answer
    // with neither token nor error.
    for (const Case& c : {Case{"declined", R"({"error":"access_denied"})", QStringLiteral("declined")},
                          Case{"expired", R"({"error":"expired_token"})", QStringLiteral("timed_out")},
                          Case{"no token", R"({})", QStringLiteral("other")}, Case{"code refused", {}, QStringLiteral("other")}}) {
        SCOPED_TRACE(c.why);
        // A new world for each case, because the usage events are counted and those of an earlier
        // case would add to the 1 expected.
        ConnectWorld w;
        if (c.poll.isEmpty())
            w.server.on("POST", kCodePath, Reply::json(503, "{}"));
        else
            w.polls = {c.poll};
        Running connecting(w.connect());
        ASSERT_TRUE(w.advanceUntil([&] { return connecting.done; }));
        EXPECT_FALSE(w.step());
        EXPECT_FALSE(hasSecret(*w.model, QString(Keychain::githubToken)));
        EXPECT_TRUE(listState(*w.model).lastError());
        ASSERT_EQ(w.usage(QStringLiteral("account_connect_failed")), 1u);
        // The assertion above found exactly one such event, so the iterator can be dereferenced.
        const auto failed = std::ranges::find_if(usageTracked(*w.model), [](const TrackedUsage& u) {
            return u.name == u"account_connect_failed";
        });
        using Property = std::variant<QString, qint64, bool>;
        EXPECT_EQ(failed->properties.at(QStringLiteral("reason")), Property(c.reason));
        EXPECT_EQ(failed->properties.at(QStringLiteral("service")), Property(QStringLiteral("github")));
    }
}

TEST(GitHubConnect, InstallationChecksAfterAReadOnlyForAppTokensWhileNotKnownToBeThere) {
    ConnectWorld w;
    const auto check = [&](const char* token) { test::finish(trackers::checkGitHubInstallations(*w.model, token)); };
    // This token lacks the `ghu_` prefix of the App's tokens, so no request is sent and the flag
    // stays as it was.
    check("ghp_pasted");
    EXPECT_EQ(w.server.count(kInstallationsPath), 0);
    EXPECT_FALSE(agentsState(*w.model).githubNeedsRepositories());
    check("ghu_app");
    EXPECT_EQ(agentsState(*w.model).githubNeedsRepositories(), true);
    w.installations = -1; // the check fails: nothing changes
    check("ghu_app");
    EXPECT_EQ(agentsState(*w.model).githubNeedsRepositories(), true);
    w.installations = 2;
    check("ghu_app");
    EXPECT_EQ(agentsState(*w.model).githubNeedsRepositories(), false);
    // After a check has found installations, a further one must send nothing: the count stays the
    // same even for an App token.
    const int checks = w.server.count(kInstallationsPath);
    check("ghu_app");
    EXPECT_EQ(w.server.count(kInstallationsPath), checks);
}

TEST(GitHubConnect, ABuildWithoutTheAppsClientIdSaysSo) {
    AppModelEnv env = test::modelEnv();
    // Cleared before the model is built, since the model receives its endpoints through `env`.
    env.endpoints.githubClientID.clear();
    OwnedModel modelOwned(env);
    AppModel& model = *modelOwned;
    EXPECT_EQ(trackers::gitHubSignInUnavailable(model), QStringLiteral("GitHub sign-in isn't set up in this build."));
}

} // namespace
} // namespace brx::connect_test
