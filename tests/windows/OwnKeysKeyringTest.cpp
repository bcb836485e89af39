// The Advanced tab's own keys against GNOME Keyring: a committed key is in
// the keyring, an emptied one is gone, and with the keyring locked the field
// says it was not saved. Acts only inside tests/run-with-keyring.sh (for
// instance: tests/run-with-keyring.sh build/tests/tests_windows
// --gtest_filter=OwnKeysKeyring*); anywhere else the tests skip.
#include "windows/OwnKeys.h"

#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Interaction.h"
#include "platform/SecretStore.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TestKeyring.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace brx::windows::keyring {
namespace {

constexpr int kGithub = int(KeyField::github);

struct KeysOnKeyring {
    AppModelEnv env() {
        AppModelEnv e = test::modelEnv();
        e.secrets = &store;
        return e;
    }
    LibsecretStore store;
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;
    OwnKeys keys;
    KeysOnKeyring() { keys.setModel(model); }
    void enter(const QString& text) {
        keys.type(kGithub, text);
        keys.commit(KeyField::github);
    }
    QString problem() const { return keys.fields()[kGithub].toMap().value(QStringLiteral("problem")).toString(); }
};

TEST(OwnKeysKeyring, ACommittedKeyIsInTheKeyringAndAnEmptiedOneIsGone) {
    if (!test::inTestKeyring())
        GTEST_SKIP() << "runs only inside tests/run-with-keyring.sh";
    KeysOnKeyring k;
    k.enter(QStringLiteral(" ghp_keyring\n"));
    EXPECT_EQ(k.problem(), QString());
    // A read goes to the keyring's worker after the write handed to it.
    const SecretRead read = k.store.read(QStringLiteral("github_token"));
    EXPECT_EQ(read.outcome, SecretRead::Outcome::found);
    EXPECT_EQ(read.value, QByteArray("ghp_keyring"));
    k.enter(QString());
    EXPECT_EQ(k.store.read(QStringLiteral("github_token")).outcome, SecretRead::Outcome::missing);
}

TEST(OwnKeysKeyring, ALockedKeyringSaysNotSaved) {
    if (!test::inTestKeyring())
        GTEST_SKIP() << "runs only inside tests/run-with-keyring.sh";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRENVIX_KEYRING_CHILD"), QStringLiteral("own-keys-locked"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // A keyring of its own: locking it leaves this one alone.
    child.start(qEnvironmentVariable("BRENVIX_KEYRING_SCRIPT"),
                {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=OwnKeysKeyringChild.Locked")});
    ASSERT_TRUE(child.waitForFinished(60000)) << "child did not finish";
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
}

// Run only as the child of the test above.
TEST(OwnKeysKeyringChild, Locked) {
    if (qgetenv("BRENVIX_KEYRING_CHILD") != "own-keys-locked" || !test::inTestKeyring())
        GTEST_SKIP();
    KeysOnKeyring k;
    ASSERT_TRUE(test::lockDefaultKeyring());
    k.enter(QStringLiteral("ghp_locked"));
    // The keyring's answer comes from its worker, once it refused.
    EXPECT_EQ(k.problem(), QString());
    ASSERT_TRUE(test::spinUntil([&] { return !k.problem().isEmpty(); }));
    EXPECT_EQ(k.problem(), QStringLiteral("Not saved: the keyring is locked or unavailable."));
}

} // namespace
} // namespace brx::windows::keyring
