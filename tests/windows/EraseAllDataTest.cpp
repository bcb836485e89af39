/*
 * Checks that deleting the app's data removes its files, folders, autostart entry and keyring
 * items, leaves other files alone and reports what stays. The tests fill a temporary home, run
 * eraseAllLocalData to its end and then look at the disk and the secret store. The returned list
 * holds one text for each thing that could not be removed, so an empty list means success. A step
 * that fails must not stop the rest, which is why the failure tests also check places that should
 * be gone. EraseLocations carries the paths, and some tests change one of them to try a wrong
 * folder.
 */
#include "windows/EraseAllData.h"

#include "agents/AgentHookSetup.h"
#include "foundation/AppFolder.h"
#include "foundation/Codec.h"
#include "foundation/LoginItem.h"
#include "foundation/Url.h"
#include "model/AgentsState.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/PeopleBook.h"
#include "platform/AtomicFile.h"
#include "platform/UserDefaults.h"
#include "platform/WriteRefusal.h"
#include "foundation/Keychain.h"
#include "platform/SecretStore.h"
#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "ui/Notifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace {

// Gives each test a home of its own, a fake secret store with two tokens and a notifier that
// delivers nothing.
class EraseAllData : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        // The app folder is reset once the temporary home is in place, and again in TearDown
        // before that home is taken down, so that a folder worked out for one test is not carried
        // into the next.
        resetAppSupportFolderForTests();
        secrets.install();
        secrets.put(QStringLiteral("google-token"), "a");
        secrets.put(QStringLiteral("slack-token"), "b");
        notifier.deliver = [](const Notifier::Notification&) {}; // nothing reaches the desktop
    }
    void TearDown() override {
        resetAppSupportFolderForTests();
        TempHome::TearDown();
    }

    // Makes the parent folders as needed. A failed ASSERT leaves this helper but not the test that
    // called it, so the test runs on and is marked as failed.
    static void write(const QString& path, const QByteArray& bytes = "x") {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // exists() follows a link to its target, so a link whose target is gone would look absent; the
    // second check still finds it.
    static bool there(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

    QString data() const { return dataHome() + QStringLiteral("/Brenvix"); }
    QString cache() const { return home() + QStringLiteral("/.cache/Brenvix"); }
    QString config() const { return configHome() + QStringLiteral("/Brenvix"); }
    QString autostart() const { return configHome() + QStringLiteral("/autostart/brenvix.desktop"); }
    QString outside() const { return home() + QStringLiteral("/outside"); }

    // Everything the app keeps, plus a folder of the user's that a link in
    // the data folder points at.
    void fill() {
        write(data() + QStringLiteral("/state.json"));
        write(data() + QStringLiteral("/chats.json"));
        write(data() + QStringLiteral("/Chat/one.json"));
        write(data() + QStringLiteral("/widget.json"));
        write(data() + QStringLiteral("/Meetings/2026/notes.json"));
        write(data() + QStringLiteral("/.hidden"));
        write(cache() + QStringLiteral("/http/entry"));
        // Goes through UserDefaults and not write(), so the defaults file is the one the app
        // itself would make.
        ASSERT_TRUE(UserDefaults::standard().set(QStringLiteral("preferences"), QByteArray("{}")));
        write(config() + QStringLiteral("/preferences-unreadable-1.json"));
        // Hidden=true switches an autostart entry off. It is still a file of the app's and has to
        // go like an active one.
        write(autostart(), "[Desktop Entry]\nHidden=true\n");
        write(outside() + QStringLiteral("/keep.txt"));
        // Points out of the data folder at the user's files. Removing the folder has to take the
        // link away without going into it.
        ASSERT_TRUE(QFile::link(outside(), data() + QStringLiteral("/linked")));
    }

    test::FakeSecretStore secrets;
    Notifier notifier;
};

TEST_F(EraseAllData, StandardLocationsAreTheAppsOwn) {
    const EraseLocations where = standardEraseLocations();
    EXPECT_EQ(where.dataFolder, data());
    // The widget file lies inside the data folder but has a location of its own, so it can be
    // removed even when the folder has to be kept.
    EXPECT_EQ(where.widgetFile, data() + QStringLiteral("/widget.json"));
    EXPECT_EQ(where.defaultsFile, config() + QStringLiteral("/defaults.json"));
    EXPECT_EQ(where.autostartFile, autostart());
    EXPECT_EQ(where.cacheFolder, cache());
}

TEST_F(EraseAllData, RemovesEverythingOfTheAppAndNothingElse) {
    fill();
    // Neighbours of the app's files: another program's autostart entry, another data folder, and a
    // user's file inside the app's own settings folder. The last one means that the settings
    // folder cannot simply be removed whole.
    write(configHome() + QStringLiteral("/autostart/other.desktop"));
    write(dataHome() + QStringLiteral("/Other/file"));
    write(config() + QStringLiteral("/notes-of-the-user.txt"));

    EXPECT_EQ(test::finish(eraseAllLocalData(notifier)), TextList{});

    for (const QString& path : {data(), cache(), config() + QStringLiteral("/defaults.json"),
                                config() + QStringLiteral("/preferences-unreadable-1.json"), autostart()})
        EXPECT_FALSE(there(path)) << path.toStdString();
    EXPECT_TRUE(secrets.items().empty());
    // A link is removed, never followed; the rest is not ours.
    EXPECT_TRUE(there(outside() + QStringLiteral("/keep.txt")));
    EXPECT_TRUE(there(configHome() + QStringLiteral("/autostart/other.desktop")));
    EXPECT_TRUE(there(dataHome() + QStringLiteral("/Other/file")));
    EXPECT_TRUE(there(config() + QStringLiteral("/notes-of-the-user.txt")));

    // Nothing left to remove is no failure.
    EXPECT_EQ(test::finish(eraseAllLocalData(notifier)), TextList{});
}

TEST_F(EraseAllData, KeepsAFolderThatIsNotTheAppsOwnAndRunsEveryOtherStep) {
    // Paths that must not be removed recursively: empty, relative, the root, the home folder with
    // and without a final slash, one that climbs out of the app's folder through "..", and three
    // siblings whose names differ from Brenvix by a prefix, by case or by an added digit.
    const QString bad[] = {
        QString(),
        QStringLiteral("relative/Brenvix"),
        QStringLiteral("/"),
        home(),
        home() + QStringLiteral("/"),
        data() + QStringLiteral("/.."),
        dataHome() + QStringLiteral("/NotBrenvix"),
        dataHome() + QStringLiteral("/brenvix"),
        dataHome() + QStringLiteral("/Brenvix2"),
    };
    std::vector<std::optional<QString>> folders(std::begin(bad), std::end(bad));
    folders.push_back(std::nullopt); // unknown
    for (const std::optional<QString>& folder : folders) {
        SCOPED_TRACE(folder.value_or(QStringLiteral("(unknown)")).toStdString());
        if (folder) {
            EXPECT_FALSE(isAppOwnedFolder(*folder));
        }
        // The round before left the data folder in place with its link, and QFile::link fails when
        // the name is taken, so fill() needs the folder gone. In the first round there is none
        // yet, which removeRecursively counts as success.
        ASSERT_TRUE(QDir(data()).removeRecursively());
        fill();
        // The round before emptied the store, so a token is put back; otherwise the check for an
        // empty store would prove nothing.
        secrets.put(QStringLiteral("google-token"), "a");
        EraseLocations where = standardEraseLocations();
        where.dataFolder = folder;
        // One entry, for the data folder: the remaining steps all have to succeed.
        EXPECT_EQ(test::finish(eraseAllLocalData(where, notifier)).size(), 1u);
        // Only the folder's recursive removal is held back.
        EXPECT_TRUE(there(data() + QStringLiteral("/state.json")));
        EXPECT_TRUE(there(data() + QStringLiteral("/Chat/one.json")));
        EXPECT_TRUE(there(outside() + QStringLiteral("/keep.txt")));
        // widget.json goes although the folder around it stays, because it is removed by its own
        // location.
        for (const QString& path : {data() + QStringLiteral("/widget.json"), cache(),
                                    config() + QStringLiteral("/defaults.json"),
                                    config() + QStringLiteral("/preferences-unreadable-1.json"), autostart()})
            EXPECT_FALSE(there(path)) << path.toStdString();
        EXPECT_TRUE(secrets.items().empty());
    }

    // A home folder that is itself named Brenvix is still the home folder.
    const QString brenvixHome = home() + QStringLiteral("/u/Brenvix");
    qputenv("HOME", QFile::encodeName(brenvixHome));
    // A last part named Brenvix is not enough to make a folder the app's own: the home folder
    // itself is refused, while a folder of that name further down inside it is accepted.
    EXPECT_FALSE(isAppOwnedFolder(brenvixHome));
    EXPECT_TRUE(isAppOwnedFolder(brenvixHome + QStringLiteral("/x/Brenvix")));
}

TEST_F(EraseAllData, ReportsWhatStaysAndStillRunsTheOtherSteps) {
    fill();
    // Makes the keyring step fail while the file steps can still work.
    secrets.setUnavailable(true);
    const TextList left = test::finish(eraseAllLocalData(notifier));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("Secret Service items: "))) << left[0].toStdString();
    EXPECT_FALSE(there(data()));
    EXPECT_FALSE(there(autostart()));
    secrets.setUnavailable(false);
    // Both tokens from SetUp are still there, which matches the report. They can be looked at now
    // that the store answers again.
    EXPECT_EQ(secrets.items().size(), 2u);

    // A cache folder that is not the app's own is reported, not removed.
    fill();
    EraseLocations where = standardEraseLocations();
    where.cacheFolder = home() + QStringLiteral("/.cache");
    // This time the store is available, so the refused cache folder is the whole report, given as
    // its plain path.
    EXPECT_EQ(test::finish(eraseAllLocalData(where, notifier)), TextList{where.cacheFolder});
    EXPECT_TRUE(there(cache() + QStringLiteral("/http/entry")));
    EXPECT_FALSE(there(autostart()));
}

// The files beside the user defaults and the widget program's entries go
// too, and the settings folder with them once nothing of the user's is in
// it. Deleting for good then refuses every later write in the app's own
// folders, so whatever still runs brings none of them back; other folders
// take writes as before.
TEST_F(EraseAllData, TheAppsOtherFilesAndNoWritesAfterward) {
    fill();
    const QString queue = config() + QStringLiteral("/usage.json");
    const QString window = config() + QStringLiteral("/widget-window.json");
    const QString widgetLogin = configHome() + QStringLiteral("/autostart/brenvix-widget.desktop");
    const QString widgetMenu = dataHome() + QStringLiteral("/applications/brenvix-widget.desktop");
    for (const QString& path : {queue, window, widgetLogin, widgetMenu})
        write(path);
    const EraseLocations where = standardEraseLocations();
    EXPECT_EQ(appOwnFolders(where), (std::vector<QString>{data(), cache(), config()}));
    // The refusal is in force before the erase begins, so there is no gap in which a late write
    // could bring a folder back. It also means that removing has to work while writing is refused.
    refuseWritesUnder(appOwnFolders(where));
    EXPECT_EQ(test::finish(eraseAllLocalData(where, notifier)), TextList{});
    // Unlike in the test with the user's notes, nothing else is left in the settings folder here,
    // so the folder itself goes too.
    for (const QString& path : {queue, window, widgetLogin, widgetMenu, config()})
        EXPECT_FALSE(there(path)) << path.toStdString();

    QString error;
    EXPECT_FALSE(writeFileAtomically(data() + QStringLiteral("/state.json"), "{}", QFile::ReadOwner, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("deleted"))) << error.toStdString();
    EXPECT_FALSE(UserDefaults::standard().set(QStringLiteral("preferences"), QByteArray("{}")));
    // Making a folder is refused like writing a file, since an empty folder would also bring the
    // app's traces back.
    EXPECT_FALSE(makeFolders(cache() + QStringLiteral("/http")));
    // The refused calls must not leave even an empty parent folder behind.
    for (const QString& path : {data(), cache(), config()})
        EXPECT_FALSE(there(path)) << path.toStdString();
    EXPECT_TRUE(writeFileAtomically(outside() + QStringLiteral("/after.txt"), "x")) << "not the app's folder";
}

TEST_F(EraseAllData, ReportsAFileThatCouldNotBeRemoved) {
    // The test depends on file permissions, which do not hold root back, so as root the file would
    // be removed and nothing reported.
    if (::geteuid() == 0) GTEST_SKIP() << "root removes files from read-only folders";
    fill();
    const QString locked = data() + QStringLiteral("/Locked");
    write(locked + QStringLiteral("/stuck.json"));
    // Mode 0500 allows the folder to be listed and entered but not changed, so the file inside is
    // found and cannot be deleted.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
    // The result is kept first and the mode put back before the checks, as a folder still locked
    // would stand in the way of clearing the temporary home.
    const TextList stuck = test::finish(eraseAllLocalData(notifier));
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    // Names the file that resisted and not the folders above it, although those have to stay as
    // well.
    EXPECT_EQ(stuck, TextList{locked + QStringLiteral("/stuck.json")});
    EXPECT_FALSE(there(data() + QStringLiteral("/state.json")));
    EXPECT_TRUE(secrets.items().empty());
    EXPECT_FALSE(there(cache()));
}

// The keyring asks for its password: the files go at once, the items once it
// answers, and the main thread never waits for it; a refusal is told.
TEST_F(EraseAllData, TheKeyringsItemsGoOnItsWorker) {
    // Runs once with the keyring's prompt accepted and once with it dismissed; the files must go
    // either way.
    for (const bool take : {true, false}) {
        SCOPED_TRACE(take ? "taken" : "refused");
        fill();
        test::HeldSecretStore held;
        held.items[QString(Keychain::slackUserToken)] = "b";
        setSecretStoreForTesting(&held);
        // The task begins to run as soon as it is made and stops at the first thing it waits for.
        // By the time the call returns, the files are therefore gone and the one request to the
        // keyring is out, but the task is not ready.
        QCoro::Task<TextList> erasing = eraseAllLocalData(notifier);
        EXPECT_FALSE(there(data()));
        EXPECT_FALSE(erasing.isReady());
        ASSERT_EQ(held.out(), 1u);
        held.answerAndSettle(take);
        const TextList left = test::finish(std::move(erasing));
        // The held store ends with this round of the loop, so the fixture's store is put back
        // while the pointer to it is still good.
        setSecretStoreForTesting(&secrets);
        EXPECT_EQ(left, take ? TextList{}
                             : TextList{QStringLiteral("Secret Service items: the unlock prompt was dismissed")});
        // A dismissed prompt leaves the items where they are, and the report says so; an accepted
        // one empties the store.
        EXPECT_EQ(held.items.empty(), take);
        EXPECT_FALSE(there(cache()));
        EXPECT_EQ(held.waited, 0);
    }
}

TEST_F(EraseAllData, TakesBrenvixsHooksOutOfTheAgentsFilesAndLeavesTheUsersOwn) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    agentsState(model).hookToken = QStringLiteral("TOK-9");
    // Points the agents' settings at the temporary home, so that the hooks are written there and
    // not into the files of whoever runs the test.
    agentsState(model).agentHome = Url(QUrl::fromLocalFile(home()).toString());
    agentsState(model).listenerOwner = [](quint16) { return std::optional<uint>(); };
    const QString claude = home() + QStringLiteral("/.claude/settings.json");
    const QString cursor = home() + QStringLiteral("/.cursor/hooks.json");
    const QString codex = home() + QStringLiteral("/.codex/hooks.json");
    // Starts with a model choice and a Stop hook of the user's own. The app's entries are added
    // beside them, and both must survive their removal.
    write(claude, R"({"model": "opus", "hooks": {"Stop": [{"hooks": [{"type": "command", "command": "say done"}]}]}})");
    agents::setUpAgentHooks(model, LoopSource::claudeCode);
    agents::setUpAgentHooks(model, LoopSource::cursor);
    const QString header = agents::hookHeaderFilePath();
    // A missing file reads as a marker text, so the later check that an address is absent holds
    // whether a file was cleaned or removed.
    const auto contents = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    };
    // Makes sure that the hooks were really written; otherwise the checks after the erase would
    // pass without anything having been removed.
    ASSERT_TRUE(contents(claude).contains("/hooks/claude"));
    ASSERT_TRUE(contents(cursor).contains("/hooks/cursor"));
    ASSERT_TRUE(there(header));
    write(codex, "{oops"); // not ours to repair

    const TextList left = test::finish(eraseAllLocalData(model, notifier));
    // Only the damaged file is reported, by its path. It stays byte for byte as it was, and it
    // does not keep the other two agents' files from being cleaned.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(left[0].startsWith(QStringLiteral("Brenvix's hooks: "))) << left[0].toStdString();
    EXPECT_TRUE(left[0].contains(codex)) << left[0].toStdString();
    EXPECT_EQ(contents(codex), QByteArray("{oops"));
    const QByteArray claudeLeft = contents(claude);
    // The local address marks the entries the app added, while the two checks after it look for
    // what the user had before.
    EXPECT_FALSE(claudeLeft.contains("127.0.0.1")) << claudeLeft.toStdString();
    EXPECT_TRUE(claudeLeft.contains("say done"));
    EXPECT_TRUE(claudeLeft.contains("opus"));
    EXPECT_FALSE(contents(cursor).contains("127.0.0.1"));
    // The header file the setup made goes together with the hooks.
    EXPECT_FALSE(there(header));
    agents::refreshAgentHookState(model); // no entry of ours, current or old, is left
    EXPECT_TRUE(agentsState(model).agentsSetUp().empty());
    EXPECT_TRUE(agentsState(model).agentsOutdated().empty());
}

} // namespace
} // namespace brx
