#include "google/AddressList.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(AddressList, SplitsPlainCommaLists) {
    struct Case {
        const char16_t* text;
        std::optional<TextList> expected;
    };
    const auto list = [](std::initializer_list<const char16_t*> items) {
        TextList out;
        for (const char16_t* i : items)
            out.push_back(QString::fromUtf16(i));
        return std::optional<TextList>(out);
    };
    const Case cases[] = {
        {u"a@x.com, b@y.org", list({u"a@x.com", u"b@y.org"})},
        {u"a@x.com,, b@y.org", list({u"a@x.com", u"b@y.org"})},
        {u" a@x.com ,\t,\r\n B@Y.org , ", list({u"a@x.com", u"B@Y.org"})}, // case kept
        {u"j\u00f6rg@b\u00fccher.de", list({u"j\u00f6rg@b\u00fccher.de"})},
        {u"", std::nullopt},
        {u" , ,\t,", std::nullopt},
        {u"Jane <jane@x.com>, b@y.org", std::nullopt},   // an entry with a display name
        {u"\"Doe, Jane\" <jane@x.com>", std::nullopt},
        {u"jane@x.com, not an address", std::nullopt},
        {u"jane@x.com, a@b@c", std::nullopt},
        {u"\u00a0jane@x.com", std::nullopt},               // a no-break space is not trimmed
        {u"ja\u200dne@x.com", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitAddressList(QString::fromUtf16(c.text)), c.expected) << QString::fromUtf16(c.text).toStdString();
}

} // namespace
} // namespace brx
