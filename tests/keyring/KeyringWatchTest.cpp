// The watch of the keyring for the moments it may answer what it could not,
// against GNOME Keyring (tests/run-with-keyring.sh), each in a child with a
// keyring of its own: a collection locked and unlocked again, and a keyring
// that starts on a session bus where there was none. In both the store then
// reads what it could not.

#include "platform/KeyringWatch.h"
#include "platform/SecretStore.h"
#include "tests/support/Async.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TestKeyring.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx {
namespace {

const QString kWatchedItem = QStringLiteral("github_token");

// Every signal and answer the Secret Service sent before now has reached
// this process's receivers: an answer of it comes after them.
void settleKeyringSignals() {
    QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
        QDBus::Block, 5000);
    QCoreApplication::processEvents();
}

TEST(KeyringWatch, TellsAnUnlockAndAKeyringThatStartsLate) {
    if (!test::inTestKeyring())
        GTEST_SKIP() << "runs only inside tests/run-with-keyring.sh";
    {
        SCOPED_TRACE("unlocked");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRENVIX_KEYRING_CHILD"), QStringLiteral("watch-unlock"));
        test::runKeyringChild(QStringLiteral("KeyringWatchChild.Unlock"), env, true);
    }
    {
        SCOPED_TRACE("started late");
        // A bus with no services to start, and a home of the child's own
        // for the keyring it starts there.
        test::TestHome home;
        ASSERT_TRUE(home.ready());
        test::TestSessionBus bus(home.path("bus"), QStringLiteral("late-keyring-bus"));
        ASSERT_FALSE(bus.address().isEmpty());
        QProcessEnvironment env = home.environment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        env.insert(QStringLiteral("BRENVIX_KEYRING_TEST_BUS"), bus.address());
        env.insert(QStringLiteral("BRENVIX_KEYRING_CHILD"), QStringLiteral("watch-late"));
        test::runKeyringChild(QStringLiteral("KeyringWatchChild.StartsLate"), env, false);
    }
}

// Run only as children of the test above.
// Locking says nothing; unlocking tells once (the service tells it by two
// signals), and the item the store could not read is read.
TEST(KeyringWatchChild, Unlock) {
    if (qgetenv("BRENVIX_KEYRING_CHILD") != "watch-unlock" || !test::inTestKeyring())
        GTEST_SKIP();
    LibsecretStore store;
    ASSERT_TRUE(store.write(kWatchedItem, "gh-kept"));
    KeyringWatch watch(QDBusConnection::sessionBus());
    QSignalSpy told(&watch, &KeyringWatch::mayAnswer);

    ASSERT_TRUE(test::lockDefaultKeyring());
    settleKeyringSignals();
    EXPECT_EQ(told.count(), 0);
    EXPECT_EQ(store.read(kWatchedItem).outcome, SecretRead::Outcome::unavailable);

    ASSERT_TRUE(test::unlockDefaultKeyring());
    ASSERT_TRUE(test::spinUntil([&] { return told.count() > 0; }));
    settleKeyringSignals();
    EXPECT_EQ(told.count(), 1);
    const SecretRead read = store.read(kWatchedItem);
    EXPECT_EQ(read.outcome, SecretRead::Outcome::found);
    EXPECT_EQ(read.value, "gh-kept");
}

// No Secret Service at first: reads are unavailable; the keyring starts and
// the watch is told, and the same store now reads and writes there.
TEST(KeyringWatchChild, StartsLate) {
    if (qgetenv("BRENVIX_KEYRING_CHILD") != "watch-late" || !test::inTestKeyring())
        GTEST_SKIP();
    LibsecretStore store;
    KeyringWatch watch(QDBusConnection::sessionBus());
    QSignalSpy told(&watch, &KeyringWatch::mayAnswer);
    EXPECT_EQ(store.read(kWatchedItem).outcome, SecretRead::Outcome::unavailable);

    test::StartedKeyring keyring;
    ASSERT_TRUE(keyring.start(QProcessEnvironment::systemEnvironment(), test::kTestKeyringPassword));
    EXPECT_TRUE(test::spinUntil([&] { return told.count() > 0; }, 10000));

    EXPECT_EQ(store.read(kWatchedItem).outcome, SecretRead::Outcome::missing);
    EXPECT_TRUE(store.write(kWatchedItem, "gh-late"));
    EXPECT_EQ(store.read(kWatchedItem).value, "gh-late");
}

} // namespace
} // namespace brx
