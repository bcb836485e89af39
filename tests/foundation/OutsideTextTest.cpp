#include "foundation/APIError.h"
#include "foundation/DecimalNumber.h"
#include "foundation/HtmlEntity.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>
#include <limits>

namespace brx {
namespace {

using test::q;

TEST(StrictDecimal, ReadsPlainDecimalsOnly) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1700000000.123456", 1700000000.123456},
        {"42", 42.0},
        {"-3.5", -3.5},
        {"0.000001", 0.000001},
        {"007", 7.0},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"1e5", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.2.3", std::nullopt},
        {"\xd9\xa5", std::nullopt}, // an Arabic-Indic five
    };
    for (const auto& c : cases)
        EXPECT_EQ(strictDecimal(q(c.text)), c.value) << c.text;
    // Too large for a double: none rather than infinity.
    EXPECT_EQ(strictDecimal(QString(400, u'9')), std::nullopt);
    EXPECT_EQ(strictDecimal(QStringLiteral("1") + QString(308, u'0')), 1e308);
}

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

TEST(TemporaryFailure, SortsTransportAndServerErrors) {
    const struct {
        RequestError error;
        bool temporary;
    } cases[] = {
        {HttpError{HttpError::Kind::cannotConnect, {}}, true},
        {HttpError{HttpError::Kind::timedOut, {}}, true},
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
