/*
 * Checks settings that a file outside the user's control forces on the app. The first fixture
 * points the global file location at a file in a temporary home and follows the values from
 * reading, with its checks of owner and mode, through Preferences to the model. Reading keeps
 * state between calls: locks read once stay in force while the file is there but cannot be read.
 * The second fixture runs the model against a fake service and checks that forbidding connections
 * in the account deletes them there, once it has been confirmed. Between the two, the list of keys
 * forced off is checked.
 */
#include "service/ApplyManagedSettings.h"
#include "state/ManagedSettings.h"

#include "foundation/AppFolder.h"
#include "foundation/Codec.h"
#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/SyncState.h"
#include "model/records/BrenvixSession.h"
#include "model/records/PeopleBook.h"
#include "platform/UserDefaults.h"
#include "service/ServiceSession.h"
#include "state/Preferences.h"
#include "tests/support/Async.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include "tests/support/ConnectionFlood.h"
#include "tests/support/LogCapture.h"

#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace {

using test::LogCapture;

// Replaces the process-wide managedSettingsFile() for the length of a test.
// shell::applyManagedSettings takes no path, so this global is how the tests lead it to their own
// file. The old value is put back afterwards, or later tests would look into a home that is gone.
class ManagedSettingsTest : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        saved_ = managedSettingsFile();
        // A file of this test's user stands in for root's.
        file_ = {home() + QStringLiteral("/managed.json"), ::getuid()};
        managedSettingsFile() = file_;
    }
    void TearDown() override {
        managedSettingsFile() = saved_;
        TempHome::TearDown();
    }
    // Sets the mode with chmod after writing, because the mode a new file gets is cut down by the
    // umask and an existing file keeps the one it had. A failed ASSERT leaves this helper but not
    // the calling test. A file left at 0444 cannot be opened for writing again by an ordinary
    // user, so a test that needs another write takes a new path.
    void writeManaged(const QByteArray& bytes, mode_t mode = 0644) {
        QFile f(file_.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file_.path).constData(), mode), 0);
    }

    ManagedSettingsFile file_;
    ManagedSettingsFile saved_;
};

TEST_F(ManagedSettingsTest, ReadsTheFourKeysAsTrueOrFalse) {
    struct Case {
        const char* json;
        ManagedValues expected;
    };
    // The expected values stand in the order KeepConnectionsInAccount, SlackWhenAway,
    // AgentsReadList, ContextSearch, and those left out are unset. A number, a text or null is not
    // converted to true or false: it counts as if the key were absent, as does a key whose first
    // letter has the wrong case.
    const Case cases[] = {
        {"{}", {}},
        {R"({"KeepConnectionsInAccount":false,"SlackWhenAway":true,"AgentsReadList":false,"ContextSearch":true})",
         {false, true, false, true}},
        {R"({"SlackWhenAway":1,"AgentsReadList":"false","ContextSearch":null,"keepConnectionsInAccount":false})",
         {}},
        {R"({"ContextSearch":false,"Other":true})", {std::nullopt, std::nullopt, std::nullopt, false}},
        {"[true]", {}},
        {"not json", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        writeManaged(c.json);
        EXPECT_EQ(readManagedValues(file_), c.expected);
    }
}

// Only a regular file of the owner that nobody else may write is trusted.
TEST_F(ManagedSettingsTest, IgnoresFilesOthersCouldHaveWritten) {
    const QByteArray json = R"({"SlackWhenAway":true})";
    writeManaged(json, 0600);
    // Comparing the optional with true also fails when it is empty, so this checks that the file
    // was accepted as well as what it said.
    EXPECT_EQ(readManagedValues(file_).slackWhenAway, true);
    writeManaged(json, 0444);
    EXPECT_EQ(readManagedValues(file_).slackWhenAway, true);

    struct Case {
        mode_t mode;
        uid_t owner;
        const char* logged;
    };
    // 0664 gives the write bit to the group and 0646 gives it to others, so each bit is refused by
    // itself. The last row has a good mode and a wrong owner: the test cannot give its file away,
    // so it asks for an owner one above its own user id.
    const Case cases[] = {
        {0664, ::getuid(), "writable by group or others"},
        {0646, ::getuid(), "writable by group or others"},
        {0644, ::getuid() + 1, "not owned by user"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each problem is logged once per file: a file of its own per case.
        file_.path = home() + QStringLiteral("/managed-%1.json").arg(++n);
        writeManaged(json, c.mode);
        LogCapture log;
        EXPECT_EQ(readManagedValues({file_.path, c.owner}), ManagedValues{});
        EXPECT_TRUE(log.all().contains(QLatin1String(c.logged))) << log.all().toStdString();
    }

    // A folder now stands where the file was, owned by the right user. It is not a regular file
    // and must give no values.
    QFile::remove(file_.path);
    ASSERT_TRUE(QDir().mkpath(file_.path));
    EXPECT_EQ(readManagedValues(file_), ManagedValues{});
    ASSERT_TRUE(QDir().rmdir(file_.path));

    // A fresh capture, so that messages from the cases above do not count against the silence
    // expected here.
    LogCapture log;
    EXPECT_EQ(readManagedValues(file_), ManagedValues{}); // no file: nothing forced, nothing logged
    EXPECT_EQ(readManagedValues({home() + QStringLiteral("/no/such/folder/managed.json"), 0}),
              ManagedValues{});
    EXPECT_TRUE(log.all().isEmpty()) << log.all().toStdString();
}

// Fail closed: a file that is there but cannot be read, or reads as one
// someone else could have written, leaves the locks read before in force and
// says so; only the file's going away lifts them.
TEST_F(ManagedSettingsTest, AFileThatFailsToReadKeepsTheLocksReadBefore) {
    writeManaged(R"({"AgentsReadList":false,"HostedAI":false})");
    // This good read has to come first: it is what the failing reads below fall back on.
    const ManagedValues locks = readManagedValues(file_);
    ASSERT_EQ(locks.agentsReadList, false);
    const QByteArray path = QFile::encodeName(file_.path);
    struct Row {
        const char* what;
        // Brings the failure about, reads, and undoes the failure before returning, so that the
        // read after it in the loop can succeed.
        std::function<ManagedValues()> failingRead;
    };
    const Row rows[] = {
        {"no file descriptor left",
         [&] {
             // Lowers the limit so that the loop below runs out after a few hundred opens at most.
             // The old limit comes back when the lambda ends.
             const test::ScopedOpenFilesLimit low(512);
             std::vector<int> taken;
             // Takes descriptors until open() returns -1, which leaves none for reading the
             // managed file.
             for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken.push_back(fd);
             const ManagedValues read = readManagedValues(file_);
             // The descriptors have to go back before the row ends, or the later reads and rows
             // would fail for want of one.
             for (const int fd : taken) ::close(fd);
             return read;
         }},
        {"writable by others",
         [&] {
             ::chmod(path.constData(), 0666);
             // The content is the same as before and could be read. The mode alone makes the read
             // fall back on the earlier locks.
             const ManagedValues read = readManagedValues(file_);
             ::chmod(path.constData(), 0644);
             return read;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        LogCapture log;
        EXPECT_EQ(row.failingRead(), locks);
        EXPECT_TRUE(log.all().contains(QLatin1String("stay forced"))) << log.all().toStdString();
        EXPECT_EQ(readManagedValues(file_), locks); // read again once it can be
    }
    ASSERT_TRUE(QFile::remove(file_.path));
    EXPECT_EQ(readManagedValues(file_), ManagedValues{});
}

TEST_F(ManagedSettingsTest, AppliesOnlyWhatDiffers) {
    Preferences p;
    // The result says whether the preferences were changed. With nothing forced there is nothing
    // to change.
    EXPECT_FALSE(applyManagedValues(p, {}));
    EXPECT_FALSE(applyManagedValues(p, {true, false, true, true})); // the defaults already
    EXPECT_EQ(p, Preferences::defaults());

    // The third value is unset, so agentsReadList keeps its default of true, while the other three
    // differ from their defaults and are written.
    EXPECT_TRUE(applyManagedValues(p, {false, true, std::nullopt, false}));
    EXPECT_FALSE(p.keepsConnections);
    EXPECT_TRUE(p.slackWhenAway);
    EXPECT_TRUE(p.agentsReadList);
    EXPECT_FALSE(p.contextSearch);
    Preferences expected;
    expected.keepsConnections = false;
    expected.slackWhenAway = true;
    expected.contextSearch = false;
    // Comparing the whole record shows that no other setting was touched.
    EXPECT_EQ(p, expected);
}

TEST_F(ManagedSettingsTest, TheModelTakesForcedValuesWithOneNotice) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    QSignalSpy changed(&coreState(model), &CoreState::prefsChanged);
    shell::applyManagedSettings(model);
    EXPECT_EQ(changed.count(), 0); // no file

    writeManaged(R"({"AgentsReadList":false,"ContextSearch":false})");
    shell::applyManagedSettings(model);
    // Two settings change and the signal comes once, so both are put into the preferences in one
    // step.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(coreState(model).prefs().agentsReadList);
    EXPECT_FALSE(coreState(model).prefs().contextSearch);
    shell::applyManagedSettings(model);
    // The values are already in force, so applying them again must not notify anyone.
    EXPECT_EQ(changed.count(), 1);

    // Setting the settings cannot undo what is forced.
    coreState(model).setPrefs(Preferences::defaults());
    EXPECT_FALSE(coreState(model).prefs().agentsReadList);
    EXPECT_FALSE(coreState(model).prefs().contextSearch);
}

TEST_F(ManagedSettingsTest, WidgetFileIsInTheAppFolder) {
    resetAppSupportFolderForTests();
    const auto url = widgetFileURL();
    ASSERT_TRUE(url);
    EXPECT_EQ(url->toLocalFile(), dataHome() + QStringLiteral("/Brenvix/widget.json"));
    resetAppSupportFolderForTests();
}

} // namespace
} // namespace brx

namespace brx {
namespace {

TEST(ManagedOffKeysTest, AreTheKeysForcedOffInTheirOrder) {
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
    EXPECT_TRUE(shell::managedOffKeys(model).empty()); // no profile at all
    // The lookup gives false for forced off, true for forced on and nothing for a key left to the
    // user. It tests ContextSearch before HostedAI while the expected list has them the other way
    // round, so the order comes from managedOffKeys. SlackWhenAway is forced on and must not be
    // listed.
    listState(model).managed = [](const QString& key) -> std::optional<bool> {
        if (key == u"ContextSearch" || key == u"HostedAI")
            return false;
        if (key == u"SlackWhenAway")
            return true;
        return std::nullopt;
    };
    EXPECT_EQ(shell::managedOffKeys(model), (TextList{QStringLiteral("HostedAI"), QStringLiteral("ContextSearch")}));
    EXPECT_EQ(managedValue(ManagedValues{.hostedAI = false}, QStringLiteral("HostedAI")), false);
    // A key that is not known gives no value, the same answer as for a known key that nobody
    // forces.
    EXPECT_EQ(managedValue(ManagedValues{.hostedAI = false}, QStringLiteral("Other")), std::nullopt);
    // If encoding fails, the empty bytes put in its place make the comparison fail.
    EXPECT_EQ(encodeJson(ManagedOff{{QStringLiteral("HostedAI"), QStringLiteral("ContextSearch")}}).value_or(QByteArray()),
              QByteArray(R"({"off":["HostedAI","ContextSearch"]})"));
}

// Deleting the connections kept in the account, against a fake service.
class ForgetConnections : public test::TempHome {
  protected:
    // The order matters: the defaults file needs the home folder, the model needs the finished
    // environment, and forbid() needs the model. The environment gets plain pointers to members of
    // this fixture, which must therefore outlive the model.
    void SetUp() override {
        TempHome::SetUp();
        defaults.emplace(home() + QStringLiteral("/defaults.json"));
        AppModelEnv env = world.env();
        env.endpoints = Endpoints::under(server.baseUrl());
        env.http = &http;
        env.secrets = &secrets;
        env.defaults = &*defaults;
        model = makeModel(env);
        coreState(*model).exactNow = world.clock.now();
        forbid(true);
    }
    // The model goes first, while the members it was given pointers to and the home folder still
    // exist.
    void TearDown() override {
        model.reset();
        TempHome::TearDown();
    }
    // Forbidding is the managed value false. Passing false here forces the key on, which is not
    // the same as leaving it unmanaged: for that, a test installs a lookup that returns nothing.
    void forbid(bool forbidden) {
        listState(*model).managed = [forbidden](const QString& key) -> std::optional<bool> {
            if (key == u"KeepConnectionsInAccount")
                return !forbidden;
            return std::nullopt;
        };
    }
    // Stores both halves of a session: the renewal, which expires later than the fixture's clock,
    // and the access token, which the request is expected to carry as its bearer token.
    void signIn() {
        BrenvixSession::Renewal r;
        r.refreshToken = QStringLiteral("REFRESH");
        r.expiresAt = world.clock.now() + 3600;
        r.accountID = QStringLiteral("acc");
        service::saveBrenvixRenewal(*model, r);
        saveSecret(*model, QStringLiteral("ACCESS"), Keychain::brenvixSession);
    }
    int deletes() const { return server.count(kVault); }
    // This flag in the defaults is what marks the deletion as done. A missing value counts as not
    // done.
    bool forgot() const { return defaults->boolValue(QStringLiteral("managedForgotConnections")).value_or(false); }
    // Runs the task to its end, so the request count and the flag can be checked right after it.
    void sync() { test::finish(shell::forgetConnectionsIfManaged(*model)); }

    const QString kVault = QStringLiteral("/brenvix/api/vault");
    // The order of these members counts: http takes the clock of world when it is built, and
    // members are destroyed in reverse, so world has to come before http.
    test::ModelWorld world;
    test::FakeHttpServer server;
    HttpClient http{world.clock};
    test::FakeSecretStore secrets;
    std::optional<UserDefaults> defaults;
    ModelHolder model;
};

TEST_F(ForgetConnections, DeletesOnceAndOnlyWhenTheServiceConfirms) {
    signIn();
    // Any set time will do. It lets the check further down see that the confirmed deletion clears
    // it.
    syncState(*model).connectionsSyncedAt = Timestamp{5};
    struct Row {
        int status;
        const char* body;
        bool done;
    };
    // A failure of any kind is tried again at the next sync, until one works.
    const Row rows[] = {{500, "{}", false}, {401, "{}", false}, {200, "not json", false}, {200, "{}", true}};
    int n = 0;
    for (const Row& row : rows) {
        server.on("DELETE", kVault, test::FakeHttpServer::Reply::json(row.status, row.body));
        sync();
        // Adding one per row means one request per sync: a failure is not retried within the same
        // sync, not even after a 401.
        EXPECT_EQ(deletes(), ++n) << row.status << row.body;
        EXPECT_EQ(forgot(), row.done) << row.status << row.body;
    }
    const auto& sent = server.requests().back();
    EXPECT_EQ(sent.method, "DELETE");
    EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("all")), QStringLiteral("true"));
    EXPECT_EQ(sent.header("Authorization"), "Bearer ACCESS");
    EXPECT_EQ(syncState(*model).connectionsSyncedAt, std::nullopt);

    // Done: later syncs send nothing, also when allowed and forbidden again.
    sync();
    forbid(false);
    sync();
    forbid(true);
    sync();
    EXPECT_EQ(deletes(), n);
}

TEST_F(ForgetConnections, NothingIsSentWhenAllowedOrNotSignedIn) {
    server.on("DELETE", kVault, test::FakeHttpServer::Reply::json(200, "{}"));
    // The key is still forbidden from SetUp, so the missing session is what holds the request back
    // here.
    sync(); // not signed in
    signIn();
    forbid(false);
    sync();
    // Now signed in, with a lookup that manages no key at all. An unmanaged key must not delete
    // anything either.
    listState(*model).managed = [](const QString&) { return std::optional<bool>(); };
    sync();
    EXPECT_EQ(deletes(), 0);
    EXPECT_FALSE(forgot());
}

} // namespace
} // namespace brx
