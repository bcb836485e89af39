// The notice that the desktop shows no tray icon, against a real notification
// daemon (dunst, tests/run-with-session-bus.sh --notification-daemon): what
// reaches the daemon is read off the bus itself (dbus-monitor), each call
// matched with the daemon's answer. Without a tray the notice arrives once, 8
// seconds after the first start that follows the first run; a later start, a
// start before the first run ends and, with a tray on the display
// (--tray-host: trayer beside dunst), any start sends nothing.

#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "platform/UserDefaults.h"
#include "shell/Tasks.h"
#include "shell/Tray.h"
#include "state/Preferences.h"
#include "tests/notifications/TestBus.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "ui/NotificationDelegate.h"
#include "ui/Notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace brx {
namespace {

// The calls to the notification service on the test's bus and the answers to
// them, as dbus-monitor prints them.
class BusWatch {
  public:
    // One Notify call, with the number the daemon answered (once it has).
    struct Notified {
        QString appName, summary, body;
        std::optional<quint32> number;
    };

    BusWatch() : probe_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("probe"))) {
        monitor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&monitor_, &QProcess::readyReadStandardOutput,
                         [this] { out_ += QString::fromUtf8(monitor_.readAllStandardOutput()); });
        monitor_.start(QStringLiteral("dbus-monitor"),
                       {QStringLiteral("--session"),
                        QStringLiteral("type='method_call',interface='org.freedesktop.Notifications'"),
                        QStringLiteral("type='method_return'")});
    }
    ~BusWatch() {
        monitor_.kill();
        monitor_.waitForFinished();
        QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    }
    BusWatch(const BusWatch&) = delete;
    BusWatch& operator=(const BusWatch&) = delete;

    // Waits until the monitor has printed everything sent on the bus before
    // this call: a call of our own goes through the bus after it and shows
    // in the monitor after it. It is sent again while the monitor is not
    // watching yet.
    bool sync() {
        const qsizetype before = probes();
        QElapsedTimer sinceSent;
        return test::spinUntil([&] {
            if (!sinceSent.isValid() || sinceSent.elapsed() > 200) {
                probe_.asyncCall(QDBusMessage::createMethodCall(test::kNotificationService, test::kNotificationPath,
                                                                test::kNotificationService,
                                                                QStringLiteral("GetServerInformation")));
                sinceSent.start();
            }
            return probes() > before;
        });
    }

    std::vector<Notified> notified() const {
        std::vector<Notified> found;
        for (const Message& call : messages()) {
            if (call.kind != u"method call" || call.member != u"Notify" || call.args.size() < 5) continue;
            Notified n{text(call.args[0]), text(call.args[3]), text(call.args[4]), std::nullopt};
            for (const Message& answer : messages())
                if (answer.kind == u"method return" && answer.destination == call.sender &&
                    answer.replySerial == call.serial && !answer.args.isEmpty())
                    n.number = answer.args[0].section(QLatin1Char(' '), 1).toUInt();
            found.push_back(n);
        }
        return found;
    }

  private:
    struct Message {
        QString kind, sender, destination, serial, replySerial, member;
        QStringList args; // the top-level arguments, as printed
    };

    // The value of a printed string argument.
    static QString text(const QString& arg) {
        static const QRegularExpression string(QStringLiteral("^string \"(.*)\"$"));
        const QRegularExpressionMatch m = string.match(arg);
        return m.hasMatch() ? m.captured(1) : QString();
    }

    // The whole lines printed so far, as messages.
    std::vector<Message> messages() const {
        static const QRegularExpression header(QStringLiteral(
            R"(^(method call|method return|signal|error) time=\S+ sender=(\S+) -> destination=(\S+) serial=(\d+))"
            R"((?: reply_serial=(\d+))?(?:.*; member=(\S+))?)"));
        std::vector<Message> found;
        QStringList lines = out_.split(QLatin1Char('\n'));
        lines.removeLast(); // not ended yet
        for (const QString& line : lines) {
            const QRegularExpressionMatch m = header.match(line);
            if (m.hasMatch())
                found.push_back({m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5),
                                 m.captured(6), {}});
            else if (!found.empty() && line.startsWith(QLatin1String("   ")) && line.size() > 3 && line[3] != u' ')
                found.back().args << line.mid(3);
        }
        return found;
    }

    qsizetype probes() const {
        const QString me = probe_.baseService();
        return std::ranges::count_if(messages(), [&](const Message& m) {
            return m.kind == u"method call" && m.sender == me && m.member == u"GetServerInformation";
        });
    }

    QDBusConnection probe_;
    QProcess monitor_;
    QString out_;
};

// One start of the app on the defaults file `defaults`: the model with only
// the start's menu-bar check running, its notifications going to the bus.
struct Start {
    Start(const QString& defaultsFile, bool onboarded) : defaults(defaultsFile) {
        AppModelEnv env = world.env();
        env.defaults = &defaults;
        model = makeModel(env);
        coreState(*model).savingStopped = true;
        coreState(*model).mutatePrefs([&](Preferences& p) { p.hasOnboarded = onboarded; });
        listState(*model).notifier->setAnswers(answers);
        test::quietTaskBeats(*model, true);
        taskBeats(*model).menuBarCheck = shell::defaultTaskBeats().menuBarCheck;
        shell::startTasks(*model);
    }
    ~Start() { shell::stopTasks(*model); }
    // Whether the menu-bar check has run to its end.
    bool checked() const { return !listState(*model).tasks.front().isRunning(); }
    bool told() const { return defaults.boolValue(QStringLiteral("iconHiddenTold")).value_or(false); }

    test::ModelWorld world;
    UserDefaults defaults;
    std::shared_ptr<NotificationDelegate> answers = std::make_shared<NotificationDelegate>();
    ModelHolder model;
};

class IconHiddenOnDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::withRealDaemon())
            GTEST_SKIP()
                << "needs a real notification daemon: tests/run-with-session-bus.sh --notification-daemon";
        ASSERT_TRUE(watch.sync()) << "dbus-monitor does not watch the bus";
    }
    // Starts the app, lets 8 seconds pass on its clock and waits until the
    // check has run and whatever it sent has reached the bus.
    void startAndCheck(Start& start) {
        start.world.clock.advance(8);
        ASSERT_TRUE(test::spinUntil([&] { return start.checked(); }));
        ASSERT_TRUE(watch.sync());
    }

    QTemporaryDir home;
    QString defaultsFile = home.filePath(QStringLiteral("defaults.json"));
    BusWatch watch;
};

TEST_F(IconHiddenOnDesktop, WithoutATrayItComesOnceEightSecondsAfterTheFirstRun) {
    if (test::withTrayHost())
        GTEST_SKIP() << "a tray shows the icon here";
    ASSERT_TRUE(shell::Tray::menuBarIconHidden());
    {
        Start first(defaultsFile, true);
        first.world.clock.advance(7.9);
        ASSERT_TRUE(watch.sync());
        EXPECT_TRUE(watch.notified().empty());

        first.world.clock.advance(0.1);
        ASSERT_TRUE(test::spinUntil([&] {
            const std::vector<BusWatch::Notified> notes = watch.notified();
            return !notes.empty() && notes.front().number;
        })) << "no answered Notify reached the daemon";
        ASSERT_TRUE(test::spinUntil([&] { return first.checked(); }));
        ASSERT_TRUE(watch.sync());
        const std::vector<BusWatch::Notified> notes = watch.notified();
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(notes[0].appName, QStringLiteral("Brenvix"));
        EXPECT_EQ(notes[0].summary, QStringLiteral("Brenvix has no tray icon here"));
        EXPECT_EQ(notes[0].body, QStringLiteral("Open Brenvix again from your apps, or click here."));
        ASSERT_TRUE(notes[0].number);
        EXPECT_GT(*notes[0].number, 0u);
        EXPECT_EQ(first.answers->identifierOf(*notes[0].number), QStringLiteral("icon-hidden"));
        EXPECT_TRUE(first.told());
    }

    // The next start, on the same defaults file, sends nothing.
    Start next(defaultsFile, true);
    startAndCheck(next);
    EXPECT_EQ(watch.notified().size(), 1u);
}

TEST_F(IconHiddenOnDesktop, NothingBeforeTheFirstRunEnds) {
    Start start(defaultsFile, false);
    startAndCheck(start);
    EXPECT_TRUE(watch.notified().empty());
    EXPECT_FALSE(start.told());
}

TEST_F(IconHiddenOnDesktop, NothingWhileATrayShowsTheIcon) {
    if (!test::withTrayHost())
        GTEST_SKIP() << "needs a tray: runs only under tests/run-with-session-bus.sh --tray-host";
    // trayer takes a moment to start.
    ASSERT_TRUE(test::spinUntil([] { return !shell::Tray::menuBarIconHidden(); }, 10000));
    Start start(defaultsFile, true);
    startAndCheck(start);
    EXPECT_TRUE(watch.notified().empty());
    EXPECT_FALSE(start.told());
}

} // namespace
} // namespace brx
