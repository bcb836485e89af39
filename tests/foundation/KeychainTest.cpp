/*
 * Checks how Keychain reads, writes and deletes named secrets, with a fake store installed beneath
 * it. Tests seed raw bytes with the fake's put or go through Keychain::write, then compare the
 * read's outcome, its text and the items left in the store. A read ends as missing, found or
 * unreadable, and value() holds text only for found. The fake's two switches, one for an
 * unreachable store and one for failing writes, drive the error paths.
 */
#include "foundation/Keychain.h"

#include "tests/support/FakeSecretStore.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using Outcome = Keychain::ReadResult::Outcome;

class KeychainTest : public ::testing::Test {
protected:
    // Keychain's calls take no store argument, so the fake has to be in place before a test's
    // first call.
    void SetUp() override { store.install(); }
    test::FakeSecretStore store;
};

TEST_F(KeychainTest, WritingNoTextRemovesTheItem) {
    // A null string and an absent optional both mean removal, never an item holding empty text.
    // The item is put back in each round so that the second also has something to remove.
    for (const std::optional<QString>& value : {std::optional<QString>(QString()), std::optional<QString>()}) {
        store.put(QStringLiteral("github_token"), "old");
        EXPECT_TRUE(Keychain::write(value, Keychain::githubToken));
        const auto r = Keychain::read(Keychain::githubToken);
        EXPECT_EQ(r.outcome, Outcome::missing) << "absent: " << !value.has_value();
        EXPECT_FALSE(r.value());
        EXPECT_TRUE(store.items().empty());
    }
}

TEST_F(KeychainTest, SecondWriteReplacesTheFirst) {
    EXPECT_TRUE(Keychain::write(QStringLiteral("one"), Keychain::slackUserToken));
    EXPECT_TRUE(Keychain::write(QStringLiteral("tw\u00f6"), Keychain::slackUserToken));
    EXPECT_EQ(store.items().size(), 1u);
    // The item holds UTF-8: the last character becomes the two bytes c3 b6, so three characters
    // are stored as four bytes.
    EXPECT_EQ(store.items().at(QStringLiteral("slack_user_token")), QByteArray("tw\xc3\xb6"));
    EXPECT_EQ(Keychain::read(Keychain::slackUserToken).value(), QStringLiteral("tw\u00f6"));
}

TEST_F(KeychainTest, ReadOutcomes) {
    struct Case {
        const char* name;
        std::optional<QByteArray> stored;
        Outcome outcome;
        QString text;
    };
    // Decoding is strict: bytes that are not UTF-8 give unreadable and empty text, not replacement
    // characters. The byte order mark is valid text and stays as U+FEFF. The nul row passes its
    // length of 3, since the literal alone would end after the a.
    const Case cases[] = {
        {"never written", std::nullopt, Outcome::missing, {}},
        {"utf-8 text", QByteArray("k\xc3\xa9y"), Outcome::found, QStringLiteral("k\u00e9y")},
        {"byte order mark kept", QByteArray("\xef\xbb\xbfx"), Outcome::found, QStringLiteral("\ufeffx")},
        {"lone continuation byte", QByteArray("ab\x80"), Outcome::unreadable, {}},
        {"latin-1 byte", QByteArray("caf\xe9"), Outcome::unreadable, {}},
        {"encoded surrogate", QByteArray("\xed\xa0\x80"), Outcome::unreadable, {}},
        {"truncated sequence", QByteArray("\xe2\x82"), Outcome::unreadable, {}},
        {"overlong slash", QByteArray("\xc0\xaf"), Outcome::unreadable, {}},
        {"beyond U+10FFFF", QByteArray("\xf4\x90\x80\x80"), Outcome::unreadable, {}},
        {"nul inside", QByteArray("a\0b", 3), Outcome::found, QStringLiteral("a").append(QChar(0)).append(u'b')},
    };
    for (const Case& c : cases) {
        // A row with no stored bytes must find nothing left by the row before it.
        store.removeAll();
        if (c.stored)
            store.put(QStringLiteral("linear_api_key"), *c.stored);
        const auto r = Keychain::read(Keychain::linearApiKey);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.text, c.text) << c.name;
        EXPECT_EQ(r.value().has_value(), c.outcome == Outcome::found) << c.name;
    }
}

TEST_F(KeychainTest, UnavailableStoreReadsUnreadableAndWritesReportFailure) {
    // Stored before the store goes away, so that the last read can show that the failed write,
    // removal and deleteAll left it unchanged.
    store.put(QStringLiteral("hook_token"), "T");
    store.setUnavailable(true);
    const auto r = Keychain::read(Keychain::hookToken);
    // An unreachable store must not read as missing, which would say that there is no such secret.
    EXPECT_EQ(r.outcome, Outcome::unreadable);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(Keychain::write(QStringLiteral("new"), Keychain::hookToken));
    EXPECT_FALSE(Keychain::write(std::nullopt, Keychain::hookToken));
    EXPECT_FALSE(Keychain::deleteAll());
    store.setUnavailable(false);
    EXPECT_EQ(Keychain::read(Keychain::hookToken).value(), QStringLiteral("T"));
}

TEST_F(KeychainTest, FailedWriteKeepsTheOldItem) {
    ASSERT_TRUE(Keychain::write(QStringLiteral("kept"), Keychain::brenvixSession));
    // Only writes fail here; reads still work, which lets the next read see the old value.
    store.setWritesFail(true);
    EXPECT_FALSE(Keychain::write(QStringLiteral("lost?"), Keychain::brenvixSession));
    EXPECT_EQ(Keychain::read(Keychain::brenvixSession).value(), QStringLiteral("kept"));
}

TEST_F(KeychainTest, DeleteAllRemovesEveryName) {
    // Two of these names are built from an argument, so deleteAll must reach items beyond a fixed
    // set of names.
    Keychain::write(QStringLiteral("a"), Keychain::googleTokensItem(QStringLiteral("ann@example.com")));
    Keychain::write(QStringLiteral("b"), Keychain::customConnectorItem(QStringLiteral("x")));
    Keychain::write(QStringLiteral("c"), Keychain::localDataKey);
    EXPECT_TRUE(Keychain::deleteAll());
    EXPECT_TRUE(store.items().empty());
    EXPECT_TRUE(Keychain::deleteAll()); // nothing left is no failure
}

} // namespace
} // namespace brx
