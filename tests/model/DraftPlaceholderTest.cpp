/*
 * Checks small text and error rules around drafts and mail: finding a placeholder left in
 * brackets, listing the ids mentioned in a Slack text, the mail search for looking back, and
 * telling whether a failed send may have gone out after all. The tests are independent of each
 * other and call plain functions, with no model or server.
 */
#include "model/BracketedPhrase.h"
#include "model/LookBackScan.h"
#include "model/SlackMentions.h"
#include "sending/SentCheck.h"
#include "sending/UnsureSend.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// As the text to search within, this means no limit; as the expected result, that no placeholder
// was found.
std::optional<QString> none() { return std::nullopt; }

TEST(BracketedPhrase, FindsTheFirstPlaceholderLeft) {
    const QString eighty(80, u'a');
    const QString eightyOne(81, u'a');
    // 80 user-perceived characters of which each is "e" with a combining
    // accent: 160 UTF-16 units, still within the limit.
    QString accented;
    for (int i = 0; i < 80; ++i)
        accented += q("e\u0301");
    struct Case {
        const char* name;
        QString text;
        // When given, a phrase counts only if this text has it too, letter for letter: [Name] is
        // not found in a text with [name].
        std::optional<QString> within;
        // A phrase that occurs in one of these is passed over and the search goes on, so
        // [EXTERNAL] gives way to [Client].
        TextList notIn;
        std::optional<QString> expected;
    };
    // Brackets with one letter or none are ordinary text, and so are those followed by a link
    // target. With nested brackets the inner pair is found. The limit is 80 characters between the
    // brackets, so 81 find nothing.
    const Case cases[] = {
        {"a name to fill in", q("Dear [Name],\nThanks"), q("Dear [Name],\nThanks"), {}, q("[Name]")},
        {"one letter", q("Pick [x] here"), none(), {}, none()},
        {"no letters", q("Item [12] and [?!]"), none(), {}, none()},
        {"a Markdown link", q("[see here](page)"), none(), {}, none()},
        {"a link, then a placeholder", q("[see here](page) for [Name]"), none(), {}, q("[Name]")},
        {"80 characters", q("x [") + eighty + q("] y"), none(), {}, q("[") + eighty + q("]")},
        {"81 characters", q("x [") + eightyOne + q("] y"), none(), {}, none()},
        {"80 accented characters", q("[") + accented + q("]"), none(), {}, q("[") + accented + q("]")},
        {"a line break inside", q("[first\nline]"), none(), {}, none()},
        {"nested brackets", q("[a [Name] b]"), none(), {}, q("[Name]")},
        {"not in the model's own text", q("Hi [Name]"), q("Hi there"), {}, none()},
        {"in a text it answers, the next is tried", q("Re [EXTERNAL] for [Client]"), none(),
         {q("Subject: [EXTERNAL] question")}, q("[Client]")},
        {"exact comparison", q("Hi [Name]"), q("Hi [name]"), {}, none()},
        {"no brackets", q("Thanks, see you then."), none(), {}, none()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(firstBracketedPhrase(c.text, c.within, c.notIn), c.expected) << c.name;
}

TEST(SlackMentions, ListsTheMentionedIds) {
    struct Case {
        const char* text;
        TextList expected;
    };
    // Repeats are kept, the name after the bar is cut off, and a mention without an id is left
    // out. In the last text the first opening is never closed as a mention, and the one after it
    // is still found.
    const Case cases[] = {
        {"Thanks <@U024BE7LH> and <@W123|ann>!", {q("U024BE7LH"), q("W123")}},
        {"<@U1> <@U1>", {q("U1"), q("U1")}},
        {"<@> <@!x", {}},
        {"no mention at all", {}},
        {"mail me <@ later <@U2>", {q("U2")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(slackMentionIDs(q(c.text)), c.expected) << c.text;
}

TEST(LookBackScan, RecentInboxMailNotFromTheUser) {
    // The 7 days asked for turn up as newer_than:7d in the search.
    const MailScan scan = lookBackQuery(7);
    EXPECT_EQ(scan.inboxQuery, q("in:inbox newer_than:7d -from:me"));
    EXPECT_EQ(scan.inboxMax, 150);
    EXPECT_EQ(scan.sentMax, 50);
    EXPECT_EQ(scan.draftWithin, std::nullopt);
    EXPECT_TRUE(scan.isLookBack);
}

TEST(UnsureSend, OnlyUnconfirmedOrUncheckedSendsAreUnsure) {
    // Unsure means the mail may have left although nothing confirms it. A 400 is a clear refusal,
    // so it is not unsure, while a 408 or an unreadable answer leaves the question open.
    EXPECT_TRUE(sending::isUnsureSendError(GmailClient::SendUnconfirmed{}));
    EXPECT_TRUE(sending::isUnsureSendError(CantCheckSent{}));
    EXPECT_FALSE(sending::isUnsureSendError(sending::SendUnderWay{}));
    EXPECT_FALSE(sending::isUnsureSendError(
        RequestError(APIError::http(QStringLiteral("Gmail"), 400, QStringLiteral("bad request")))));
    // A failure that doesn't say the mail stayed here: it may have gone.
    EXPECT_TRUE(sending::isUnsureSendError(RequestError(APIError::http(QStringLiteral("Gmail"), 408, QString()))));
    EXPECT_TRUE(sending::isUnsureSendError(
        RequestError(APIError::of(APIError::Kind::badResponse, QStringLiteral("Gmail's answer: not JSON")))));
}

} // namespace
} // namespace brx
