/*
 * Runs decodeCharset over a table of charset label, raw bytes and expected text. The loop compares
 * the decoded text row by row and prints the label on a mismatch, so a new case needs just a new
 * row.
 */
#include "foundation/Charset.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

TEST(Charset, DeclaredCharsetsThroughICU) {
    const struct {
        const char* charset;
        // Built from a C string, so a row's bytes end at the first zero byte.
        QByteArray bytes;
        const char16_t* text;
    } cases[] = {
        {"UTF-8", "caf\xc3\xa9", u"caf\u00e9"},
        {"", "caf\xc3\xa9", u"caf\u00e9"},
        {"us-ascii", "caf\xc3\xa9", u"caf\u00e9"},
        {"utf-8", "a\xff" "b", u"a\ufffdb"},
        {"ISO-8859-1", "caf\xe9 \x93q\x94", u"caf\u00e9 \u201cq\u201d"},
        {"\"iso-8859-2\"", "\xb1", u"\u0105"},
        {"windows-1252", "\x80", u"\u20ac"},
        {"Shift_JIS", "\x82\xa0", u"\u3042"},
        {"GB2312", "\xc4\xe3", u"\u4f60"},
        {"gb18030", "\x81\x30\x81\x30", u"\u0080"},
        {"ISO-2022-JP", "\x1b$B$\"\x1b(B", u"\u3042"},
        {"koi8-r", "\xf0", u"\u041f"},
        {"x-no-such-set", "caf\xc3\xa9", u"caf\u00e9"},
        {"../../etc", "ok", u"ok"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(str(decodeCharset(c.bytes, QString::fromLatin1(c.charset))), str(q(c.text))) << c.charset;
}

} // namespace
} // namespace brx
