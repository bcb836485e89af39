/*
 * Checks how a desktop file in the autostart folder is written, judged and removed to make the
 * program open at login. The fixture works out the expected path on its own and can plant a file
 * there, so the tests see both what the code writes and how it reads entries made by others. Exec
 * lines are parsed with GLib instead of being compared as text, so the quoting style may change as
 * long as the same single argument comes out.
 */
#include "foundation/LoginItem.h"

#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <glib.h>
#include <sys/stat.h>

namespace brx {
namespace {

class LoginItemTest : public test::TempHome {
protected:
    QString entryPath() const { return configHome() + QStringLiteral("/autostart/brenvix.desktop"); }
    // A failed ASSERT here returns from this helper only; the calling test records the failure and
    // goes on. The file is closed when f goes out of scope, so the text is on disk before the
    // caller reads it.
    void writeEntry(const QByteArray& text) {
        QDir().mkpath(QFileInfo(entryPath()).path());
        QFile f(entryPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
};

// The program an entry starts, read the way GLib's launcher reads it: the
// entry value unescaped, "%%" expanded, then split by shell quoting rules.
QString launchedProgram(const QByteArray& entry) {
    GKeyFile* file = g_key_file_new();
    QString program;
    if (g_key_file_load_from_data(file, entry.constData(), gsize(entry.size()), G_KEY_FILE_NONE, nullptr)) {
        // Undoes the key file escapes, the first of two layers. One backslash inside shell double
        // quotes is written as two, and the key file doubles those to four; this call brings them
        // back to two and the shell parser to one.
        gchar* exec = g_key_file_get_string(file, "Desktop Entry", "Exec", nullptr);
        const QByteArray expanded = QByteArray(exec ? exec : "").replace("%%", "%");
        g_free(exec);
        gint argc = 0;
        gchar** argv = nullptr;
        // A path that was not quoted, such as "/opt/My Apps/Brenvix", splits into two arguments
        // and leaves the result empty, so the comparison fails.
        if (g_shell_parse_argv(expanded.constData(), &argc, &argv, nullptr) && argc == 1)
            program = QString::fromUtf8(argv[0]);
        // Runs after a failed parse too, which is why argv starts as null: g_strfreev accepts
        // that.
        g_strfreev(argv);
    }
    g_key_file_free(file);
    return program;
}

TEST(LoginItemExec, EveryPathComesBackAsOneArgument) {
    const QString paths[] = {
        QStringLiteral("/usr/bin/brenvix"),
        QStringLiteral("/opt/My Apps/Brenvix"),
        QStringLiteral("/opt/100%/brenvix %u"),
        QStringLiteral("/opt/\"quoted\"/'single'/b"),
        QStringLiteral("/opt/back\\slash/b"),
        QStringLiteral("/opt/$HOME/`id`/b"),
        QStringLiteral("/opt/semi;colon&amp|pipe<>~#*?()/b"),
        QStringLiteral("/opt/tab\there/line\nbreak/b"),
        QStringLiteral("/opt/\u00fcml\u00e4ut/\u65e5\u672c/b"),
    };
    for (const QString& path : paths)
        EXPECT_EQ(launchedProgram(LoginItem::desktopEntry(path)), path) << path.toStdString();
}

TEST_F(LoginItemTest, OnWritesTheEntryAndOffRemovesIt) {
    EXPECT_FALSE(LoginItem::opensAtLogin());
    EXPECT_EQ(LoginItem::autostartFilePath(), entryPath());

    ASSERT_TRUE(LoginItem::setOpensAtLogin(true));
    EXPECT_TRUE(LoginItem::opensAtLogin());
    QFile f(entryPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // The entry must start the running executable, which here is the test binary itself.
    EXPECT_EQ(launchedProgram(text), QCoreApplication::applicationFilePath());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(entryPath()).constData(), &st), 0);
    // The mask keeps the set-id and sticky bits in the comparison, so the mode has to be exactly
    // owner read and write, all others read.
    EXPECT_EQ(st.st_mode & 07777, 0644u);

    ASSERT_TRUE(LoginItem::setOpensAtLogin(true)); // again: still one entry, still on
    EXPECT_TRUE(LoginItem::opensAtLogin());

    ASSERT_TRUE(LoginItem::setOpensAtLogin(false));
    EXPECT_FALSE(QFile::exists(entryPath()));
    EXPECT_FALSE(LoginItem::opensAtLogin());
    EXPECT_TRUE(LoginItem::setOpensAtLogin(false)); // nothing to remove
}

TEST_F(LoginItemTest, HiddenEntryCountsAsOff) {
    struct Case {
        const char* text;
        bool on;
    };
    // An existing file means on, even an empty one, unless its [Desktop Entry] group says
    // Hidden=true. Spaces around the equals sign and CRLF line ends do not matter, but case does:
    // "True" leaves it on. A commented line or the same key in another group has no effect.
    const Case cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=x\n", true},
        {"[Desktop Entry]\nExec=x\nHidden=true\n", false},
        {"[Desktop Entry]\nExec=x\nHidden = true\n", false},
        {"[Desktop Entry]\r\nExec=x\r\nHidden=true\r\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
        {"[Desktop Entry]\nHidden=True\n", true},
        {"[Desktop Entry]\n#Hidden=true\n", true},
        {"[Desktop Entry]\nExec=x\n[Desktop Action new]\nHidden=true\n", true},
        {"", true},
    };
    for (const Case& c : cases) {
        writeEntry(c.text);
        EXPECT_EQ(LoginItem::opensAtLogin(), c.on) << c.text;
    }
    // Turning it on replaces a hidden entry.
    writeEntry("[Desktop Entry]\nHidden=true\n");
    ASSERT_TRUE(LoginItem::setOpensAtLogin(true));
    EXPECT_TRUE(LoginItem::opensAtLogin());
}

TEST_F(LoginItemTest, ConfigFolderFollowsXdgRules) {
    // The XDG rules accept only an absolute path here, so a relative one counts as unset and the
    // folder falls back to .config under HOME.
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(LoginItem::autostartFilePath(), home() + QStringLiteral("/.config/autostart/brenvix.desktop"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(LoginItem::autostartFilePath(), home() + QStringLiteral("/.config/autostart/brenvix.desktop"));
    // XDG_CONFIG_HOME is already unset, so nothing is left to build a path from: the path is
    // empty, turning on fails and the state reads as off.
    qunsetenv("HOME");
    EXPECT_TRUE(LoginItem::autostartFilePath().isEmpty());
    EXPECT_FALSE(LoginItem::setOpensAtLogin(true));
    EXPECT_FALSE(LoginItem::opensAtLogin());
}

TEST_F(LoginItemTest, FailureIsReported) {
    // A file where the autostart folder should be.
    QFile blocker(configHome() + QStringLiteral("/autostart"));
    // Opening for writing creates an empty regular file, so no folder of that name can be made and
    // the entry cannot be written.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto r = LoginItem::setOpensAtLogin(true);
    ASSERT_FALSE(r);
    EXPECT_FALSE(r.error().isEmpty());
    EXPECT_FALSE(LoginItem::opensAtLogin());
}

} // namespace
} // namespace brx
