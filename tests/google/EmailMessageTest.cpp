/*
 * Checks what EmailMessage derives from its headers and sender: the sender's UTC offset, whether
 * someone else sent for the user, and a mailing list's addresses. Messages carry just the headers
 * a case needs, under lower-case keys. The filter for invisible characters is tested here too.
 */
#include "model/records/EmailMessage.h"

#include "foundation/TextCharacters.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

EmailMessage withHeaders(HeaderMap headers) {
    EmailMessage m;
    m.headers = std::move(headers);
    return m;
}

TEST(EmailMessage, StrippingInvisibles) {
    EXPECT_EQ(str(strippingInvisibles(u"\u200b\ufeff")), "");
    // Joiners and direction marks affect how text is shaped, so they must come back unchanged; the
    // unassigned U+2065 stays as well.
    EXPECT_EQ(str(strippingInvisibles(u"a\u200db\u200c\u200e\u200f\u2065")), str(q(u"a\u200db\u200c\u200e\u200f\u2065")));
    EXPECT_EQ(str(strippingInvisibles(u"\u00adso\u202eft\u2066\U000E0041ly\u2064\u180e")), "softly");
    EXPECT_EQ(str(strippingInvisibles(u"plain")), "plain");
}

TEST(EmailMessage, SenderUTCOffset) {
    const struct {
        const char* date;
        std::optional<int> offset;
    } cases[] = {
        {"Tue, 15 Dec 2026 09:30:00 -0800 (PST)", -28800},
        {"Tue, 15 Dec 2026 09:30:00 +0530", 19800},
        {"Tue, 15 Dec 2026 09:30:00 +0530  \r\n", 19800},
        {"Tue, 15 Dec 2026 09:30:00 +1500", std::nullopt},
        {"Tue, 15 Dec 2026 09:30:00 +0160", std::nullopt},
        {"Tue, 15 Dec 2026 09:30:00 GMT", std::nullopt},
        {"Tue, 15 Dec 2026 09:30:00 +0100 (a) (b)", std::nullopt},
        {"Tue, 15 Dec 2026 09:30:00 -0000((CET)", 0},
    };
    // Offsets are signed seconds: +0530 is 5 * 3600 + 30 * 60 = 19800. An hour of 15, a minute of
    // 60 or a zone name alone gives none.
    for (const auto& c : cases)
        EXPECT_EQ(withHeaders({{"date", c.date}}).senderUTCOffset(), c.offset) << c.date;
    EXPECT_FALSE(EmailMessage{}.senderUTCOffset());
}

TEST(EmailMessage, SentOnBehalf) {
    const TextSet own{QStringLiteral("Me@x.com"), QStringLiteral("alias@x.com")};
    EmailMessage m = withHeaders({{"sender", "Assistant <pa@x.com>"}});
    m.from = {"Me", "me@X.com"};
    EXPECT_TRUE(m.isSentOnBehalf(own));
    // The sender is now the user's own alias, whatever its case, so nobody acted for them.
    m.headers["sender"] = "ALIAS@x.com";
    EXPECT_FALSE(m.isSentOnBehalf(own));
    m.headers.erase("sender");
    EXPECT_FALSE(m.isSentOnBehalf(own));
    m = withHeaders({{"sender", "pa@x.com"}});
    m.from = {"Other", "other@y.com"};
    EXPECT_FALSE(m.isSentOnBehalf(own));
}

TEST(EmailMessage, MailingListAddresses) {
    // The list id's first dot becomes the at sign, so team.lists.acme.org repeats the first
    // address and the set holds two.
    EXPECT_EQ(withHeaders({{"list-post", "<MAILTO:Team@Lists.acme.org>, <mailto:b@y.com?subject=x>, <mailto:>"},
                           {"list-id", "Team talk <team.lists.acme.org>"}})
                  .mailingListAddresses(),
              (TextSet{"team@lists.acme.org", "b@y.com"}));
    EXPECT_EQ(withHeaders({{"list-id", " Ops.Example.com "}}).mailingListAddresses(), (TextSet{"ops@example.com"}));
    EXPECT_TRUE(withHeaders({{"list-id", "<nodots>"}}).mailingListAddresses().empty());
    EXPECT_TRUE(EmailMessage{}.mailingListAddresses().empty());
}

} // namespace
} // namespace brx
