// A Google account's tokens in a real Secret Service (GNOME Keyring): signed
// in against a fake Google through the loopback sign-in, kept, read back,
// moved to another item name, and a locked keyring read as "unknown". Run
// through tests/run-with-keyring.sh; run any other way, every test skips.

#include "foundation/Endpoints.h"
#include "foundation/HttpClient.h"
#include "service/GoogleAuth.h"
#include "platform/SecretStore.h"
#include "tests/support/Async.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/GooglePaths.h"
#include "tests/support/TestKeyring.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>


namespace brx {
namespace {

using test::FakeHttpServer;

// Runs GoogleAuth on a real LibsecretStore while Google, the browser and the time are fakes. The
// fixture joins them in one Services value and empties the app's keyring items before each test.
// The locked case takes two tests: the parent starts this same program again through the keyring
// script with a marker in its environment, and the child, which skips itself without that marker,
// locks the keyring it was given.
const QString kAnnItem = QStringLiteral("google_tokens:ann@x.com");

// A fake Google, a fake clock, and the desktop's real Secret Service.
class GoogleKeyring : public ::testing::Test {
  protected:
    GoogleKeyring() : http(clock) {
        services = GoogleAuth::Services::of(Endpoints::under(server.baseUrl()));
        services.http = &http;
        services.clock = &clock;
        services.keychain = &store;
    }
    void SetUp() override {
        // The skip returns from SetUp at once, so removeAll below is not reached outside the test
        // keyring, where it would delete the user's own items.
        if (!test::inTestKeyring())
            GTEST_SKIP() << "runs only inside tests/run-with-keyring.sh";
        setSecretStoreForTesting(nullptr);
        QString error;
        ASSERT_TRUE(store.removeAll(&error)) << error.toStdString();
    }
    // Reads the keyring directly instead of asking a GoogleAuth, whose tokens could be in memory
    // only. Missing, unavailable and undecodable items all come back as nullopt.
    std::optional<GoogleAuth::Tokens> kept(const QString& item) {
        const SecretRead r = store.read(item);
        if (r.outcome != SecretRead::Outcome::found)
            return std::nullopt;
        const auto decoded = decodeJson<GoogleAuth::Tokens>(r.value);
        return decoded ? std::optional(*decoded) : std::nullopt;
    }

    // Declaration order matters: http is built from clock, and services holds plain pointers to
    // http, clock and store, which must outlive each GoogleAuth that uses them.
    FakeHttpServer server;
    test::FakeClock clock;
    HttpClient http;
    LibsecretStore store;
    GoogleAuth::Services services;
    test::FakeBrowser browser{clock};
};

TEST_F(GoogleKeyring, SignedInTokensAreKeptReadBackAndMoved) {
    // Only the code exchange answers with a refresh token. A renewal brings just a new access
    // token, so the test can see that the old refresh token is kept.
    server.on("POST", test::kGoogleTokenPath, [](const FakeHttpServer::Request& r) {
        if (r.body.contains("grant_type=authorization_code"))
            return FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.a","refresh_token":"1//r",)"
                                                    R"("expires_in":3599,"scope":"openid email"})");
        return FakeHttpServer::Reply::json(200, R"({"access_token":"ya29.b","expires_in":3599})");
    });
    // Set before signIn, which opens the page: the fake browser answers it by following the
    // redirect with a code.
    browser.onOpen = [&](const QUrl& page) { browser.browse({test::FakeBrowser::redirectWithCode(page, QStringLiteral("4/c"))}); };

    auto auth = std::make_shared<GoogleAuth>(services, kAnnItem, store.read(kAnnItem));
    // A read that found no item means none; unknown is for a keyring that couldn't answer.
    EXPECT_EQ(auth->tokenState(), GoogleAuth::TokenState::none);
    auth->clientID = QStringLiteral("client");
    auth->clientSecret = QStringLiteral("secret");
    const GoogleAuth::SignInResult signedIn = test::finish(auth->signIn(QStringLiteral("ann@x.com"), {}, false));
    ASSERT_TRUE(signedIn.has_value()) << describe(signedIn.error()).toStdString();
    ASSERT_TRUE(browser.settle());
    ASSERT_TRUE(auth->tokens());
    EXPECT_EQ(kept(kAnnItem), auth->tokens());

    // A new start reads them back.
    EXPECT_EQ(GoogleAuth(services, kAnnItem, store.read(kAnnItem)).tokens(), auth->tokens());

    // Renewed tokens are kept at once; the refresh token stays.
    clock.advance(3599);
    // The clock has moved by the whole expires_in of 3599 seconds, so the first access token has
    // run out and this call has to renew it.
    EXPECT_EQ(test::finish(auth->accessToken()), QStringLiteral("ya29.b"));
    ASSERT_TRUE(kept(kAnnItem));
    EXPECT_EQ(kept(kAnnItem)->accessToken, QStringLiteral("ya29.b"));
    EXPECT_EQ(kept(kAnnItem)->refreshToken, QStringLiteral("1//r"));

    const QString other = QStringLiteral("google_tokens:ann.b@x.com");
    // A move, not a copy: the tokens are then under the new name and the old item is missing.
    ASSERT_TRUE(test::finish(auth->rekey(other)));
    EXPECT_EQ(kept(other), auth->tokens());
    EXPECT_EQ(store.read(kAnnItem).outcome, SecretRead::Outcome::missing);
}

TEST_F(GoogleKeyring, ALockedKeyringLeavesTheTokensUnknown) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRENVIX_KEYRING_CHILD"), QStringLiteral("google-locked"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // A keyring of its own: locking it leaves this one alone.
    child.start(qEnvironmentVariable("BRENVIX_KEYRING_SCRIPT"),
                {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=GoogleKeyringChild.Locked")});
    ASSERT_TRUE(child.waitForFinished(60000)) << "child did not finish";
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // A child that skipped its test would also exit with 0, so the count of passed tests is what
    // shows that it ran.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test.")) << out.toStdString();
}

// Run only as the child of the test above.
TEST(GoogleKeyringChild, Locked) {
    if (qgetenv("BRENVIX_KEYRING_CHILD") != "google-locked" || !test::inTestKeyring())
        GTEST_SKIP();
    test::FakeClock clock;
    GoogleAuth::Services services;
    services.clock = &clock;
    LibsecretStore store;
    services.keychain = &store;
    GoogleAuth writer(services);
    // The writer was made without an item name, so rekey comes first and gives it the one the
    // tokens are stored under.
    ASSERT_TRUE(test::finish(writer.rekey(kAnnItem)));
    ASSERT_TRUE(test::finish(writer.store(
        GoogleAuth::Tokens{QStringLiteral("ya29.a"), QStringLiteral("1//r"), clock.now() + 3600, std::nullopt})));

    // Locked only after the write, so the item exists but can't be read.
    ASSERT_TRUE(test::lockDefaultKeyring());

    GoogleAuth locked(services, kAnnItem);
    EXPECT_EQ(locked.tokenState(), GoogleAuth::TokenState::unknown);
    const GoogleAuth::AccessResult token = test::finish(locked.accessToken());
    ASSERT_FALSE(token.has_value());
    // The failure is reported as an HttpError and not as a missing connection, so someone whose
    // tokens are merely locked away isn't told to connect Google again.
    EXPECT_TRUE(std::holds_alternative<HttpError>(token.error())) << describe(token.error()).toStdString();
    EXPECT_NE(describe(token.error()), QStringLiteral("Connect Google in Settings."));
    // A move that can't read the tokens fails and changes nothing: the state stays unknown and the
    // item name stays the old one.
    EXPECT_FALSE(test::finish(locked.rekey(QStringLiteral("google_tokens:other"))));
    EXPECT_EQ(locked.tokenState(), GoogleAuth::TokenState::unknown);
    EXPECT_EQ(locked.secretKey(), kAnnItem);
}

} // namespace
} // namespace brx
