// The Advanced tab's own keys against an in-memory keyring: what a commit
// writes (trimmed, only when changed, empty deletes), the moments that
// commit, a reload that leaves a field being edited alone, and a refused
// write that says it was not saved, once the keyring answered.
#include "windows/OwnKeys.h"

#include "model/AgentDecision.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/HeldSecretStore.h"
#include "tests/support/ModelEnv.h"
#include "windows/SimpleSettingsWindow.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx::windows {
namespace {

class OwnKeysTest : public ::testing::Test {
  protected:
    AppModelEnv env() {
        AppModelEnv e = test::modelEnv();
        e.secrets = &store;
        return e;
    }
    int at(KeyField field) const { return int(field); }
    QString problem(const OwnKeys& keys, KeyField field) const {
        return keys.fields()[at(field)].toMap().value(QStringLiteral("problem")).toString();
    }
    test::FakeSecretStore store;
    OwnedModel modelOwned{env()};
    AppModel& model = *modelOwned;
};

// The simple look keeps help off the page: a field's help shows under the
// pointer there, and as a line under the field in the full look.
TEST_F(OwnKeysTest, TheSimpleLookShowsTheFieldsHelpUnderThePointer) {
    SettingsView full(model);
    SimpleSettingsView simple(model);
    OwnKeys keys;
    keys.setView(&full);
    EXPECT_FALSE(keys.helpAsTip());
    keys.setView(&simple);
    EXPECT_TRUE(keys.helpAsTip());
    EXPECT_EQ(keys.fields()[at(KeyField::anthropic)].toMap().value(QStringLiteral("help")).toString(),
              QStringLiteral("Billed by Anthropic. With it, Claude writes the drafts."));
}

TEST_F(OwnKeysTest, ACommitWritesTheTrimmedTextOnlyWhenItChanged) {
    struct Case {
        const char* name;
        const char* stored; // nullptr: nothing stored
        const char* typed;
        bool written;
        const char* after; // nullptr: no item
    };
    const Case cases[] = {
        {"new key", nullptr, "sk-1", true, "sk-1"},
        {"pasted with a newline", nullptr, "  sk-2\n", true, "sk-2"},
        {"the stored value again", "sk-3", "sk-3 ", false, "sk-3"},
        {"only spaces, nothing stored", nullptr, "   ", false, nullptr},
        {"emptied", "sk-4", "", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString item = QStringLiteral("openai_api_key");
        saveSecret(model, c.stored ? QString::fromUtf8(c.stored) : QString(), item);
        OwnKeys keys;
        keys.setModel(model);
        const int writes = store.writeCount();
        keys.type(at(KeyField::openAI), QString::fromUtf8(c.typed));
        keys.commit(KeyField::openAI);
        EXPECT_EQ(store.writeCount() > writes, c.written && c.after);
        EXPECT_EQ(secret(model, item), c.after ? std::optional(QString::fromUtf8(c.after)) : std::nullopt);
        // After a commit, written or not, the field shows what is stored now.
        EXPECT_EQ(keys.text(at(KeyField::openAI)), c.after ? QString::fromUtf8(c.after) : QString());
        EXPECT_EQ(keys.fields()[at(KeyField::openAI)].toMap().value(QStringLiteral("empty")).toBool(), !c.after);
    }
}

TEST_F(OwnKeysTest, ReturnFocusLeavingAndGoingAwayCommit) {
    auto keys = std::make_unique<OwnKeys>();
    keys->setModel(model);
    keys->focusField(at(KeyField::github));
    keys->type(at(KeyField::github), QStringLiteral("ghp_1"));
    keys->submit();
    EXPECT_EQ(secret(model, QStringLiteral("github_token")), QStringLiteral("ghp_1"));

    // Straight from one field to the next: the first is saved at once.
    keys->focusField(at(KeyField::slackUser));
    keys->type(at(KeyField::slackUser), QStringLiteral("xoxp-1"));
    keys->focusField(at(KeyField::slackApp));
    EXPECT_EQ(secret(model, QStringLiteral("slack_user_token")), QStringLiteral("xoxp-1"));

    // Typed and never left: saved when the tab goes.
    keys->type(at(KeyField::slackApp), QStringLiteral("xapp-1"));
    EXPECT_FALSE(secret(model, QStringLiteral("slack_app_token")));
    keys.reset();
    EXPECT_EQ(secret(model, QStringLiteral("slack_app_token")), QStringLiteral("xapp-1"));
}

// The masked field is given a stand-in, never the key: erasing it erases the
// key, typing over it replaces the key.
TEST_F(OwnKeysTest, TheMaskedFieldHoldsAStandInForTheStoredKey) {
    saveSecret(model, QStringLiteral("sk-secret"), QStringLiteral("openai_api_key"));
    OwnKeys keys;
    keys.setModel(model);
    const int field = at(KeyField::openAI);
    const QString standIn = keys.shown(field);
    EXPECT_EQ(standIn.size(), 8);
    EXPECT_FALSE(standIn.contains(QStringLiteral("sk")));
    EXPECT_EQ(keys.shown(at(KeyField::github)), QString()) << "nothing stored, nothing shown";

    keys.type(field, standIn + QStringLiteral("sk-new"));
    keys.commit(KeyField::openAI);
    EXPECT_EQ(secret(model, QStringLiteral("openai_api_key")), QStringLiteral("sk-new"));

    // Erasing one stand-in character empties the field: its "Not set" shows
    // before the commit.
    QSignalSpy changed(&keys, &OwnKeys::changed);
    keys.type(field, standIn.left(7));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(keys.fields()[field].toMap().value(QStringLiteral("empty")).toBool());
    keys.commit(KeyField::openAI);
    EXPECT_FALSE(secret(model, QStringLiteral("openai_api_key")));
    EXPECT_EQ(keys.shown(field), QString());
}

TEST_F(OwnKeysTest, AReloadFromElsewhereLeavesTheEditedFieldAsTyped) {
    OwnKeys keys;
    keys.setModel(model);
    keys.type(at(KeyField::anthropic), QStringLiteral("half-typed"));
    // A sign-in elsewhere stores two tokens.
    saveSecret(model, QStringLiteral("xoxp-9"), QStringLiteral("slack_user_token"));
    saveSecret(model, QStringLiteral("other"), QStringLiteral("anthropic_api_key"));
    EXPECT_EQ(keys.text(at(KeyField::slackUser)), QStringLiteral("xoxp-9"));
    EXPECT_EQ(keys.text(at(KeyField::anthropic)), QStringLiteral("half-typed"));
    EXPECT_TRUE(keys.edited(KeyField::anthropic));
}

TEST_F(OwnKeysTest, ARefusedWriteSaysNotSavedUntilAWriteIsTaken) {
    OwnKeys keys;
    keys.setModel(model);
    store.setWritesFail(true);
    keys.type(at(KeyField::googleSecret), QStringLiteral("secret-1"));
    keys.commit(KeyField::googleSecret);
    EXPECT_EQ(problem(keys, KeyField::googleSecret), QStringLiteral("Not saved: the keyring is locked or unavailable."));
    // Kept for this run all the same.
    EXPECT_EQ(secret(model, QStringLiteral("google_client_secret")), QStringLiteral("secret-1"));
    EXPECT_EQ(problem(keys, KeyField::openAI), QString());

    store.setWritesFail(false);
    keys.type(at(KeyField::googleSecret), QStringLiteral("secret-2"));
    keys.commit(KeyField::googleSecret);
    EXPECT_EQ(problem(keys, KeyField::googleSecret), QString());
    EXPECT_EQ(store.items().at(QStringLiteral("google_client_secret")), QByteArray("secret-2"));
}

// The keyring held by its unlock prompt: a commit returns at once with the
// model holding the key; the field says nothing while the write is out, and
// "Not saved…" only once the keyring refused. An answer to a write that a
// later one replaced says nothing, and one that comes after the tab went
// touches nothing.
TEST(OwnKeysHeld, NotSavedShowsOnlyOnceTheKeyringRefused) {
    const QString notSaved = QStringLiteral("Not saved: the keyring is locked or unavailable.");
    const QString item = QStringLiteral("github_token");
    test::HeldSecretStore store;
    AppModelEnv env = test::modelEnv();
    env.secrets = &store;
    OwnedModel owned{env};
    AppModel& model = *owned;
    store.takeAllOut();
    auto keys = std::make_unique<OwnKeys>();
    keys->setModel(model);
    const auto problem = [&] {
        return keys->fields()[int(KeyField::github)].toMap().value(QStringLiteral("problem")).toString();
    };
    int changes = 0;
    QObject::connect(keys.get(), &OwnKeys::changed, [&] { ++changes; });

    keys->type(int(KeyField::github), QStringLiteral("ghp_1"));
    keys->commit(KeyField::github);
    EXPECT_EQ(secret(model, item), QStringLiteral("ghp_1"));
    EXPECT_EQ(store.out(), 1u);
    EXPECT_EQ(store.waited, 0);
    EXPECT_EQ(problem(), QString());
    const int before = changes;
    store.answerAndSettle(false);
    EXPECT_EQ(problem(), notSaved);
    EXPECT_GT(changes, before) << "the view reads the fields again";
    EXPECT_EQ(secret(model, item), QStringLiteral("ghp_1")) << "kept for this run";

    // A new value: the earlier refusal no longer shows while it is out.
    keys->type(int(KeyField::github), QStringLiteral("ghp_2"));
    keys->commit(KeyField::github);
    EXPECT_EQ(problem(), QString());
    store.answerAndSettle(true);
    EXPECT_EQ(problem(), QString());
    EXPECT_EQ(store.items.at(item), "ghp_2");

    // Two writes out: the first one's refusal says nothing, the last one's does.
    keys->type(int(KeyField::github), QStringLiteral("ghp_3"));
    keys->commit(KeyField::github);
    keys->type(int(KeyField::github), QStringLiteral("ghp_4"));
    keys->commit(KeyField::github);
    store.answerAndSettle(false);
    EXPECT_EQ(problem(), QString());
    store.answerAndSettle(false);
    EXPECT_EQ(problem(), notSaved);

    // Typed and left as the tab goes: committed, and answered after.
    keys->type(int(KeyField::github), QStringLiteral("ghp_5"));
    keys.reset();
    EXPECT_EQ(secret(model, item), QStringLiteral("ghp_5"));
    store.answerAndSettle(false);
    EXPECT_EQ(store.items.at(item), "ghp_2");
    EXPECT_EQ(store.waited, 0);
}

} // namespace
} // namespace brx::windows
