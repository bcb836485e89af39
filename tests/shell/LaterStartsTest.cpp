// One instance per user: a later start hands its link to the running one over
// the user's socket and ends; the running one opens it and shrugs off
// whatever else comes over the socket.

#include "shell/LaterStarts.h"

#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "platform/SchemeHandler.h"
#include "platform/SingleInstance.h"
#include "tests/support/Async.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TempHome.h"
#include "ui/ShowMainWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brx {
namespace {

// Runs each test in a home of its own and counts the requests to show the main window instead of
// opening one. The running instance and the later starts meet at the same socket path.
class LaterStarts : public test::TempHome {
  protected:
    void SetUp() override {
        TempHome::SetUp();
        setMainWindowShower([this] { ++windowShown; });
        // The path depends on the environment (XDG_RUNTIME_DIR, else TMPDIR), so it is worked out
        // only after the base class has set up.
        socket = SingleInstance::defaultSocketPath();
    }
    void TearDown() override {
        // The shower set above holds a pointer to this fixture, so it is cleared before the
        // fixture goes.
        setMainWindowShower({});
        TempHome::TearDown();
    }

    // A later start, on a thread of its own: its waits block, and the
    // running instance answers on this thread's event loop.
    bool laterStart(const QStringList& arguments) {
        // -1 while the thread is still at work, then 1 if the request was handed over or 0 if not.
        // It is atomic because the thread writes it while this one polls.
        std::atomic<int> result = -1;
        std::thread start([&] {
            SingleInstance later(socket);
            result = later.forward(shell::startRequest(arguments)) ? 1 : 0;
        });
        // Joining first would stop this thread's event loop, and the running instance could then
        // not answer the start being waited for. After a timeout the join is still needed:
        // destroying a std::thread that was not joined ends the whole program.
        const bool ended = test::spinUntil([&] { return result >= 0; });
        start.join();
        return ended && result == 1;
    }

    QString socket;
    int windowShown = 0;
};

TEST_F(LaterStarts, ASecondStartHandsItsLinkToTheFirstAndShouldEnd) {
    EXPECT_TRUE(socket.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + u'/'));
    // No instance runs yet: the first start keeps running.
    EXPECT_FALSE(SingleInstance(socket).forward(QString()));

    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // Without this the link would go to the welcome window, as the next test shows.
    coreState(model).mutatePrefs([](Preferences& p) { p.hasOnboarded = true; });
    // The id holds a slash, so the link below writes it as %2F, and it must come back as the one
    // id a/b, not as two path parts.
    addLoop(model, test::loop(QStringLiteral("a/b")));
    SingleInstance first(socket);
    ASSERT_TRUE(first.listen());
    shell::serveLaterStarts(model, first, {QStringLiteral("brenvix")}, {});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(socket).constData(), &info), 0);
    // The mask drops the file type bits. With 0600, Linux lets no other ordinary user connect,
    // since connecting needs write permission on the socket file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(laterStart({QStringLiteral("brenvix"), QStringLiteral("brenvix://card/a%2Fb")}));
    // The later start may get its answer before the link has been opened here, so the test waits
    // for the card.
    ASSERT_TRUE(test::spinUntil([&] { return listState(model).shownLoopID().has_value(); }));
    EXPECT_EQ(listState(model).shownLoopID(), QStringLiteral("a/b"));
    EXPECT_EQ(windowShown, 1);

    // A bare reopen (an argument that is no link is not passed on).
    EXPECT_TRUE(laterStart({QStringLiteral("brenvix"), QStringLiteral("file:///etc/passwd")}));
    // The count goes from 1 to 2: a start without a usable link still succeeds and brings the
    // window up again.
    EXPECT_TRUE(test::spinUntil([&] { return windowShown == 2; }));
}

TEST_F(LaterStarts, BeforeOnboardingALinkGoesToTheWelcomeWindowAndTheMainWindowStaysClosed) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    ASSERT_FALSE(coreState(model).prefs().hasOnboarded);
    SingleInstance first(socket);
    ASSERT_TRUE(first.listen());
    QStringList opened;
    // The callback stands in for opening a window by its id. Comparing the whole list below shows
    // that welcome was asked for once and nothing else was.
    shell::serveLaterStarts(model, first, {QStringLiteral("brenvix")},
                            [&](const QString& id) { opened.append(id); });

    EXPECT_TRUE(laterStart({QStringLiteral("brenvix"), QStringLiteral("brenvix://open")}));
    EXPECT_TRUE(test::spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("welcome")});
    EXPECT_EQ(windowShown, 0);
}

TEST_F(LaterStarts, WhatOtherProgramsWriteIsRefusedAndTheInstanceGoesOn) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // The card exists so that the good link at the end has something to open.
    addLoop(model, test::loop(QStringLiteral("x")));
    SingleInstance first(socket);
    ASSERT_TRUE(first.listen());
    shell::serveLaterStarts(model, first, {}, {});
    test::LogCapture log;

    // Writes raw bytes to the socket, past SingleInstance::forward, so that they need not form a
    // proper request. Waiting for the other side to hang up means each message has been dealt with
    // before the next is sent.
    const auto send = [&](const QByteArray& bytes) {
        QLocalSocket raw;
        raw.connectToServer(socket);
        ASSERT_TRUE(raw.waitForConnected(1000));
        raw.write(bytes);
        raw.flush();
        EXPECT_TRUE(test::spinUntil([&] { return raw.state() == QLocalSocket::UnconnectedState; }, 1000))
            << "the running instance never closed the connection";
    };
    // Ten bytes over the limit and with no newline, so the length alone has to end the read.
    send(QByteArray(SingleInstance::kMaxMessageBytes + 10, 'a'));
    // This and the next two are whole lines of valid UTF-8 that fail as links: a broken percent
    // escape, a foreign scheme, and a path step in place of a card id. They account for the three
    // refusals counted in the log below.
    send("brenvix://card/a%zz\n");
    send("https://evil.example/\n");
    send("brenvix://card/..\n");
    send("\xff\xfe\n");
    EXPECT_FALSE(listState(model).shownLoopID());
    EXPECT_EQ(windowShown, 0);
    const QString lines = log.all();
    EXPECT_TRUE(lines.contains(QStringLiteral("too long"))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("not UTF-8"))) << lines.toStdString();
    EXPECT_GE(lines.count(QStringLiteral("refused a link")), 3) << lines.toStdString();

    // A proper link still gets through after all the refusals, on the same listening instance.
    EXPECT_TRUE(laterStart({QStringLiteral("brenvix"), QStringLiteral("brenvix://card/x")}));
    EXPECT_TRUE(test::spinUntil([&] { return listState(model).shownLoopID() == QStringLiteral("x"); }));
}

TEST_F(LaterStarts, WithoutARuntimeFolderTheSocketLivesInAPrivateFolderOfTheUser) {
    qunsetenv("XDG_RUNTIME_DIR");
    // Kept as an optional because an unset TMPDIR is not the same as an empty one, and the end of
    // the test restores whichever it was.
    const std::optional<QByteArray> tmpBefore =
        qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
    const QString tmp = home() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(tmp));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    // The folder name carries the user's number, so users who share a temporary folder get
    // separate ones: user 1000 would get brenvix-1000.
    const QString spot = tmp + QStringLiteral("/brenvix-%1").arg(::getuid());

    // Someone else's link in its place is not used.
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/elsewhere")));
    // The link leads to a real folder made by this same user, so being a link is the only reason
    // left for the empty path.
    ASSERT_TRUE(QFile::link(home() + QStringLiteral("/elsewhere"), spot));
    EXPECT_TRUE(SingleInstance::defaultSocketPath().isEmpty());
    ASSERT_TRUE(QFile::remove(spot));

    // With the spot free again, asking for the path also creates the folder, which the check of
    // its mode relies on.
    const QString path = SingleInstance::defaultSocketPath();
    EXPECT_EQ(path, spot + QStringLiteral("/brenvix"));
    struct stat info {};
    // lstat looks at the entry itself, where stat would follow a link and report on its target.
    // Mode 0700 keeps other users from reaching the socket inside.
    ASSERT_EQ(::lstat(QFile::encodeName(spot).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    if (tmpBefore) qputenv("TMPDIR", *tmpBefore);
    else qunsetenv("TMPDIR");
}

TEST_F(LaterStarts, TheLinkHandlerIsInstalledForTheScheme) {
    const QString path = installSchemeHandler(QStringLiteral("/opt/my apps/brenvix"));
    EXPECT_EQ(path, dataHome() + QStringLiteral("/applications/brenvix.desktop"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(file.readAll());
    // The newlines on both sides make this match a whole line of the entry, not part of a longer
    // one.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=x-scheme-handler/brenvix;\n")));
    // The space in the path calls for the quotes. The %u, which the desktop replaces with the
    // link, stays outside them because a desktop entry allows no field codes inside a quoted
    // argument.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/my apps/brenvix\" %u\n"))) << entry.toStdString();
    // A plain path stays bare: xdg-open reads no quotes.
    EXPECT_TRUE(schemeHandlerEntry(QStringLiteral("/usr/bin/brenvix")).contains(QStringLiteral("\nExec=/usr/bin/brenvix %u\n")));
}

} // namespace
} // namespace brx
