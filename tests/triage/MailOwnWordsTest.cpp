// A mail's own words: where the quoted mail, a notice or the signature
// starts, phone lines dropped, line breaks made line feeds.
#include "triage/MailOwnWords.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using test::str;

TEST(MailWithoutQuotes, CutsWhatTheMailClientAdded) {
    // Most markers come with a counterpart that must stay. They count at the start of a line: ">
    // Bo" is cut, but the mark in "3 > 2" is text, and "-- " on its own line starts a signature
    // while "Yes -- Friday." is kept.
    struct Case {
        const char* name;
        const char* mail;
        const char* own;
    };
    const Case cases[] = {
        {"outlook quote", "Yes.\r\n\r\n-----Original Message-----\r\nFrom: Bo", "Yes."},
        {"underscore rule", "Yes.\n________________________________\nFrom: Bo", "Yes."},
        {"quoted lines", "Yes, Friday.\n> Can you do Friday?\n> Bo", "Yes, Friday."},
        {"a quote mark inside a line stays", "3 > 2, so yes.", "3 > 2, so yes."},
        {"signature", "Yes.\n-- \nBo Lind\nSales", "Yes."},
        {"a dash pair in the text stays", "Yes -- Friday.", "Yes -- Friday."},
        {"phone line", "Yes.\n\nSent from my iPhone", "Yes."},
        {"notice", "Yes.\nCONFIDENTIALITY NOTICE: This e-mail is for its addressee.", "Yes."},
        {"confidential message notice", "Yes.\nThis message and its attachments are confidential.", "Yes."},
        {"old Mac line breaks", "One\rTwo", "One\nTwo"},
        {"nothing to cut", "Hi,\n\nSee you then.", "Hi,\n\nSee you then."},
    };
    // The line breaks before a cut go too, so "Yes.", two breaks and a quote give just "Yes.",
    // while the empty line inside "Hi,\n\nSee you then." stays.
    for (const Case& c : cases)
        EXPECT_EQ(str(mailWithoutQuotes(q(c.mail))), c.own) << c.name;
}

} // namespace
} // namespace brx
