// What a start reads from outside the data folder (the link handler's desktop
// entry, the autostart entry, the managed settings) may be anything at all: a
// FIFO would hold the start for good, a link to /dev/zero or a huge file would
// fill memory. Each reader comes back at once and leaves the thing alone, or,
// for the link handler's entry, which is ours, puts a good entry in its place.

#include "foundation/LoginItem.h"
#include "platform/SchemeHandler.h"
#include "platform/SingleInstance.h"
#include "shell/LaterStarts.h"
#include "state/ManagedSettings.h"
#include "tests/support/Files.h"
#include "tests/support/TempHome.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brx {
namespace {

// Far more than any of these reads takes; far less than reading 1.5 GB.
constexpr qint64 kPromptlyMs = 500;
constexpr qint64 kHugeSize = qint64(1536) << 20;

struct Damage {
    const char* what;
    std::function<void(const QString&)> make;
    mode_t type; // of what is at the path, unfollowed
};

const Damage kDamages[] = {
    {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, S_IFIFO},
    {"a link to /dev/zero", [](const QString& p) { ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), p)); },
     S_IFLNK},
    {"a file of 1.5 GB",
     [](const QString& p) {
         QFile f(p);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_TRUE(f.resize(kHugeSize)); // sparse: takes no room
     },
     S_IFREG},
    {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p + QStringLiteral("/inside"))); }, S_IFDIR},
};

mode_t typeAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

// Makes the damage at `path`, in place of whatever was there.
void putDamage(const Damage& damage, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (typeAt(path) == S_IFDIR) QDir(path).removeRecursively();
    else QFile::remove(path);
    damage.make(path);
}

class StartFiles : public test::TempHome {
  protected:
    QString handlerEntry() const { return dataHome() + QStringLiteral("/applications/brenvix.desktop"); }
    const QString program = QStringLiteral("/usr/bin/brenvix");
};

TEST_F(StartFiles, TheLinkHandlerEntryIsReplacedByAGoodOneUnlessAFolderHoldsItsPlace) {
    const QString path = handlerEntry();
    const QByteArray good = schemeHandlerEntry(program).toUtf8();
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        ASSERT_NO_FATAL_FAILURE(putDamage(d, path));
        QElapsedTimer took;
        took.start();
        const QString installed = installSchemeHandler(program);
        EXPECT_LT(took.elapsed(), kPromptlyMs);
        if (d.type == S_IFDIR) {
            EXPECT_TRUE(installed.isEmpty());
            EXPECT_EQ(typeAt(path), S_IFDIR);
            EXPECT_TRUE(QFileInfo::exists(path + QStringLiteral("/inside")));
            continue;
        }
        EXPECT_EQ(installed, path);
        EXPECT_EQ(typeAt(path), S_IFREG);
        EXPECT_EQ(test::contents(path), good);
        EXPECT_EQ(test::fileMode(path), 0644u);
    }
}

TEST_F(StartFiles, TheAutostartEntryAndTheManagedSettingsAreReadPromptlyAndLeftAlone) {
    const QString autostart = LoginItem::autostartFilePath();
    ASSERT_EQ(autostart, configHome() + QStringLiteral("/autostart/brenvix.desktop"));
    const ManagedSettingsFile managed{home() + QStringLiteral("/managed.json"), ::getuid()};
    for (const Damage& d : kDamages) {
        SCOPED_TRACE(d.what);
        for (const QString& p : {autostart, managed.path})
            ASSERT_NO_FATAL_FAILURE(putDamage(d, p));
        QElapsedTimer took;
        took.start();
        LoginItem::opensAtLogin();
        EXPECT_EQ(readManagedValues(managed), ManagedValues{});
        EXPECT_LT(took.elapsed(), kPromptlyMs);
        for (const QString& p : {autostart, managed.path}) {
            EXPECT_EQ(typeAt(p), d.type) << p.toStdString();
            if (d.type == S_IFREG) {
                EXPECT_EQ(QFileInfo(p).size(), kHugeSize) << p.toStdString();
            }
        }
    }
}

// The start hands the entry to a worker; its own way to the first window
// touches no file of the desktop's.
TEST_F(StartFiles, AStartGoesOnAtOnceAndAWorkerPutsTheEntryRight) {
    ASSERT_NO_FATAL_FAILURE(putDamage(kDamages[0], handlerEntry()));
    QElapsedTimer took;
    took.start();
    const std::unique_ptr<SingleInstance> instance = shell::claimInstance({QStringLiteral("brenvix")});
    EXPECT_LT(took.elapsed(), kPromptlyMs);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    EXPECT_EQ(typeAt(handlerEntry()), S_IFREG);
    EXPECT_TRUE(test::contents(handlerEntry()).contains("MimeType=x-scheme-handler/brenvix;"));
}

} // namespace
} // namespace brx
