/*
 * Checks two rules for what comes from outside: how HTML entities in text become characters, and
 * which request errors count as temporary. Both run through a table and print the failing input.
 */
#include "foundation/APIError.h"
#include "foundation/HtmlEntity.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

// Decoded output is not read again, so "&amp;lt;" stops at "&lt;". Numbers that name a surrogate
// (55296 is D800) or lie beyond 10FFFF stay as written. Entity names are case-sensitive, while the
// hex marker may be x or X.
TEST(HtmlEntities, DecodesInOnePassAndLeavesTheUnknown) {
    const struct {
        const char16_t* text;
        const char16_t* plain;
    } cases[] = {
        {u"a &amp; b", u"a & b"},
        {u"&amp;lt;", u"&lt;"},
        {u"&#65;&#x42;&#X43;", u"ABC"},
        {u"&#x1F600;", u"\U0001F600"},
        {u"&#xD800; &#55296;", u"&#xD800; &#55296;"},
        {u"&#x110000; &#99999999999999999999;", u"&#x110000; &#99999999999999999999;"},
        {u"&nbsp;&mdash;&zwj;&shy;x", u" \u2014x"},
        {u"&AMP; &unknown; &amp", u"&AMP; &unknown; &amp"},
        {u"&#; &#x; &; &&amp;", u"&#; &#x; &; &&"},
        {u"&#12x; &lt3;", u"&#12x; &lt3;"},
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeHTMLEntities(q(c.text)), q(c.plain)) << test::str(q(c.text));
    EXPECT_EQ(decodeHTMLEntity(u"&quot;"), QStringLiteral("\""));
    EXPECT_EQ(decodeHTMLEntity(u"&#0065;"), QStringLiteral("A"));
}

// Status 429 or 500 is temporary whatever the code says. With 200, 400 or 499 the code decides:
// "ratelimited" is temporary, "invalid_auth" is not. The same word in a badResponse message does
// not count.
TEST(TemporaryFailure, SortsTransportAndServerErrors) {
    const struct {
        RequestError error;
        bool temporary;
    } cases[] = {
        {HttpError{HttpError::Kind::cannotConnect, {}}, true},
        {HttpError{HttpError::Kind::timedOut, {}}, true},
        {HttpError{HttpError::Kind::connectionLost, {}}, true},
        {APIError::http("Slack", 429, "x"), true},
        {APIError::http("Slack", 500, "channel_not_found"), true},
        {APIError::http("Slack", 200, "ratelimited"), true},
        {APIError::http("Google", 400, "request_timeout"), true},
        {APIError::http("Slack", 200, "fatal_error"), true},
        {APIError::http("Slack", 200, "invalid_auth"), false},
        {APIError::http("Slack", 499, "channel_not_found"), false},
        {APIError::of(APIError::Kind::badResponse, "Slack ratelimited"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isTemporaryFailure(c.error), c.temporary) << test::str(describe(c.error));
}

} // namespace
} // namespace brx
