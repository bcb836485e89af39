// The model's secrets against a real Secret Service (GNOME Keyring): the
// writes saveSecret hands to the keyring's worker land in the order they
// were asked. Acts only inside tests/run-with-keyring.sh.

#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "platform/SecretStore.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/TestKeyring.h"

#include <gtest/gtest.h>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
namespace {

TEST(SaveSecretKeyring, WritesOfOneItemAskedInARowLandInThatOrder) {
    if (!test::inTestKeyring())
        GTEST_SKIP() << "runs only inside tests/run-with-keyring.sh";
    setSecretStoreForTesting(nullptr);
    LibsecretStore store;
    ASSERT_TRUE(store.removeAll());
    AppModelEnv env = test::modelEnv();
    env.secrets = &store;
    OwnedModel model{env};
    const QString item = QStringLiteral("openai_api_key");
    // Each burst ends on a different kind of change.
    const struct {
        std::vector<QString> values;
        std::optional<QByteArray> stored;
    } bursts[] = {
        {{QStringLiteral("sk-1"), QString(), QStringLiteral("sk-3"), QStringLiteral("sk-4")}, "sk-4"},
        {{QStringLiteral("sk-5"), QStringLiteral("sk-6"), QString()}, std::nullopt},
    };
    for (const auto& burst : bursts) {
        std::vector<QCoro::Task<bool>> writes;
        for (const QString& value : burst.values)
            writes.push_back(saveSecret(*model, value, item));
        for (QCoro::Task<bool>& write : writes)
            EXPECT_TRUE(test::finish(std::move(write)));
        const SecretRead read = store.read(item);
        EXPECT_EQ(read.outcome, burst.stored ? SecretRead::Outcome::found : SecretRead::Outcome::missing);
        EXPECT_EQ(read.value, burst.stored.value_or(QByteArray()));
    }
}

} // namespace
} // namespace brx
