// The secret store and the local cipher against a real Secret Service (GNOME
// Keyring). Run through tests/run-with-keyring.sh, which gives the program a
// session bus and keyring of its own; run any other way, every test skips, so
// that the user's own keyring is never touched.

#include "BuildConfig.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "platform/SecretStore.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <future>
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include "tests/support/Async.h"
#include "tests/support/TestKeyring.h"

namespace brx {
namespace {

using LocalCipher::Problem;

const QString kKeyItem = QStringLiteral("local_data_key");

using test::inTestKeyring;

// Straight libsecret calls, independent of the code under test.
const SecretSchema* schemaNamed(const char* name) {
    static SecretSchema ours{}, other{};
    SecretSchema& s = qstrcmp(name, BRENVIX_SERVICE_NAME) == 0 ? ours : other;
    s.name = name;
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return &s;
}

std::optional<QByteArray> rawLookup(const char* service, const char* account) {
    GError* error = nullptr;
    gchar* v = secret_password_lookup_sync(schemaNamed(service), nullptr, &error, "service", service, "account",
                                           account, nullptr);
    if (error)
        g_error_free(error);
    if (!v)
        return std::nullopt;
    QByteArray out(v);
    secret_password_free(v);
    return out;
}

bool rawStore(const char* service, const char* account, const char* value) {
    return secret_password_store_sync(schemaNamed(service), SECRET_COLLECTION_DEFAULT, account, value, nullptr,
                                      nullptr, "service", service, "account", account, nullptr);
}

// Items of our service (all of them, locked or not), optionally of one name.
int countItems(const char* account = nullptr) {
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, nullptr);
    if (!service)
        return -1;
    GHashTable* attributes = account ? secret_attributes_build(schemaNamed(BRENVIX_SERVICE_NAME), "service",
                                                               BRENVIX_SERVICE_NAME, "account", account, nullptr)
                                     : secret_attributes_build(schemaNamed(BRENVIX_SERVICE_NAME), "service",
                                                               BRENVIX_SERVICE_NAME, nullptr);
    GList* items = secret_service_search_sync(service, schemaNamed(BRENVIX_SERVICE_NAME), attributes,
                                              SECRET_SEARCH_ALL, nullptr, nullptr);
    const int n = int(g_list_length(items));
    g_list_free_full(items, g_object_unref);
    g_hash_table_unref(attributes);
    g_object_unref(service);
    return n;
}

// AES-256-GCM decryption straight from OpenSSL: nonce = bytes 4-15, tag =
// the last 16 bytes.
std::optional<QByteArray> independentOpen(const QByteArray& sealed, const QByteArray& key) {
    if (sealed.size() < 32 || key.size() != 32)
        return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(sealed.constData());
    const int n = int(sealed.size() - 32);
    QByteArray plain(n, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    bool ok = EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.constData()), p + 4) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &len, p + 16, n) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, const_cast<unsigned char*>(p + 16 + n)) == 1 &&
              EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? std::optional(plain) : std::nullopt;
}

class Keyring : public ::testing::Test {
protected:
    void SetUp() override {
        if (!inTestKeyring())
            GTEST_SKIP() << "runs only inside tests/run-with-keyring.sh";
        setSecretStoreForTesting(nullptr);
        LocalCipher::resetKeyCacheForTesting();
        QString error;
        ASSERT_TRUE(store.removeAll(&error)) << error.toStdString();
    }
    void TearDown() override { LocalCipher::resetKeyCacheForTesting(); }
    LibsecretStore store;
};

TEST_F(Keyring, ReadsWritesReplacesAndRemoves) {
    EXPECT_EQ(store.read(QStringLiteral("github_token")).outcome, SecretRead::Outcome::missing);

    QString error;
    ASSERT_TRUE(store.write(QStringLiteral("github_token"), "first", &error)) << error.toStdString();
    ASSERT_TRUE(store.write(QStringLiteral("github_token"), "second", &error)) << error.toStdString();
    const SecretRead r = store.read(QStringLiteral("github_token"));
    EXPECT_EQ(r.outcome, SecretRead::Outcome::found);
    EXPECT_EQ(r.value, "second");
    EXPECT_EQ(countItems("github_token"), 1);
    // What an outside tool sees: the item under our service and its name.
    EXPECT_EQ(rawLookup(BRENVIX_SERVICE_NAME, "github_token"), QByteArray("second"));

    const QByteArray binary("\xff\x00\x01 x", 5);
    ASSERT_TRUE(store.write(QStringLiteral("odd"), binary));
    EXPECT_EQ(store.read(QStringLiteral("odd")).value, binary);
    EXPECT_EQ(Keychain::read(QStringLiteral("odd")).outcome, Keychain::ReadResult::Outcome::unreadable);

    EXPECT_TRUE(store.remove(QStringLiteral("github_token")));
    EXPECT_EQ(store.read(QStringLiteral("github_token")).outcome, SecretRead::Outcome::missing);
    EXPECT_TRUE(store.remove(QStringLiteral("github_token")));
}

TEST_F(Keyring, RemoveAllTakesOnlyOurService) {
    ASSERT_TRUE(rawStore("org.example.Other", "github_token", "theirs"));
    ASSERT_TRUE(Keychain::write(QStringLiteral("a"), Keychain::githubToken));
    ASSERT_TRUE(Keychain::write(QStringLiteral("b"), Keychain::googleTokensItem(QStringLiteral("ann@example.com"))));
    ASSERT_TRUE(Keychain::write(QStringLiteral("c"), Keychain::hookToken));
    EXPECT_EQ(countItems(), 3);
    EXPECT_TRUE(Keychain::deleteAll());
    EXPECT_EQ(countItems(), 0);
    EXPECT_EQ(rawLookup("org.example.Other", "github_token"), QByteArray("theirs"));
    EXPECT_TRUE(Keychain::deleteAll());
}

// The changes handed to the worker have all landed, in the order they were
// asked, once changesLanded goes on (as the quit awaits them).
TEST_F(Keyring, ChangesLandedAfterTheWritesAndRemovalsHandedOver) {
    QCoro::Task<SecretChange> first = store.writeLater(QStringLiteral("github_token"), "a");
    QCoro::Task<SecretChange> second = store.writeLater(QStringLiteral("linear_api_key"), "b");
    QCoro::Task<SecretChange> removing = store.removeLater(QStringLiteral("github_token"));
    test::finish(store.changesLanded());
    EXPECT_EQ(rawLookup(BRENVIX_SERVICE_NAME, "linear_api_key"), QByteArray("b"));
    EXPECT_EQ(rawLookup(BRENVIX_SERVICE_NAME, "github_token"), std::nullopt);
    for (QCoro::Task<SecretChange>* change : {&first, &second, &removing})
        EXPECT_TRUE(test::finish(std::move(*change)).has_value());
}

// Read ahead, each item answers as a read of it alone: found, missing, of
// our service only; once, after which reads go to the service again; and
// never with what a write or a removal made untrue.
TEST_F(Keyring, ReadAheadAnswersAsAReadAloneOnceAndNeverStale) {
    ASSERT_TRUE(rawStore("org.example.Other", "github_token", "theirs"));
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "github_token", "ours"));
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "linear_api_key", "key"));
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "hook_token", "token"));
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "not_asked", "x"));
    const QString github = QStringLiteral("github_token"), linear = QStringLiteral("linear_api_key"),
                  hook = QStringLiteral("hook_token"), none = QStringLiteral("slack_app_token");
    const QString handed = QStringLiteral("slack_user_token"), removed = QStringLiteral("openai_api_key");
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "slack_user_token", "before"));
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "openai_api_key", "before"));
    store.readAhead({github, linear, hook, none, handed, removed});
    ASSERT_TRUE(store.write(linear, "changed"));
    ASSERT_TRUE(store.remove(hook));

    const struct {
        QString account;
        SecretRead::Outcome outcome;
        QByteArray value;
    } cases[] = {
        {github, SecretRead::Outcome::found, "ours"},
        {linear, SecretRead::Outcome::found, "changed"},
        {hook, SecretRead::Outcome::missing, {}},
        {none, SecretRead::Outcome::missing, {}},
    };
    for (const auto& c : cases) {
        const SecretRead r = store.read(c.account);
        EXPECT_EQ(r.outcome, c.outcome) << c.account.toStdString();
        EXPECT_EQ(r.value, c.value) << c.account.toStdString();
    }
    // A write and a removal handed to the worker while it is busy: until
    // they land, a read never answers what the search found before them (it
    // waits for them, here in vain); once they have, what they left.
    std::promise<void> release;
    runOnSecretWorker([busy = release.get_future().share()] { busy.wait(); });
    QCoro::Task<SecretChange> writing = store.writeLater(handed, "handed over");
    QCoro::Task<SecretChange> removing = store.removeLater(removed);
    for (const QString& account : {handed, removed})
        EXPECT_EQ(store.read(account).outcome, SecretRead::Outcome::unavailable) << account.toStdString();
    release.set_value();
    EXPECT_TRUE(test::finish(std::move(writing)).has_value());
    EXPECT_TRUE(test::finish(std::move(removing)).has_value());
    EXPECT_EQ(store.read(handed).value, "handed over");
    EXPECT_EQ(store.read(removed).outcome, SecretRead::Outcome::missing);
    // Changed outside after it was answered: the next read asks the service.
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "github_token", "outside"));
    EXPECT_EQ(store.read(github).value, "outside");

    // What nobody asked for is dropped, not kept for a later read.
    store.readAhead({none});
    store.dropReadAhead();
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "slack_app_token", "later"));
    EXPECT_EQ(store.read(none).value, "later");
}

// Names of a prefix read ahead (the Google accounts' items, whose names the
// start does not know yet) are answered from the one search too: found or
// missing as it found them, once; a write through the store wins.
TEST_F(Keyring, ReadAheadAnswersTheNamesOfAPrefixFromItsSearch) {
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "google_tokens:ann@x.com", "ann"));
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "google_tokens:cy@z.com", "cy"));
    const QString ann = QStringLiteral("google_tokens:ann@x.com"), bo = QStringLiteral("google_tokens:bo@y.com"),
                  cy = QStringLiteral("google_tokens:cy@z.com");
    store.readAhead({QStringLiteral("github_token")}, {QStringLiteral("google_tokens:")});
    test::finish(store.changesLanded());
    // Changed outside once the search is over: the search's answers stand.
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "google_tokens:ann@x.com", "outside"));
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "google_tokens:bo@y.com", "outside"));
    ASSERT_TRUE(store.write(cy, "written"));
    EXPECT_EQ(store.read(ann).value, "ann");
    EXPECT_EQ(store.read(bo).outcome, SecretRead::Outcome::missing);
    EXPECT_EQ(store.read(cy).value, "written");
    // Answered once: then the service is asked.
    EXPECT_EQ(store.read(ann).value, "outside");
    EXPECT_EQ(store.read(bo).value, "outside");
    store.dropReadAhead();
}

TEST_F(Keyring, FirstStartMakesAKeyThatSealsInTheStandardForm) {
    const auto key = LocalCipher::key();
    ASSERT_TRUE(key) << key.error().description().toStdString();
    const auto text = rawLookup(BRENVIX_SERVICE_NAME, "local_data_key");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 44);
    const QByteArray rawKey = QByteArray::fromBase64(*text);
    EXPECT_EQ(rawKey, QByteArray(reinterpret_cast<const char*>(key->data()), 32));

    const QByteArray plain("{\"loops\":[{\"id\":\"gmail:1\"}]}");
    const auto sealed = LocalCipher::seal(plain, *key);
    ASSERT_TRUE(sealed);
    EXPECT_TRUE(sealed->startsWith("BVE1"));
    EXPECT_EQ(sealed->size(), plain.size() + 32);
    EXPECT_EQ(independentOpen(*sealed, rawKey), plain);

    // A fresh process finds the same key.
    LocalCipher::resetKeyCacheForTesting();
    EXPECT_EQ(LocalCipher::open(*sealed), plain);
    EXPECT_EQ(countItems("local_data_key"), 1);

    for (qsizetype i = 4; i < sealed->size(); ++i) {
        QByteArray bad = *sealed;
        bad[i] = char(bad[i] ^ 0x80);
        const auto r = LocalCipher::open(bad);
        EXPECT_TRUE(!r && r.error() == Problem::damaged) << "byte " << i;
    }
    EXPECT_EQ(LocalCipher::open(plain), plain);
}

TEST_F(Keyring, KeyOfTheWrongLengthIsUnavailableAndKept) {
    const QByteArray shortKey = QByteArray(16, 'k').toBase64();
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "local_data_key", shortKey.constData()));
    const auto key = LocalCipher::key();
    ASSERT_FALSE(key);
    EXPECT_EQ(key.error(), Problem::keyUnavailable);
    EXPECT_EQ(rawLookup(BRENVIX_SERVICE_NAME, "local_data_key"), shortKey);
    EXPECT_EQ(countItems("local_data_key"), 1);
}

TEST_F(Keyring, WithoutASessionBusTheStoreIsUnavailable) {
    QTemporaryDir runtime; // no bus socket in it
    ASSERT_TRUE(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY", "BRENVIX_KEYRING_TEST_BUS"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.insert(QStringLiteral("BRENVIX_KEYRING_CHILD"), QStringLiteral("no-bus"));
    test::runKeyringChild(QStringLiteral("KeyringChild.NoBus"), env, false);
}

TEST_F(Keyring, LockedKeyringIsUnavailableAndItsKeyKept) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRENVIX_KEYRING_CHILD"), QStringLiteral("locked"));
    test::runKeyringChild(QStringLiteral("KeyringChild.Locked"), env, true);
}

// Run only as children of the tests above.
TEST(KeyringChild, NoBus) {
    if (qgetenv("BRENVIX_KEYRING_CHILD") != "no-bus")
        GTEST_SKIP();
    LibsecretStore store;
    const SecretRead r = store.read(kKeyItem);
    EXPECT_EQ(r.outcome, SecretRead::Outcome::unavailable);
    EXPECT_FALSE(r.error.isEmpty());
    store.readAhead({kKeyItem, QStringLiteral("x")});
    EXPECT_EQ(store.read(kKeyItem).outcome, SecretRead::Outcome::unavailable);
    EXPECT_EQ(store.read(QStringLiteral("x")).outcome, SecretRead::Outcome::unavailable);
    EXPECT_FALSE(store.write(QStringLiteral("x"), "y"));
    EXPECT_EQ(Keychain::read(Keychain::hookToken).outcome, Keychain::ReadResult::Outcome::unreadable);
    const auto key = LocalCipher::key();
    EXPECT_TRUE(!key && key.error() == Problem::keyUnavailable);
}

TEST(KeyringChild, Locked) {
    if (qgetenv("BRENVIX_KEYRING_CHILD") != "locked" || !inTestKeyring())
        GTEST_SKIP();
    const QByteArray stored = QByteArray(32, 's').toBase64();
    ASSERT_TRUE(rawStore(BRENVIX_SERVICE_NAME, "local_data_key", stored.constData()));

    ASSERT_TRUE(test::lockDefaultKeyring());

    LibsecretStore store;
    const SecretRead r = store.read(kKeyItem);
    EXPECT_EQ(r.outcome, SecretRead::Outcome::unavailable);
    // Read ahead, the locked item is unavailable too, never missing.
    store.readAhead({kKeyItem});
    EXPECT_EQ(store.read(kKeyItem).outcome, SecretRead::Outcome::unavailable);
    const auto key = LocalCipher::key();
    EXPECT_TRUE(!key && key.error() == Problem::keyUnavailable);
    EXPECT_EQ(countItems("local_data_key"), 1);
}

} // namespace
} // namespace brx
