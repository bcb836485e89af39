// The key facts of a thread: the text the model reads and the checks that
// keep only short lines in the model's own words whose numbers the thread
// has.

#include "triage/ThreadFacts.h"
#include "ai/DraftingBlocks.h"
#include "model/records/EmailMessage.h"
#include "tests/support/Text.h"
#include "tests/triage/TriageMail.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;
using triagetest::kMe;
using triagetest::mailAt;

// The locale and the zone are fixed so that the dates written do not depend on the machine running
// the tests.
const QLocale kFactsLocale(QLocale::English, QLocale::UnitedStates);
const QTimeZone kFactsZone(QByteArrayLiteral("UTC"));

// The expected line is made with the same formatter as the text under test. It therefore checks
// that the date, zone and locale are passed on, not how a date is worded.
QString dateLine(const EmailMessage& m) {
    return q("Date: ") + drafting::messageDate(m.date, kFactsZone, kFactsLocale);
}

// Three messages cover the forms an entry can take: one with a sender name and attachments, one by
// the user, and a short one with neither. "---" stands before each message and once more after the
// last.
TEST(ThreadFacts, TextOfAThread) {
    EmailMessage fromDana = mailAt("m1", "dana@acme.example", 0, "Can we move the kickoff to the 14th?");
    fromDana.from.name = q("Dana Whitfield");
    fromDana.attachments = {{q("plan.pdf"), q("application/pdf"), std::nullopt},
                            {q("budget.xlsx"), q("application/vnd.ms-excel"), std::nullopt}};
    // The address differs from the user's only in case and must still give "From: the user". With
    // an empty body, the snippet stands in for it.
    EmailMessage mine = mailAt("m2", "Me@FIRM.example", 30, "");
    mine.snippet = q("Sure, the 14th works.");
    // The spaces around this body are expected in the result: a body that is not cut is not
    // trimmed.
    const EmailMessage bare = mailAt("m3", "bo@acme.example", 60, "  Thanks!  ");

    const QString text = triage::threadFactsInput({fromDana, mine, bare}, kMe, {q("me@alias.example")},
                                                 q("Sam"), kFactsZone, kFactsLocale);
    const QStringList expected{
        q("The user is Sam <me@firm.example>, who also writes as me@alias.example."),
        q(""),
        q("Thread, oldest first:"),
        q(""),
        q("---"),
        q("From: Dana Whitfield <dana@acme.example>"),
        dateLine(fromDana),
        q("Attached: plan.pdf, budget.xlsx"),
        q(""),
        q("Can we move the kickoff to the 14th?"),
        q(""),
        q("---"),
        q("From: the user"),
        dateLine(mine),
        q(""),
        q("Sure, the 14th works."),
        q(""),
        q("---"),
        q("From: bo@acme.example <bo@acme.example>"),
        dateLine(bare),
        q(""),
        q("  Thanks!  "),
        q("---"),
        q(""),
        q("Write the key facts."),
    };
    EXPECT_EQ(text, expected.join(u'\n'));
    // "Date: " is six characters long. Since both sides use the same formatter, an empty date
    // would otherwise pass the comparison above.
    EXPECT_TRUE(dateLine(fromDana).size() > 6); // the date is written out
}

// Only the newest 15 messages are written, so of twenty the first kept is 20 - 15 + 1 = 6.
TEST(ThreadFacts, TextKeepsTheLastFifteenMessagesAndCutsLongOnes) {
    struct Case {
        const char* name;
        int count;
        int firstKept;
    } cases[] = {{"twenty messages", 20, 6}, {"three messages", 3, 1}, {"fifteen messages", 15, 1}};
    for (const Case& c : cases) {
        std::vector<EmailMessage> thread;
        for (int i = 1; i <= c.count; ++i) {
            const std::string body = "Body number " + std::to_string(i) + " here.";
            thread.push_back(mailAt("m", "dana@acme.example", i, body.c_str()));
        }
        const QString text = triage::threadFactsInput(thread, kMe, {}, {}, kFactsZone, kFactsLocale);
        EXPECT_TRUE(text.startsWith(q("The user is me@firm.example.\n"))) << c.name;
        // Each kept message has one separator before it and the last is followed by another: 16
        // for twenty messages, 4 for three.
        EXPECT_EQ(text.count(q("\n---\n")), qsizetype(std::min(c.count, 15) + 1)) << c.name;
        EXPECT_TRUE(text.contains(q("Body number %1 here.").arg(c.firstKept))) << c.name;
        // The message just before the first one kept must be absent: number 5 for twenty messages.
        // In the other rows this looks for number 0, which is never written. The words around the
        // number keep 5 from matching inside 15.
        EXPECT_FALSE(text.contains(q("Body number %1 here.").arg(c.firstKept - 1))) << c.name;
    }

    // 2000 characters: the first 1500, trimmed, then "…".
    const QString head = QString(1490, u'a') + QString(10, u' ');
    // The body is 1490 letters, 10 spaces and 500 b's. A cut at 1500 ends in the spaces, and
    // trimming leaves the 1490 letters before the "…".
    const EmailMessage longOne =
        mailAt("m", "dana@acme.example", 0, (head + QString(500, u'b')).toUtf8().constData());
    const QString text = triage::threadFactsInput({longOne}, kMe, {}, {}, kFactsZone, kFactsLocale);
    EXPECT_TRUE(text.contains(u'\n' + QString(1490, u'a') + q("…\n---\n"))) << "cut and trimmed";
    // This holds only while nothing else in the text has a small b, so the address, the date and
    // the fixed sentences must stay free of it.
    EXPECT_FALSE(text.contains(u'b'));
}

// A line is cleaned first and then checked. List marks, emphasis and extra white space go, and a
// full stop is added if no end mark is there. The order matters: the 1 in "1) Deadline moved to
// Friday" is not a number of the thread, so checking numbers before removing the mark would reject
// the line.
TEST(ThreadFacts, CheckedLines) {
    // The thread's numbers are 1200, 2.50 and 10:30. "1200" therefore matches 1,200.00, while
    // "2.5" does not match 2.50. The long sentence is there for the rows on copied words.
    const QString sent = q("The budget is 1,200.00 and the rate 2.50. We meet at 10:30 on Friday, "
                           "and the quick brown fox jumps over the lazy dog near the old river bank.");
    // The full stop is the 110th character, so this line is exactly at the limit and needs no mark
    // added.
    const QString long110 = QString(109, u'x') + u'.';
    struct Case {
        const char* name;
        QString line;
        // No value means that the line is rejected; otherwise this is the cleaned line.
        std::optional<QString> fact;
    } cases[] = {
        {"hyphen bullet", q("- Deadline moved to Friday"), q("Deadline moved to Friday.")},
        {"numbered", q("1) Deadline moved to Friday"), q("Deadline moved to Friday.")},
        {"bullet dot", q("  •  Deadline moved to Friday"), q("Deadline moved to Friday.")},
        {"en dash and emphasis", q("– **Deadline moved to Friday**"), q("Deadline moved to Friday.")},
        {"inner white space", q("Meet\tat   10:30 Friday"), q("Meet at 10:30 Friday.")},
        {"a question stays", q("Still open: who books the room?"), q("Still open: who books the room?")},
        {"same number written without separators", q("Budget approved at 1200"),
         q("Budget approved at 1200.")},
        {"a number the thread writes otherwise", q("Rate is 2.5"), std::nullopt},
        {"a number the thread doesn't have", q("Budget approved at 1300"), std::nullopt},
        {"NONE", q("none"), std::nullopt},
        {"empty after cleaning", q(" * "), std::nullopt},
        {"110 characters", long110, long110},
        {"111 characters", QString(111, u'x'), std::nullopt},
        {"18 words", QString(q("w ")).repeated(17) + q("w."), QString(q("w ")).repeated(17) + q("w.")},
        {"19 words", QString(q("w ")).repeated(18) + q("w"), std::nullopt},
        {"straight quote", q("She said \"soon\""), std::nullopt},
        {"curly quote", q("She said \u201Csoon\u201D"), std::nullopt},
        {"the user", q("Waiting on the user to sign"), std::nullopt},
        {"the username is not the user", q("Waiting on the username"), q("Waiting on the username.")},
        {"seven copied words", q("The quick brown fox jumps over the"),
         q("The quick brown fox jumps over the.")},
        {"eight copied words, case and punctuation aside", q("QUICK brown, fox jumps over the lazy dog"),
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::checkedFact(c.line, sent), c.fact) << c.name;
}

// Thousands commas and a ".00" ending are dropped, so 1,200.00 and 1200 become one entry. Other
// decimals stay as written, which keeps 2.5 and 2.50 apart. Times and version numbers stay whole.
TEST(ThreadFacts, NumbersAndWords) {
    struct Case {
        const char* text;
        TextSet numbers;
    } cases[] = {
        {"1,200.00 and 1200", {q("1200")}},
        {"2.5 or 2.50", {q("2.5"), q("2.50")}},
        {"at 10:30, v2.5.1", {q("10:30"), q("2.5.1")}},
        {"no numbers", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::numbersIn(q(c.text)), c.numbers) << c.text;

    // Words are put in lower case and keep either kind of apostrophe; the dash separates "stop"
    // from "it's", and the closing mark is dropped.
    EXPECT_EQ(triage::threadWords(q("Don’t STOP—it's 5pm!")),
              (TextList{q("don’t"), q("stop"), q("it's"), q("5pm")}));
}

// The answer is split into lines, each is checked against the thread, and what passes is kept
// once, in order, up to five. Repeats are judged after cleaning: three differently marked lines
// all become "Deadline moved to Friday."
TEST(ThreadFacts, FactsOfAnAnswer) {
    // The digits 1 to 7 are here so that "Fact 1" to "Fact 7" all pass the number check and only
    // the limit of five drops the last two. 99 is missing, which rejects the line about dollars.
    const QString sent = q("Numbers 1 2 3 4 5 6 7 in the thread.");
    struct Case {
        const char* name;
        QString answer;
        TextList facts;
    } cases[] = {
        {"one of three spellings of a line",
         q("- Deadline moved to Friday\n1) Deadline moved to Friday\r\n• Deadline moved to Friday"),
         {q("Deadline moved to Friday.")}},
        {"NONE", q("NONE"), {}},
        {"rejected lines are left out",
         q("\n\nVenue is booked.\nIt costs 99 dollars\n"),
         {q("Venue is booked.")}},
        {"seven lines give five",
         q("Fact 1\nFact 2\nFact 3\nFact 4\nFact 5\nFact 6\nFact 7"),
         {q("Fact 1."), q("Fact 2."), q("Fact 3."), q("Fact 4."), q("Fact 5.")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::parseThreadFacts(c.answer, sent), c.facts) << c.name;
}

} // namespace
} // namespace brx
