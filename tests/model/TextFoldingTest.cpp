// Folding a message to what its writer newly wrote: quoted mail, footers and
// the signature's tail cut, with any kind of line end.
#include "model/records/MessageFolding.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::message_folding_test {
namespace {

using test::q;
using test::str;

struct Case {
    const char* name;
    const char* text; // lines end in "\n"; each case also runs with "\r\n" and "\r"
    // Null stands for text that comes back uncut. Line ends are expected as "\n" in either case.
    const char* folded;
};

const char* const kSame = nullptr; // the folded text is the text itself

// Many rows stand in pairs on the two sides of a limit. After a sign-off and a name, a tail of 14
// lines is cut and one of 15 is kept; a contact block of 2 lines is cut, while 1 line or 11 lines
// stay. A mark that would cut is also shown where it must not: a From line without the other
// headers, a quote mark within a line, a signature line at the very top, or a phone line that is
// the whole message.
const Case kCases[] = {
    {"attribution and quote", "Thanks for the notes.\n\nOn Tuesday, they wrote:\n> Here are the notes.",
     "Thanks for the notes."},
    {"two-line attribution, answer after the quote",
     "Sounds good.\nOn Tue, Mar 3, 2026 at 9:00 AM Ana Lima\n<ana@acme.com> wrote:\n> Can you?\n> Ana\nAlso: Friday.",
     "Sounds good.\nAlso: Friday."},
    {"a sentence starting On", "On Monday we start.\nBring the slides.\nSee you.", kSame},
    {"attribution over unquoted mail", "Yes.\nOn Mon, Bo wrote:\nThe earlier mail\npasted as it was", "Yes."},
    {"attribution on the last line", "Yes.\n\nOn Mon, Bo wrote:", "Yes."},
    {"header block", "Done.\nFrom: Bo <bo@x.com>\nTo: Ana\nSent: Monday\nSubject: Plan", "Done."},
    {"a From line in the text", "Done.\nFrom: the team lead\nwe got the budget\nand the room", kSame},
    {"only a phone line", "Sent from my iPhone", "Sent from my iPhone"},
    {"sign-off, name and tail",
     "Here is the plan.\n\nThanks,\nAna Lima\nHead of Sales\nAcme Inc\n+1 415 555 0100",
     "Here is the plan.\n\nThanks,\nAna Lima"},
    {"a question in the tail",
     "Here is the plan.\n\nThanks,\nAna Lima\nCan you call me?\nAcme Inc\n+1 415 555 0100", kSame},
    {"a tail of 15 lines",
     "Here is the plan.\n\nThanks,\nAna\nL1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9\nL10\nL11\nL12\nL13\nL14\nL15", kSame},
    {"a tail of 14 lines",
     "Here is the plan.\n\nThanks,\nAna\nL1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9\nL10\nL11\nL12\nL13\nL14",
     "Here is the plan.\n\nThanks,\nAna"},
    {"a first line is no sign-off", "Thanks,\nI read it; 3 points below.\nPoint one.\nPoint two.", kSame},
    {"signature line", "See you.\n-- \nAna\nAcme", "See you."},
    {"signature line first", "-- \nSee you then,\nAna", kSame},
    {"contact block", "Body line.\n\nAcme Inc\nTel: 555 0100", "Body line."},
    {"contact block of one line", "Body line.\n\nTel: 555 0100", kSame},
    {"contact block of 11 lines", "Body line.\n\nTel: 555 0100\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9\nL10\nL11", kSame},
    // What mail clients add beneath the words.
    {"outlook quote", "Yes.\n\n-----Original Message-----\nFrom: Bo", "Yes."},
    {"underscore rule", "Yes.\n________________________________\nFrom: Bo", "Yes."},
    {"quoted lines", "Yes, Friday.\n> Can you do Friday?\n> Bo", "Yes, Friday."},
    {"a quote mark inside a line stays", "3 > 2, so yes.", kSame},
    {"signature", "Yes.\n-- \nBo Lind\nSales", "Yes."},
    {"a dash pair in the text stays", "Yes -- Friday.", kSame},
    {"phone line", "Yes.\n\nSent from my iPhone", "Yes."},
    {"notice", "Yes.\nCONFIDENTIALITY NOTICE: This e-mail is for its addressee.", "Yes."},
    {"confidential message notice", "Yes.\nThis message and any attachments are confidential.", "Yes."},
    {"dash sign-off", "Works for me.\n\n\xE2\x80\x94 Ana\nHead of Sales, Acme", "Works for me.\n\n\xE2\x80\x94 Ana"},
    {"nothing to cut", "Hi,\n\nSee you then.", kSame},
};

// The parameter is the line end that the rows are rewritten with before folding.
class FoldedMessageText : public ::testing::TestWithParam<const char*> {};

TEST_P(FoldedMessageText, FoldsEveryRow) {
    for (const Case& c : kCases) {
        // Rows are written with "\n" and converted here, so one table serves the three line ends.
        QString text = q(c.text);
        text.replace(u'\n', q(GetParam()));
        // The expected text keeps its "\n" whatever line end went in, so folding must also bring
        // line ends to that one form. This holds for uncut rows too.
        EXPECT_EQ(str(foldedMessageText(text)), c.folded ? c.folded : c.text) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(LineEnds, FoldedMessageText, ::testing::Values("\n", "\r\n", "\r"));

TEST(MessageFolding, NameLines) {
    // Outer and doubled spaces, dots, hyphens, apostrophes and letters beyond ASCII are accepted,
    // as is a lower-case word such as "van". Five words are too many even at 23 characters. The
    // row of four ten-letter words has 43 characters and fails on length, not on its word count.
    // Digits, commas and an empty line are refused.
    const struct {
        const char* line;
        bool name;
    } cases[] = {
        {"Ana Lima", true},
        {"  Dr. Jean-Luc O'Neil ", true},
        {"Zo\xC3\xAB  van Dijk", true},
        {"Ana Maria de Souza Lima", false},
        {"Ana2", false},
        {"Ana, Sales", false},
        {"Abcdefghij Abcdefghij Abcdefghij Abcdefghij", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(looksLikeNameLine(q(c.line)), c.name) << c.line;
}

} // namespace
} // namespace brx::message_folding_test
