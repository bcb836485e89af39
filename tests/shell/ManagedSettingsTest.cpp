/*
 * Checks how forced settings are read from a JSON file, when such a file is ignored, and how its
 * values reach the preferences and the model. managedSettingsFile() gives a reference that can be
 * assigned, and the fixture points it at a file in a temporary home, so
 * shell::applyManagedSettings() reads the same file that writeManaged() writes. The reader is
 * tested by itself first, then the merge into Preferences, then both together on a live model. The
 * last test is about the widget file's path.
 */
#include "shell/ManagedSettings.h"

#include "foundation/AppFolder.h"
#include "model/CoreState.h"
#include "state/Preferences.h"
#include "model/AppModel.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {
namespace {

using test::LogCapture;

class ManagedSettingsTest : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        // Kept for TearDown to put back: the assignment below changes state that outlives this
        // test.
        saved_ = managedSettingsFile();
        // A file of this test's user stands in for root's.
        file_ = {home() + QStringLiteral("/managed.json"), ::getuid()};
        managedSettingsFile() = file_;
    }
    void TearDown() override {
        managedSettingsFile() = saved_;
        TempHome::TearDown();
    }
    // A failed ASSERT in here returns from this helper alone: the test is marked as failed, but
    // its caller runs on.
    void writeManaged(const QByteArray& bytes, mode_t mode = 0644) {
        QFile f(file_.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // The mode is set by chmod because the umask cuts down the mode of a new file, and a file
        // that is written again keeps its old one.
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
    // An empty expected value means that the file does not force that setting. In the third case
    // 1, "false" and null are not converted, and a key spelled with a small k is not matched, so
    // nothing is forced. In the fourth an unknown key does not stop its neighbour from being read.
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
    EXPECT_EQ(readManagedValues(file_).slackWhenAway, true);
    writeManaged(json, 0444);
    EXPECT_EQ(readManagedValues(file_).slackWhenAway, true);

    struct Case {
        mode_t mode;
        uid_t owner;
        const char* logged;
    };
    // 0664 has the group's write bit and 0646 the others'. 0644 passes on its mode and fails on
    // the owner alone: the file belongs to this user while the reader is told to expect the next
    // user id.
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

    // The path is still that of the third case, managed-3.json. A folder takes the file's place
    // there, and it is refused because it is not a regular file.
    QFile::remove(file_.path);
    ASSERT_TRUE(QDir().mkpath(file_.path));
    EXPECT_EQ(readManagedValues(file_), ManagedValues{});
    ASSERT_TRUE(QDir().rmdir(file_.path));

    LogCapture log;
    EXPECT_EQ(readManagedValues(file_), ManagedValues{}); // no file: nothing forced, nothing logged
    EXPECT_EQ(readManagedValues({home() + QStringLiteral("/no/such/folder/managed.json"), 0}),
              ManagedValues{});
    EXPECT_TRUE(log.all().isEmpty()) << log.all().toStdString();
}

TEST_F(ManagedSettingsTest, AppliesOnlyWhatDiffers) {
    Preferences p;
    EXPECT_FALSE(applyManagedValues(p, {}));
    EXPECT_FALSE(applyManagedValues(p, {true, false, true, true})); // the defaults already
    EXPECT_EQ(p, Preferences::defaults());

    // The third value is empty, so agentsReadList keeps its default, true, while the other three
    // change.
    EXPECT_TRUE(applyManagedValues(p, {false, true, std::nullopt, false}));
    EXPECT_FALSE(p.keepsConnections);
    EXPECT_TRUE(p.slackWhenAway);
    EXPECT_TRUE(p.agentsReadList);
    EXPECT_FALSE(p.contextSearch);
    Preferences expected;
    expected.keepsConnections = false;
    expected.slackWhenAway = true;
    expected.contextSearch = false;
    EXPECT_EQ(p, expected);
}

TEST_F(ManagedSettingsTest, TheModelTakesForcedValuesWithOneNotice) {
    AppModel model;
    QSignalSpy changed(&model.core(), &CoreState::prefsChanged);
    shell::applyManagedSettings(model);
    EXPECT_EQ(changed.count(), 0); // no file

    writeManaged(R"({"AgentsReadList":false,"ContextSearch":false})");
    shell::applyManagedSettings(model);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(model.core().prefs().agentsReadList);
    EXPECT_FALSE(model.core().prefs().contextSearch);
    // The values are in force already, so nothing differs and the count of notices stays at 1.
    shell::applyManagedSettings(model);
    EXPECT_EQ(changed.count(), 1);

    // Setting the settings cannot undo what is forced.
    model.core().setPrefs(Preferences::defaults());
    // The defaults just passed in have both of these on, so false here shows that the forced
    // values were laid over them again.
    EXPECT_FALSE(model.core().prefs().agentsReadList);
    EXPECT_FALSE(model.core().prefs().contextSearch);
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
