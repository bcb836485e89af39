// Deleting everything against a real Secret Service: every item of the app's
// service is gone afterwards, each name the app knows reads as missing, and
// the erase reports nothing left.

#include "foundation/Keychain.h"
#include "platform/SecretStore.h"
#include "tests/support/TestKeyring.h"
#include "ui/Notifier.h"
#include "windows/EraseAllData.h"

#include "tests/support/Async.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace brx::erase_keyring_test {
namespace {

// Writes a secret under each name the app knows, runs the whole erase on a temporary data folder,
// then reads each name back through a store of its own, so the result doesn't rest on the erase's
// own report.
TEST(EraseKeyring, NothingOfTheAppStaysInTheKeyring) {
    if (!test::inTestKeyring())
        GTEST_SKIP() << "runs only inside tests/run-with-keyring.sh";
    // Without a store set for testing, Keychain writes to the same service that `store` reads
    // below.
    setSecretStoreForTesting(nullptr);
    LibsecretStore store;
    for (const QString& name : {QString(Keychain::githubToken), QString(Keychain::slackUserToken),
                                QString(Keychain::hookToken), QString(Keychain::brenvixSession),
                                Keychain::googleTokensItem(QStringLiteral("ann@example.com"))})
        ASSERT_TRUE(Keychain::write(QStringLiteral("secret"), name)) << name.toStdString();

    QTemporaryDir home;
    EraseLocations where;
    where.dataFolder = home.filePath(QStringLiteral("Brenvix"));
    // Made beforehand, so that its absence at the end shows the erase removed it.
    ASSERT_TRUE(QDir().mkpath(*where.dataFolder));
    Notifier notifier;
    // Swallows notifications, so the erase shows none on the desktop.
    notifier.deliver = [](const Notifier::Notification&) {};
    EXPECT_EQ(test::finish(eraseAllLocalData(where, notifier)), TextList{});

    // Missing is a definite answer: a keyring that can't be read gives unavailable and fails here.
    for (const QString& name : {QString(Keychain::githubToken), QString(Keychain::slackUserToken),
                                QString(Keychain::hookToken), QString(Keychain::brenvixSession),
                                Keychain::googleTokensItem(QStringLiteral("ann@example.com"))})
        EXPECT_EQ(store.read(name).outcome, SecretRead::Outcome::missing) << name.toStdString();
    EXPECT_FALSE(QDir(*where.dataFolder).exists());
}

} // namespace
} // namespace brx::erase_keyring_test
