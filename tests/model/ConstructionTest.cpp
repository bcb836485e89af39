// Building the model from what is stored (settings, user defaults, secrets,
// the hook token, state.json and its side files), and saving its state.

#include "data/DataSharingConsent.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelDefaults.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "model/SaveJSONFile.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DayClosed.h"
#include "model/records/Interaction.h"
#include "platform/UserDefaults.h"
#include "state/StateFile.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brx {
namespace {


// Builds whole models on a temporary home and an in-memory secret store. Every build() in a test
// is given the same secrets, user defaults and world, so building a second time stands for
// restarting the app on what the first model left behind. The user defaults and the world are
// pointers because they need paths that are known only once SetUp has run.
class Construction : public test::TempHome {
  protected:
    void SetUp() override {
        // Comes first, since the data and settings paths below are taken from the temporary home.
        TempHome::SetUp();
        secrets.install();
        // The key cache outlives a single test. Without this, a key from the previous test could
        // be used here although this test's secret store has never held it.
        LocalCipher::resetKeyCacheForTesting();
        folder = dataHome() + QStringLiteral("/Brenvix");
        QDir().mkpath(folder);
        defaults = std::make_unique<UserDefaults>(configHome() + QStringLiteral("/Brenvix/defaults.json"));
        world = std::make_unique<test::ModelWorld>(folder);
    }
    void TearDown() override {
        // The world works on the data folder, so it goes before the temporary home is taken down.
        world.reset();
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }
    ModelHolder build() {
        // Starts from the world's environment and swaps in this fixture's secrets and user
        // defaults, which the tests fill before building and look into afterwards.
        AppModelEnv env = world->env();
        env.secrets = &secrets;
        env.defaults = defaults.get();
        return makeModel(env);
    }
    // Schedules a save and lets its half second pass.
    void save(AppModel& model) {
        scheduleSave(model);
        world->clock.advance(0.5);
    }
    QString statePath() const { return folder + QStringLiteral("/state.json"); }

    test::FakeSecretStore secrets;
    QString folder;
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<test::ModelWorld> world;
};

TEST_F(Construction, FirstRunMakesTokenAndDefaultsAndARestartGivesThemBack) {
    // Kept outside the block below: the first model is gone when that block ends, and the token is
    // needed to compare with the second one's.
    QString token;
    {
        auto model = build();
        // A UUID in capitals, without braces. Small letters would not match.
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        token = agentsState(*model).hookToken;
        EXPECT_TRUE(uuid.match(token).hasMatch()) << token.toStdString();
        // The token is kept in the secret store, not in the state file, which is why it can be
        // there already although nothing has been saved yet.
        EXPECT_EQ(secrets.items().at(QStringLiteral("hook_token")), token.toUtf8());
        EXPECT_TRUE(coreState(*model).prefs().demoMode);
        EXPECT_EQ(agentsState(*model).hookStatus(), QStringLiteral("Starting\u2026"));
        EXPECT_EQ(sourcesState(*model).slackStatus(), QStringLiteral("Not set up"));
        EXPECT_TRUE(dayState(*model).notified.empty());
        EXPECT_TRUE(sourcesState(*model).secrets().empty());
        EXPECT_EQ(coreState(*model).exactNow, world->clock.now());
        EXPECT_FALSE(QFile::exists(statePath())); // nothing written by building

        addLoop(*model, test::loop(QStringLiteral("gmail:kept")));
        sourcesState(*model).processedIDs.insert(QStringLiteral("m1"));
        save(*model);
        // The new card and the processed id were two changes but share one scheduled save, so
        // there is one write.
        EXPECT_EQ(coreState(*model).stateFile.writes, 1);
        EXPECT_TRUE(LocalCipher::isSealed(test::contents(statePath())));
    }
    auto again = build();
    EXPECT_EQ(agentsState(*again).hookToken, token);
    // The card and the processed id come back through the sealed file, so this also shows that the
    // second model can open what the first one sealed.
    ASSERT_EQ(coreState(*again).loops().size(), 1u);
    EXPECT_EQ(coreState(*again).loops()[0].id, QStringLiteral("gmail:kept"));
    EXPECT_TRUE(sourcesState(*again).processedIDs.contains(QStringLiteral("m1")));
    // The first save of a run writes even an unchanged state.
    save(*again);
    // The counter belongs to the model's own state file record and starts again with each build,
    // so this is 1 and not 2.
    EXPECT_EQ(coreState(*again).stateFile.writes, 1);
}

// The restored cards show in the pill as soon as the model is built; the
// kept list is still filled only by its first reader.
TEST_F(Construction, ARestartShowsTheRestoredCardsInThePill) {
    {
        auto model = build();
        addLoop(*model, test::loop(QStringLiteral("gmail:a")));
        addLoop(*model, test::loop(QStringLiteral("gmail:b")));
        save(*model);
    }
    auto again = build();
    const QString shown = coreState(*again).pill().text;
    // The text opens with the number of restored cards, two here. Only the start is compared, so
    // the wording after it may change.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("2"))) << shown.toStdString();
    EXPECT_FALSE(coreState(*again).keptNeedsYou.hasValue());
}

TEST_F(Construction, ReadsTheUserDefaultsKeys) {
    // Taken from the world's clock, which is the model's clock too, so "today" is the same day for
    // both whenever the test is run.
    const qint64 today = Calendar::current().dayNumber(world->clock.now());
    const QString todayNote = QStringLiteral("morning:%1").arg(today);
    // Of the three notes only today's is kept. The last one's day is today's number with a 1 added
    // at its end: for day 9000 it is 90001. It would pass a check that only looked at how the day
    // begins, so the whole number has to match.
    ModelDefaults::setTextList(*defaults, QStringLiteral("dayNotesPosted"),
                               {todayNote, QStringLiteral("midday:%1").arg(today - 1),
                                QStringLiteral("lastcall:%1").arg(today * 10 + 1)});
    ModelDefaults::setIntegerList(*defaults, QStringLiteral("brenvixDays"), {today - 2, today - 1});
    // The list names the same bottle twice; it is read into a set, so one remains.
    ModelDefaults::setTextList(*defaults, QStringLiteral("bottlesOpened"),
                               {QStringLiteral("b1"), QStringLiteral("b1")});
    ModelDefaults::setTextList(*defaults, QStringLiteral("holdsKeptInPlace"), {QStringLiteral("h1")});
    // The half second must survive: the time is read as a fraction, not cut to whole seconds.
    defaults->set(QStringLiteral("lastLookedAt"), 790000000.5);
    defaults->set(QStringLiteral("planStartedDay"), today);
    defaults->set(QStringLiteral("planStartedWithSamples"), true);
    defaults->set(QStringLiteral("brenvixSoundDay"), today);
    // Kept as JSON bytes inside the user defaults, unlike the plain values above, so it goes
    // through a decoder of its own.
    defaults->set(QStringLiteral("firstThing"),
                  QByteArray(R"({"day":5,"loopID":"gmail:x","suggested":true})"));

    auto model = build();
    EXPECT_EQ(dayState(*model).notified, TextSet{todayNote});
    EXPECT_EQ(dayState(*model).brenvixDays(), (std::vector<qint64>{today - 2, today - 1}));
    EXPECT_EQ(dayState(*model).bottlesOpened(), TextSet{QStringLiteral("b1")});
    EXPECT_EQ(dayState(*model).holdsKept, TextSet{QStringLiteral("h1")});
    EXPECT_EQ(dayState(*model).lastLookedAt(), Timestamp{790000000.5});
    EXPECT_EQ(dayState(*model).planStartedDay(), today);
    EXPECT_TRUE(dayState(*model).planStartedWithSamples);
    EXPECT_EQ(dayState(*model).brenvixSoundDay, today);
    ASSERT_TRUE(dayState(*model).firstThing());
    EXPECT_EQ(dayState(*model).firstThing()->loopID, QStringLiteral("gmail:x"));
    EXPECT_EQ(dayState(*model).firstThing()->suggested, true);
}

TEST_F(Construction, UserDefaultsOfTheWrongKindGiveEmptyValues) {
    // One text among the numbers makes the whole list unusable. The result is empty, not 1 and 3.
    defaults->set(QStringLiteral("brenvixDays"), QByteArray(R"([1, "2", 3])"));
    // A single text is not taken as a list of one.
    defaults->set(QStringLiteral("dayNotesPosted"), QStringLiteral("morning:1"));
    defaults->set(QStringLiteral("lastLookedAt"), QStringLiteral("yesterday"));
    // A day number has to be whole; 5.5 is neither rounded nor cut.
    defaults->set(QStringLiteral("planStartedDay"), 5.5);
    // The number 1 does not pass for true, so the flag stays off.
    defaults->set(QStringLiteral("planStartedWithSamples"), qint64(1));
    // The loopID is fine, but the day is text, and one bad field drops the whole record.
    defaults->set(QStringLiteral("firstThing"), QByteArray(R"({"day":"five","loopID":"x"})"));

    auto model = build();
    EXPECT_TRUE(dayState(*model).brenvixDays().empty());
    EXPECT_TRUE(dayState(*model).notified.empty());
    EXPECT_FALSE(dayState(*model).lastLookedAt());
    EXPECT_FALSE(dayState(*model).planStartedDay());
    EXPECT_FALSE(dayState(*model).planStartedWithSamples);
    EXPECT_FALSE(dayState(*model).firstThing());
}

TEST_F(Construction, SecretsAreTrimmedAndBlankOrBadOnesLeftOut) {
    // White space at both ends goes, the line break included, so the model holds "sk-one".
    secrets.put(QStringLiteral("openai_api_key"), " sk-one \n");
    secrets.put(QStringLiteral("github_token"), " \n\t");
    // These two bytes are not valid UTF-8, so there is no text to make of them and the secret is
    // left out.
    secrets.put(QStringLiteral("linear_api_key"), QByteArray("\xff\xfe", 2));
    secrets.put(QStringLiteral("brenvix_renewal"), R"({"r":1})");
    // This one is readable but is not loaded when the model is built, so it is missing from the
    // expected map for another reason than the blank and the bad one.
    secrets.put(QStringLiteral("cursor_api_key"), "not read at start");

    auto model = build();
    const TextMap<QString> expected{{QStringLiteral("openai_api_key"), QStringLiteral("sk-one")},
                                    {QStringLiteral("brenvix_renewal"), QStringLiteral(R"({"r":1})")}};
    EXPECT_EQ(sourcesState(*model).secrets(), expected);
    // Blank and undecodable items were answered by the store, so they do not count as out of
    // reach.
    EXPECT_TRUE(unavailableSecrets(*model).empty());
}

// The meeting-notes row reads connected after a restart as long as its
// sign-in is still kept; a blank item or a keyring that cannot answer does
// not count as one.
TEST_F(Construction, KeptMeetingNotesSignInReadsConnected) {
    // kept is what the store has for the sign-in, with nullopt for no item at all. unavailable
    // makes the store refuse to answer. The last row has a kept sign-in and still reads as not
    // connected, because it cannot be fetched.
    struct Case {
        const char* what;
        std::optional<QByteArray> kept;
        bool unavailable;
        bool connected;
    };
    const Case cases[] = {
        {"kept", QByteArray(R"({"clientID":"c","accessToken":"t"})"), false, true},
        {"none", std::nullopt, false, false},
        {"blank", QByteArray(" \n"), false, false},
        {"keyring out of reach", QByteArray(R"({"accessToken":"t"})"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store. It is made reachable and emptied first, then filled, and its
        // reach is set last, just before building, so nothing is left over from the row before.
        secrets.setUnavailable(false);
        secrets.remove(QString(Keychain::granolaTokens));
        if (c.kept)
            secrets.put(QString(Keychain::granolaTokens), *c.kept);
        secrets.setUnavailable(c.unavailable);
        auto model = build();
        EXPECT_EQ(dayState(*model).granolaConnected(), c.connected);
    }
}

// A locked or absent keyring is not "no secrets": it is noted, and the
// stored hook token is not replaced by a new one.
TEST_F(Construction, AnUnavailableKeyringIsNotedAndNothingIsOverwritten) {
    secrets.put(QStringLiteral("hook_token"), "STORED-TOKEN");
    secrets.put(QStringLiteral("github_token"), "gh");
    secrets.setUnavailable(true);

    auto model = build();
    // Names that were never stored are expected as well: a store that does not answer cannot tell
    // a missing secret from a kept one, so each name read at start is noted.
    TextSet everyName;
    for (QLatin1StringView name : Keychain::startupSecretNames)
        everyName.insert(QString(name));
    EXPECT_EQ(unavailableSecrets(*model), everyName);
    EXPECT_TRUE(sourcesState(*model).secrets().empty());
    // The model does not have the stored token in this run. What matters is that whatever it uses
    // instead is not written back, which the write count and the stored item show.
    EXPECT_NE(agentsState(*model).hookToken, QStringLiteral("STORED-TOKEN"));
    EXPECT_EQ(secrets.writeCount(), 0);
    EXPECT_EQ(secrets.items().at(QStringLiteral("hook_token")), QByteArray("STORED-TOKEN"));
}

// F1: a state file sealed under a key that cannot be had now is left as it
// is, and no save of this run writes over it.
TEST_F(Construction, StateUnderAnUnavailableKeyIsNeverSavedOver) {
    {
        // A first run with a working store leaves a properly sealed state file with one card, the
        // file at stake below.
        auto model = build();
        addLoop(*model, test::loop(QStringLiteral("gmail:precious")));
        save(*model);
        ASSERT_EQ(coreState(*model).stateFile.writes, 1);
    }
    // Taken to compare byte for byte, since a rewrite with the same content would still be a
    // write.
    const QByteArray before = test::contents(statePath());
    // The first build left the key in memory. Without this reset the file would still open
    // although the store is out of reach, and the case would not be tested.
    LocalCipher::resetKeyCacheForTesting();
    secrets.setUnavailable(true);

    auto model = build();
    EXPECT_TRUE(coreState(*model).loops().empty());
    // Gives the save something new to write, so the count of 0 below cannot be put down to an
    // unchanged state.
    addLoop(*model, test::loop(QStringLiteral("gmail:new")));
    save(*model);
    EXPECT_EQ(coreState(*model).stateFile.writes, 0);
    EXPECT_EQ(test::contents(statePath()), before);
    // Nothing moved aside: the state file and the widget's file alone.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"state.json", "widget.json"}));
}

TEST_F(Construction, AnUndecodableStateIsSetAsideAndTheSideFilesStillLoad) {
    // Well-formed JSON, but a required list is missing, so it cannot be decoded as a state.
    ASSERT_NO_FATAL_FAILURE(test::put(statePath(), R"({"loops":[]})")); // no processedMessageIDs
    Interaction i{QStringLiteral("gmail:1"),
                  QStringLiteral("ana@x.com"),
                  QStringLiteral("Ana"),
                  LoopSource::gmail,
                  LoopKind::reply,
                  Interaction::Outcome::answered,
                  world->clock.now() - 100,
                  world->clock.now() - 50,
                  std::nullopt};
    // Written as the model writes it.
    ASSERT_TRUE(saveJSONFile(std::vector<Interaction>{i}, folder + QStringLiteral("/interactions.json"),
                             QStringLiteral("interactions")));

    auto model = build();
    // The file is renamed, not deleted: the old name is free for the next save and the content can
    // still be found under the new one.
    EXPECT_FALSE(QFile::exists(statePath()));
    const QStringList aside = QDir(folder).entryList({QStringLiteral("state-unreadable-*")}, QDir::Files);
    EXPECT_EQ(aside.size(), 1);
    // The interactions are in a file of their own, so a bad state file does not take them with it.
    ASSERT_EQ(listState(*model).interactions().size(), 1u);
    EXPECT_EQ(listState(*model).interactions()[0].loopID, QStringLiteral("gmail:1"));
}

// Something where the state or the user defaults should be that is no file
// to read (a FIFO would hold start-up for good, /dev/zero or a huge file would
// fill memory) is moved aside unread, and the model starts without it.
TEST_F(Construction, AStateOrDefaultsFileThatIsNoFileToReadIsSetAsideUnread) {
    // make puts the odd thing at the path it is given, and logged is a phrase the log must show
    // for it. The first two cases are refused for what they are, the third for its size.
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        const char* logged;
    };
    const Case cases[] = {
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "not a regular file"},
        {"a link to /dev/zero",
         [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
         "not a regular file"},
        {"a file of 4 GB",
         [](const QString& p) {
             // Growing an empty file gives the size without the content, so the case costs neither
             // time nor disk space.
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             ASSERT_TRUE(f.resize(qint64(4) << 30)); // sparse: takes no room
         },
         "larger than"},
    };
    // Building has not happened yet, so nothing else has made the settings folder that the odd
    // files go into.
    ASSERT_TRUE(QDir().mkpath(defaults->folder()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList paths = {statePath(), defaults->filePath()};
        // An ASSERT inside make only leaves that small function. The macro around the call is what
        // ends the test when a setup step failed.
        for (const QString& p : paths)
            ASSERT_NO_FATAL_FAILURE(c.make(p));
        // Capturing has to begin before the build, where the messages are written.
        test::LogCapture log;
        auto model = build();
        EXPECT_TRUE(coreState(*model).loops().empty());
        for (const QString& p : paths) {
            // lstat looks at the name itself. stat would follow the link to /dev/zero and report
            // on the device instead of the link left in the folder. That both names are free again
            // also lets the next case use them.
            struct stat st {};
            EXPECT_NE(::lstat(QFile::encodeName(p).constData(), &st), 0) << p.toStdString();
        }
        // Twice: once for the state and once for the user defaults.
        EXPECT_EQ(log.all().count(QLatin1String(c.logged)), 2) << log.all().toStdString();
    }
}

// At start the data and the settings folders are made private again, files
// set aside included, and the temporary files of saves killed midway go; one
// still being written stays. The desktop entries we write stay readable.
TEST_F(Construction, StartMakesTheDataFolderPrivateAndRemovesUnfinishedSaves) {
    const QString chat = folder + QStringLiteral("/Chat");
    const QString settings = defaults->folder();
    const QString outside = home() + QStringLiteral("/outside.json");
    const QString killed = folder + QStringLiteral("/.brx-write-AbC123");
    const QString underWay = chat + QStringLiteral("/.brx-write-XyZ789");
    const QString killedDefaults = settings + QStringLiteral("/.brx-write-DeF456");
    const QString entry = configHome() + QStringLiteral("/autostart/brenvix.desktop");
    // The order counts: the loop further down checks the first three by position, as the files in
    // the data folder that must end up private. A new entry belongs after them.
    const QStringList files = {folder + QStringLiteral("/chats-unreadable-1699999999.json"),
                               folder + QStringLiteral("/state-unreadable-1700000000.json"),
                               chat + QStringLiteral("/c.json"), killed, underWay, outside,
                               defaults->filePath(), killedDefaults, entry};
    for (const QString& f : files) {
        // The content is broken on purpose. For the user defaults this means the file is set aside
        // during the build, and the copy must be private as well.
        ASSERT_NO_FATAL_FAILURE(test::put(f, "[no json"));
        // Set by hand, because the mode a new file gets depends on the umask of whoever runs the
        // tests.
        ASSERT_EQ(::chmod(QFile::encodeName(f).constData(), 0644), 0);
    }
    for (const QString& d : {folder, chat, settings})
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), 0755), 0);
    // A link inside the data folder to a file outside it. Changing modes through it would alter a
    // file that is not the app's.
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/link.json")));
    // Another process saving holds the lock of its file.
    const int writing = ::open(QFile::encodeName(underWay).constData(), O_RDONLY | O_CLOEXEC);
    // The lock belongs to this open descriptor, so another open of the same file finds it taken
    // even within one process. That lets the test play the other process. It must be held until
    // the build is over.
    ASSERT_EQ(::flock(writing, LOCK_EX), 0);

    auto model = build();
    // The subfolder is covered too, not just the two top folders.
    for (const QString& d : {folder, chat, settings})
        EXPECT_EQ(test::fileMode(d), 0700u) << d.toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(test::fileMode(files[i]), 0600u) << files[i].toStdString();
    // Nobody holds a lock on these two, so they count as left by a dead save. The locked one has
    // the same kind of name and stays: the lock decides, not the name.
    EXPECT_FALSE(QFile::exists(killed));
    EXPECT_FALSE(QFile::exists(killedDefaults));
    EXPECT_TRUE(QFile::exists(underWay));
    EXPECT_EQ(test::fileMode(outside), 0644u); // links are not followed
    EXPECT_EQ(test::fileMode(entry), 0644u);
    const QStringList aside =
        QDir(defaults->folder()).entryList({QStringLiteral("defaults-unreadable-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    // It was 0644 when set aside, so the new name must not keep the old mode.
    EXPECT_EQ(test::fileMode(defaults->folder() + QLatin1Char('/') + aside[0]), 0600u);
    ::close(writing);
}

// ---- The snapshot

class SnapshotTest : public ::testing::Test {
  protected:
    // Fixes the model's now, from which the tests below count back their closing times.
    SnapshotTest() : modelOwned(test::modelEnv()) { coreState(model).exactNow = Timestamp{800000000}; }
    OwnedModel modelOwned;
    // Declared after modelOwned, which it refers to. The constructor's body runs after both are
    // ready and may use it.
    AppModel& model = *modelOwned;
};

TEST_F(SnapshotTest, AnEmptyModelSavesOnlyTheThreeRequiredLists) {
    // Optional parts with nothing in them are left out as keys, while these three are written even
    // when empty. They have to be: a state without its processed ids is refused on loading. The
    // comparison is exact, so it also pins the order of the keys.
    EXPECT_EQ(*encodeJson(makeSnapshot(model)),
              QByteArray(R"({"loops":[],"processedMessageIDs":[],"leftOut":[]})"));
}

TEST_F(SnapshotTest, KeepRuleForLoops) {
    const Timestamp now = coreState(model).exactNow;
    // name is also the id of the card, which is how a row finds its card in the snapshot. set
    // turns a plain open card into the case.
    struct Case {
        const char* name;
        std::function<void(Loop&)> set;
        bool kept;
    };
    const auto closed = [](Loop& l, Timestamp at) {
        l.status = LoopStatus::done;
        l.closedAt = at;
    };
    // A promise closed agoDays ago and tied to a Linear issue. It counts as still awaited there as
    // long as doneInLinear is absent. 29 days are 29 * 86400 = 2505600 seconds.
    const auto linearPromise = [&](Loop& l, double agoDays, bool doneThere) {
        l.kind = LoopKind::promise;
        closed(l, now - agoDays * 86400);
        PromiseRef& p = l.promise.emplace();
        p.linearIssue =
            LinearIssueRef{QStringLiteral("i"), QStringLiteral("ENG-1"), Url(QStringLiteral("https://l/i"))};
        if (doneThere) p.doneInLinear = now - 10;
    };
    // Closed cards normally stay for under two days: 172799 seconds is kept and 172800, exactly
    // two days, is not. Cards from GitHub and the calendar and those with a connector stay even
    // when closed 3.2e7 seconds ago, about 370 days. A promise awaited in Linear is kept at 29
    // days and dropped at 31, and once done there it falls back under the two days.
    const std::vector<Case> cases = {
        {"open", [](Loop&) {}, true},
        {"sample", [](Loop& l) { l.isDemo = true; }, false},
        {"agent question",
         [](Loop& l) {
             // A question from an agent is not saved although it is open, while the hand-off in
             // the next row is.
             l.source = LoopSource::claudeCode;
             l.kind = LoopKind::question;
         },
         false},
        {"agent hand-off",
         [](Loop& l) {
             l.source = LoopSource::codex;
             l.kind = LoopKind::handoff;
         },
         true},
        {"closed just under two days", [&](Loop& l) { closed(l, now - 172799); }, true},
        {"closed two days ago", [&](Loop& l) { closed(l, now - 172800); }, false},
        {"github closed a year ago",
         [&](Loop& l) {
             l.source = LoopSource::github;
             closed(l, now - 3.2e7);
         },
         true},
        {"calendar closed a year ago",
         [&](Loop& l) {
             l.source = LoopSource::calendar;
             closed(l, now - 3.2e7);
         },
         true},
        {"awaiting Linear, 29 days", [&](Loop& l) { linearPromise(l, 29, false); }, true},
        {"awaiting Linear, 31 days", [&](Loop& l) { linearPromise(l, 31, false); }, false},
        {"done in Linear", [&](Loop& l) { linearPromise(l, 29, true); }, false},
        {"connector item",
         [&](Loop& l) {
             closed(l, now - 3.2e7);
             l.connector.emplace();
         },
         true},
    };
    std::vector<Loop> loops;
    for (const Case& c : cases) {
        Loop l = test::loop(QString::fromLatin1(c.name));
        c.set(l);
        loops.push_back(l);
    }
    // All cards go into one model and one snapshot, so the rule is also shown to judge each card
    // by itself.
    coreState(model).setLoops(loops);
    const Snapshot s = makeSnapshot(model);
    for (const Case& c : cases) {
        const bool saved = std::any_of(s.loops.begin(), s.loops.end(),
                                       [&](const Loop& l) { return l.id == QString::fromLatin1(c.name); });
        EXPECT_EQ(saved, c.kept) << c.name;
    }
}

TEST_F(SnapshotTest, ReadThroughDatesAndHeldCopies) {
    // Each address shows another outcome. a has an account with a date of its own, so 5 replaces
    // the saved 1. b has an account without a date, so the saved 2 is dropped. c has no account,
    // so its saved 3 is carried on.
    sourcesState(model).savedReadThrough = {{QStringLiteral("a@x.com"), Timestamp{1}},
                                            {QStringLiteral("b@x.com"), Timestamp{2}},
                                            {QStringLiteral("c@x.com"), Timestamp{3}}};
    sourcesState(model).legacyReadThrough = Timestamp{7};
    sourcesState(model).mutateGoogleAccounts([](std::vector<GoogleAccount>& list) {
        // The third account is left without an address on purpose; the old shared date depends on
        // it below.
        list.resize(3);
        list[0].email = QStringLiteral("a@x.com");
        list[0].readThrough = Timestamp{5};
        list[1].email = QStringLiteral("b@x.com");
    });
    Loop sample = test::loop(QStringLiteral("z-sample"));
    sample.isDemo = true;
    // The sample is held like the others but must not be saved. The two real ones come out in the
    // order of their keys, "a" before "b", not in the order given here.
    coreState(model).setDeferredIncoming({{QStringLiteral("b"), test::loop(QStringLiteral("b"))},
                                          {QStringLiteral("a"), test::loop(QStringLiteral("a"))},
                                          {QStringLiteral("z-sample"), sample}});

    Snapshot s = makeSnapshot(model);
    const TimestampMap expected{{QStringLiteral("a@x.com"), Timestamp{5}},
                                {QStringLiteral("c@x.com"), Timestamp{3}}};
    EXPECT_EQ(s.readThrough, expected);
    EXPECT_EQ(s.inboxReadThrough, Timestamp{7}); // an account still has no address
    ASSERT_TRUE(s.heldLoops);
    ASSERT_EQ(s.heldLoops->size(), 2u);
    EXPECT_EQ((*s.heldLoops)[0].id, QStringLiteral("a"));

    // The account taken off is the one without an address. With an address on every account left,
    // the old shared date is no longer written.
    sourcesState(model).mutateGoogleAccounts([](std::vector<GoogleAccount>& list) { list.pop_back(); });
    EXPECT_FALSE(makeSnapshot(model).inboxReadThrough);
}

TEST_F(SnapshotTest, ApplyingRepairsLoopsAndRebuildsTheBookkeeping) {
    Snapshot s;
    // Two cards caught in the middle of sending. This one has a sendStartedAt, so the send may
    // have gone out; the next was merely waiting for its time.
    Loop interrupted = test::loop(QStringLiteral("sending-started"));
    interrupted.status = LoopStatus::sending;
    interrupted.sendAt = Timestamp{5};
    interrupted.sendStartedAt = Timestamp{4};
    Loop queued = test::loop(QStringLiteral("sending-queued"));
    queued.status = LoopStatus::sending;
    queued.sendAt = Timestamp{5};
    queued.sendInterrupted = false;
    Loop noReply = test::loop(QStringLiteral("noreply"));
    // A draft to an address that takes no replies is of no use, so applying removes it together
    // with the offered times.
    noReply.gmail.emplace().replyTo = QStringLiteral("no-reply@x.com");
    noReply.draft = QStringLiteral("Thanks!");
    noReply.timesOffered = Timestamp{9};
    // A copy that differs only in its id and in having been edited by the user. That edit is what
    // keeps the draft.
    Loop edited = noReply;
    edited.id = QStringLiteral("noreply-edited");
    edited.draftEditedAt = Timestamp{8};
    s.loops = {interrupted, queued, noReply, edited};
    // m1 was processed and is also listed as being read when the state was saved. Both its
    // entries, the plain one and the "star:" one, are taken out again, so the message is not
    // passed over as done. m2 stays.
    s.processedMessageIDs = {QStringLiteral("m1"), QStringLiteral("star:m1"), QStringLiteral("m2")};
    s.readingNow = TextList{QStringLiteral("m1")};
    SlackQuestion q1{QStringLiteral("C1"), QStringLiteral("1"), QStringLiteral("first"), Timestamp{1}};
    q1.thread = QStringLiteral("T");
    // Copied after the thread was set, so both questions fall under the key "C1:T" and the later
    // text wins. q3 has no thread and is filed under its channel alone, "C1", so three questions
    // leave two entries.
    SlackQuestion q2 = q1;
    q2.text = QStringLiteral("second");
    SlackQuestion q3{QStringLiteral("C1"), QStringLiteral("2"), QStringLiteral("no thread"), Timestamp{2}};
    s.slackQuestions = SlackQuestionList{q1, q2, q3};
    s.heldLoops = LossyList<Loop>{test::loop(QStringLiteral("held"))};
    coreState(model).setDeferredIncoming({{QStringLiteral("old"), test::loop(QStringLiteral("old"))}});
    // Filled so that clearing it can be seen. It describes what was last written, which no longer
    // fits the model once another state has been applied.
    coreState(model).stateFile.written = StateFile::Written{Snapshot{}, {}};

    applySnapshot(model, s);

    EXPECT_FALSE(coreState(model).stateFile.written);
    const auto find = [&](const char* id) { return *findLoop(model, QString::fromLatin1(id)); };
    // Both go back to open and neither is sent by itself after a restart. Only the one whose send
    // had begun is marked as interrupted.
    EXPECT_EQ(find("sending-started").status, LoopStatus::open);
    EXPECT_FALSE(find("sending-started").sendAt);
    EXPECT_EQ(find("sending-started").sendInterrupted, true);
    EXPECT_EQ(find("sending-queued").status, LoopStatus::open);
    EXPECT_EQ(find("sending-queued").sendInterrupted, false);
    EXPECT_FALSE(find("noreply").draft);
    EXPECT_FALSE(find("noreply").timesOffered);
    EXPECT_EQ(find("noreply-edited").draft, QStringLiteral("Thanks!"));
    EXPECT_FALSE(sourcesState(model).processedIDs.contains(QStringLiteral("m1")));
    EXPECT_FALSE(sourcesState(model).processedIDs.contains(QStringLiteral("star:m1")));
    EXPECT_TRUE(sourcesState(model).processedIDs.contains(QStringLiteral("m2")));
    ASSERT_EQ(sourcesState(model).slackQuestions.size(), 2u);
    EXPECT_EQ(sourcesState(model).slackQuestions.at(QStringLiteral("C1:T")).text, QStringLiteral("second"));
    EXPECT_EQ(sourcesState(model).slackQuestions.at(QStringLiteral("C1")).text, QStringLiteral("no thread"));
    // The held copy went through the intake; the old hold is gone.
    EXPECT_TRUE(findLoop(model, QStringLiteral("held")));
    // The holds are replaced by those of the snapshot, not added to. The old one is not turned
    // into a card either.
    EXPECT_FALSE(coreState(model).deferredIncoming().contains(QStringLiteral("old")));
    EXPECT_FALSE(findLoop(model, QStringLiteral("old")));
}

TEST_F(SnapshotTest, OneAccountTakesTheOldReadThroughDateTwoDoNot) {
    Snapshot s;
    s.inboxReadThrough = Timestamp{7};
    // With a single account there is no doubt whose date the old shared one was, so it gets the 7.
    sourcesState(model).mutateGoogleAccounts([](std::vector<GoogleAccount>& list) {
        list.resize(1);
        list[0].email = QStringLiteral("a@x.com");
    });
    applySnapshot(model, s);
    EXPECT_EQ(sourcesState(model).googleAccounts()[0].readThrough, Timestamp{7});

    // The first account still has the 7 from the first round. With two accounts the shared date
    // could belong to either, so applying the same snapshot gives it to neither and also clears
    // the one already there.
    sourcesState(model).mutateGoogleAccounts([](std::vector<GoogleAccount>& list) {
        list.resize(2);
        list[1].email = QStringLiteral("b@x.com");
    });
    applySnapshot(model, s);
    EXPECT_FALSE(sourcesState(model).googleAccounts()[0].readThrough);
    EXPECT_FALSE(sourcesState(model).googleAccounts()[1].readThrough);
}

// The written-promise scan's times and failure counts survive a restart, so
// that a restart neither widens the look back nor forgets a failing message.
TEST_F(SnapshotTest, WrittenPromiseBookkeepingComesBack) {
    const QString me = QStringLiteral("me@x.com");
    dayState(model).writtenPromisesLookedAt = {{me, Timestamp{100}}};
    dayState(model).writtenPromisesReadAt = {{me, Timestamp{90}}};
    dayState(model).writtenPromiseFailures = {{QStringLiteral("m1"), 2}};
    const Snapshot s = makeSnapshot(model);
    // Emptied between saving and applying, so the values checked below can only have come out of
    // the snapshot.
    dayState(model).writtenPromisesLookedAt.clear();
    dayState(model).writtenPromisesReadAt.clear();
    dayState(model).writtenPromiseFailures.clear();
    applySnapshot(model, s);
    EXPECT_EQ(dayState(model).writtenPromisesLookedAt, (TextMap<Timestamp>{{me, Timestamp{100}}}));
    EXPECT_EQ(dayState(model).writtenPromisesReadAt, (TextMap<Timestamp>{{me, Timestamp{90}}}));
    EXPECT_EQ(dayState(model).writtenPromiseFailures, (TextMap<qint64>{{QStringLiteral("m1"), 2}}));
    EXPECT_FALSE(Snapshot{}.writtenPromiseFailures); // nothing to keep writes no key
}

TEST_F(SnapshotTest, AfterSavingStoppedNothingIsWritten) {
    QTemporaryDir dir;
    coreState(model).stateFile.url = dir.path() + QStringLiteral("/state.json");
    // Must be set before either way of saving is tried.
    coreState(model).savingStopped = true;
    scheduleSave(model);
    // Set by hand, so that saveNow finds a save waiting even if scheduleSave did nothing. Both the
    // scheduled and the direct way have to respect the stop.
    coreState(model).saveScheduled = true;
    saveNow(model);
    EXPECT_EQ(coreState(model).stateFile.writes, 0);
    EXPECT_FALSE(QFile::exists(*coreState(model).stateFile.url));
}

// An install from before versions were recorded counts as having agreed to
// data sharing only when onboarded, undecided, and with an own AI key or a
// Google account.
TEST(DataSharingConsent, SettledOnlyForUndecidedEarlierInstallsWithAKeyOrAccount) {
    // set fills the preferences and the secrets of one install before they are handed to the
    // model. agreed tells whether an agreement date must be there afterwards.
    struct Case {
        const char* name;
        std::function<void(Preferences&, TextMap<QString>&)> set;
        bool agreed;
    };
    // Used by every row but "not onboarded", so that in the other refused rows it is something
    // else that stops the agreement.
    const auto onboarded = [](Preferences& p) { p.hasOnboarded = true; };
    const std::vector<Case> cases = {
        {"own OpenAI key",
         [&](Preferences& p, TextMap<QString>& s) {
             onboarded(p);
             s[QStringLiteral("openai_api_key")] = QStringLiteral("k");
         },
         true},
        {"own Anthropic key",
         [&](Preferences& p, TextMap<QString>& s) {
             onboarded(p);
             s[QStringLiteral("anthropic_api_key")] = QStringLiteral("k");
         },
         true},
        {"Google account",
         [&](Preferences& p, TextMap<QString>&) {
             onboarded(p);
             p.googleAccounts = {QStringLiteral("a@x.com")};
         },
         true},
        {"nothing connected", [&](Preferences& p, TextMap<QString>&) { onboarded(p); }, false},
        {"not onboarded",
         [](Preferences&, TextMap<QString>& s) { s[QStringLiteral("openai_api_key")] = QStringLiteral("k"); },
         false},
        {"version recorded",
         [&](Preferences& p, TextMap<QString>& s) {
             onboarded(p);
             p.lastVersionRun = QStringLiteral("1.0");
             s[QStringLiteral("openai_api_key")] = QStringLiteral("k");
         },
         false},
        {"withdrawn",
         [&](Preferences& p, TextMap<QString>& s) {
             onboarded(p);
             p.dataSharingWithdrawnAt = Timestamp{1};
             s[QStringLiteral("openai_api_key")] = QStringLiteral("k");
         },
         false},
    };
    for (const Case& c : cases) {
        // A new model for each row, so that an agreement recorded for one cannot carry over to the
        // next.
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        // Starts from the model's own preferences, so a row changes just the fields it is about.
        Preferences p = coreState(model).prefs();
        TextMap<QString> stored;
        c.set(p, stored);
        coreState(model).setPrefs(p);
        sourcesState(model).setSecrets(stored);
        // Comes after both setters, because the decision needs the preferences and the secrets
        // together.
        data::settleDataSharingConsent(model);
        EXPECT_EQ(coreState(model).prefs().dataSharingAgreedAt.has_value(), c.agreed) << c.name;
        // The agreement is dated with the model's now, not with some time in the past.
        if (c.agreed) {
            EXPECT_EQ(coreState(model).prefs().dataSharingAgreedAt, coreState(model).exactNow) << c.name;
        }
    }
}

// ---- Change detection

TEST(ChangeDetection, EqualValuesTellNoOneAndEveryRealChangeIsAnnounced) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // The spies are attached before the first change and count every signal from then on.
    QSignalSpy toasts(&coreState(model), &CoreState::toastChanged);
    QSignalSpy closings(&dayState(model), &DayState::dayClosedChanged);
    Toast toast;
    toast.id = QStringLiteral("t1");
    toast.text = QStringLiteral("Done");

    coreState(model).setToast(std::nullopt); // absent to absent
    coreState(model).setToast(toast);
    coreState(model).setToast(toast); // a copy, same id
    Toast sameWords = toast;
    // The words are the same but the id is new, so this is another toast and has to be announced.
    sameWords.id = QStringLiteral("t2");
    coreState(model).setToast(sameWords);
    coreState(model).setToast(std::nullopt);
    // Five calls, three signals: the first toast, the one with the new id, and the removal.
    // Setting nothing over nothing and setting an equal copy are silent.
    EXPECT_EQ(toasts.count(), 3);

    DayClosed closed{Timestamp{1}, Timestamp{2}, Timestamp{3}, toast};
    dayState(model).setDayClosed(closed);
    dayState(model).setDayClosed(closed);
    // The times stay equal, so a comparison that left out the toast inside would miss this change.
    closed.undo.newerTookOver = true; // only the undo toast differs
    dayState(model).setDayClosed(closed);
    // Two of the three calls count: the first, and the one with the changed undo toast. The repeat
    // in between is silent.
    EXPECT_EQ(closings.count(), 2);
}

} // namespace
} // namespace brx
