#include "connectors/MCPClient.h"
#include "connectors/GranolaNotes.h"

#include "tests/support/Async.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/GoldenText.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"
#include "tests/support/CopyOf.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace brx::granolanotes_test {

using test::q;
using test::str;
using Found = GranolaNotes::FoundPromise;

// Flattens a parse result to one string, so a table row can state it whole and a failed comparison
// reads plainly. Only the due and the said words may be absent, shown as "-"; a due that was
// present but empty would show as nothing between the slashes, so the two stay apart.
std::string describePromise(const std::optional<Found>& p) {
    if (!p)
        return "refused";
    return str(p->person) + " / " + str(p->what) + " / " + (p->due ? str(*p->due) : "-") + " / " +
           (p->said ? str(*p->said) : "-");
}

TEST(GranolaNotes, PromiseAndOwedLines) {
    struct Case {
        const char* line;
        const char* tag;
        const char* read; // "person / what / due / said", "-" for none, or "refused"
    };
    // The tag may follow a list number, a dash or bold marks and may be in any case, but a bar
    // must come after it: "PROMISE: Ann | ..." is refused. Person and task must both hold text
    // once marks are removed, which is why a task of "**" is refused. With only four fields the
    // last is ambiguous: the 45 characters ending in "finance team" are read as quoted words, yet
    // the same text with "by Friday" added, now 55, is read as a due. So a date in the field
    // outweighs its length. Fields past the fifth are ignored.
    const Case cases[] = {
        {"1. PROMISE | Ann | Send the deck | Friday | \u201cI'll send the deck over\u201d", "PROMISE",
         "Ann / Send the deck / Friday / I'll send the deck over"},
        {"**PROMISE** | Ann | Send the deck | Friday", "PROMISE", "Ann / Send the deck / Friday / -"},
        {"promise | Ann | Send the deck", "PROMISE", "Ann / Send the deck / - / -"},
        {"PROMISE: Ann | Send the deck | Friday", "PROMISE", "refused"},
        {"PROMISE Ann | Send the deck | Friday", "PROMISE", "refused"},
        {"PROMISE | Ann", "PROMISE", "refused"},
        {"PROMISE |  | Send the deck", "PROMISE", "refused"},
        {"PROMISE | Ann | **", "PROMISE", "refused"},
        {"Send the deck to Ann by Friday", "PROMISE", "refused"},
        // Four fields: quoted words or a due.
        {"PROMISE | Ann | Send the deck | \u201cwe agreed the deck goes out\u201d", "PROMISE",
         "Ann / Send the deck / - / we agreed the deck goes out"},
        {"PROMISE | Ann | Send the deck | 'deck goes out'", "PROMISE", "Ann / Send the deck / - / deck goes out"},
        {"PROMISE | Ann | Send the deck | next Tuesday", "PROMISE", "Ann / Send the deck / next Tuesday / -"},
        {"PROMISE | Ann | Send the deck | once the numbers are in from the finance team", "PROMISE",
         "Ann / Send the deck / - / once the numbers are in from the finance team"},
        {"PROMISE | Ann | Send the deck | once the numbers are in from the finance team by Friday", "PROMISE",
         "Ann / Send the deck / once the numbers are in from the finance team by Friday / -"},
        // 40 characters without a quote mark are a due, 41 are words.
        {"PROMISE | Ann | Send the deck | aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "PROMISE",
         "Ann / Send the deck / aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa / -"},
        {"PROMISE | Ann | Send the deck | aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "PROMISE",
         "Ann / Send the deck / - / aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        // Vague intentions without a due go.
        {"PROMISE | Ann | Think about pricing | nothing", "PROMISE", "refused"},
        {"PROMISE | Ann | Maybe consider a discount", "PROMISE", "refused"},
        {"PROMISE | Ann | Think about pricing | Friday", "PROMISE", "Ann / Think about pricing / Friday / -"},
        {"PROMISE | Ann | Think about pricing and send a note | none", "PROMISE",
         "Ann / Think about pricing and send a note / - / -"},
        {"PROMISE | Ann | Considerations doc to Bo", "PROMISE", "Ann / Considerations doc to Bo / - / -"},
        // Nothing-dues, and words that echo the template or are only quotes.
        {"PROMISE | Ann | Send the deck | N/A | \"\"", "PROMISE", "Ann / Send the deck / - / -"},
        {"PROMISE | Ann | Send the deck | \u2014 | the words in my notes it comes from", "PROMISE",
         "Ann / Send the deck / - / -"},
        {"PROMISE | Ann | Send the deck | Not specified | \"ok\" | extra | more", "PROMISE",
         "Ann / Send the deck / - / ok"},
        // The template echoed back.
        {"PROMISE | the person it's for, by email or name | what I'll do, starting with a verb | when it's due, "
         "or nothing | the words in my notes it comes from",
         "PROMISE", "refused"},
        {"PROMISE | Ann | What the user will do next", "PROMISE", "refused"},
        {"OWED | who will do it, by email or name | Send the contract", "OWED", "refused"},
        {"OWED | Bo | what they'll do, starting with a verb | Monday", "OWED", "refused"},
        // Field labels go, `markers` around fields too.
        {"PROMISE | Person: Ann | What: Send the deck | Due: Friday", "PROMISE", "Ann / Send the deck / Friday / -"},
        {"- PROMISE | `bo@x.example` | _Send the contract_ | when it's due: Monday | words: \"sure\"", "PROMISE",
         "bo@x.example / Send the contract / Monday / sure"},
        {"OWED | Bo | Send the contract | Monday", "OWED", "Bo / Send the contract / Monday / -"},
        {"OWED | Bo | Send the contract | Monday", "PROMISE", "refused"},
    };
    // The line is printed with a failure because all rows share this one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(describePromise(GranolaNotes::parsePromiseLine(q(c.line), q(c.tag))), c.read) << c.line;

    // The labels make the same promise as the plain line.
    EXPECT_EQ(GranolaNotes::parsePromiseLine(q("PROMISE | Person: Ann | What: Send the deck | Due: Friday"), "PROMISE"),
              GranolaNotes::parsePromiseLine(q("PROMISE | Ann | Send the deck | Friday"), "PROMISE"));
    // Long words are their first 240 characters, as the user sees them.
    const auto longWords =
        GranolaNotes::parsePromiseLine(q("PROMISE | Ann | Send it | Friday | ") + QString(300, u'w'), "PROMISE");
    // Stops the test here if either optional is empty, as the next line dereferences both. 300
    // letters go in and 240 come out, with no ellipsis added.
    ASSERT_TRUE(longWords && longWords->said);
    EXPECT_EQ(*longWords->said, QString(240, u'w'));
}

TEST(GranolaNotes, TaggedFieldsKeepEmptyFields) {
    // The tag is found in any case and after other text, here "x ". The first field is what stands
    // between the tag and the first bar, so it is empty here and the person is at index 1. The
    // blank third field comes back trimmed but keeps its place; dropping it would move "b" into
    // the wrong position.
    const auto fields = GranolaNotes::taggedFields(q("x Settled|a| |b"), "SETTLED");
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields, (std::vector<QString>{"", "a", "", "b"}));
    // A line without the tag gives no list at all, which differs from a list of empty fields.
    EXPECT_FALSE(GranolaNotes::taggedFields(q("nothing here"), "SETTLED"));
}

TEST(GranolaNotes, AnswersOfManyLines) {
    // Citations go before the lines are cut; every kind of line break cuts.
    const QString answer = q(u"Here is what I found:\r\n"
                             u"PROMISE | Ann | Send the deck [[2]](https://notes.example/a) | Friday\r"
                             u"PROMISE | Bo | Book the room[[13]](x)\u2028"
                             u"Unrelated line\n\n\n"
                             u"PROMISE | Cy | Think about it\u2029"
                             u"PROMISE | Di | Call the bank\v"
                             u"PROMISE | Ed | Write the brief\f"
                             u"PROMISE | Flo | Share the plan\u0085"
                             u"PROMISE | Gus | Order lunch\n"
                             u"PROMISE | Hal | Print the deck");
    // Each line ends with a different kind of break. Were one of them not to cut, the next promise
    // would run into the fields of the line before it and be lost.
    const std::vector<Found> found = GranolaNotes::parseFoundPromises(answer, "PROMISE");
    std::vector<std::string> read;
    for (const Found& p : found)
        read.push_back(describePromise(p));
    // Five of the eight promises are kept. Cy's is refused as a vague intention without a due, and
    // Gus and Hal, though well formed, come after the fifth accepted one. Bo's citation is stuck
    // to the last word and still goes without taking any of the word with it.
    EXPECT_EQ(read, (std::vector<std::string>{"Ann / Send the deck / Friday / -", "Bo / Book the room / - / -",
                                              "Di / Call the bank / - / -", "Ed / Write the brief / - / -",
                                              "Flo / Share the plan / - / -"}));

    QString twelve;
    // One arg() call fills both places marked %1, so the third line is "SETTLED | P3 | Decided 3".
    for (int i = 1; i <= 12; ++i)
        twelve += QStringLiteral("SETTLED | P%1 | Decided %1\n").arg(i);
    const auto settled = GranolaNotes::parseSettled(twelve);
    // Twelve valid lines give the first ten in their order. The size must be certain before
    // front() and back(), which are undefined on an empty vector.
    ASSERT_EQ(settled.size(), 10u);
    EXPECT_EQ(settled.front(), (GranolaNotes::Settled{"P1", "Decided 1"}));
    EXPECT_EQ(settled.back(), (GranolaNotes::Settled{"P10", "Decided 10"}));

    // Two of the six lines survive. The first loses its number, bold marks, field labels and
    // citation, and its extra field is ignored. The next two echo the question's form, one in both
    // fields and one only in the second, and either is enough to refuse the line. "SETTLED: Bo"
    // has no bar after the tag, and Cy's line says nothing that was settled.
    EXPECT_EQ(GranolaNotes::parseSettled(q("1. **SETTLED** | Person: Ann | What was settled: Price stays at $40 "
                                           "[[1]](l) | extra\n"
                                           "SETTLED | the person it involved, by email or name | what was settled, "
                                           "in one sentence\n"
                                           "SETTLED | Bo | what was settled, in one sentence\n"
                                           "SETTLED: Bo | Launch moved\n"
                                           "SETTLED | Cy\n"
                                           "settled | cy@x.example | Launch moves to May")),
              (std::vector<GranolaNotes::Settled>{{"Ann", "Price stays at $40"}, {"cy@x.example", "Launch moves to May"}}));
}

TEST(GranolaNotes, CleaningAnAnswer) {
    struct Case {
        const char* raw;
        const char* stripped;
        // None means there is no usable answer, which is not the same as empty text: an empty or
        // blank answer also ends up as none.
        std::optional<const char*> usable;
    };
    // stripMarkup keeps outer white space and a bare NONE; usableAnswer trims and turns any answer
    // beginning with that word, in any case, into none. Markup goes first: "<x>NONE</x> at all"
    // loses the whole element and leaves the usable "at all". An element goes with its content, a
    // lone tag goes alone. In "<<a>x</a>b>ok" removing the element leaves "<b>ok", whose tag then
    // goes as well. "</abc>" does not close "<ab>", so that element runs on to "</ab >" and only
    // "z" is left. A "<" before a space is ordinary text.
    const Case cases[] = {
        {"Notes <thinking a=\"1\">hidden\nstill hidden</thinking >kept", "Notes kept", "Notes kept"},
        {"<p>Open para then text", "Open para then text", "Open para then text"},
        {"a<br/>b</div>c", "abc", "abc"},
        {"a\n\n\n\n\nb", "a\n\nb", "a\n\nb"},
        {"a\n\nb", "a\n\nb", "a\n\nb"},
        {"  \n NONE\n", "  \n NONE\n", std::nullopt},
        {"None of the notes mention that.", "None of the notes mention that.", std::nullopt},
        {"<b>NONE</b>", "", std::nullopt},
        {"<x>NONE</x> at all", " at all", "at all"},
        {"", "", std::nullopt},
        {"3 < 4 and 5 > 2", "3 < 4 and 5 > 2", "3 < 4 and 5 > 2"},
        // A tag left after an element goes is a tag too; an opening tag
        // without its closing one leaves the elements inside it to be found.
        {"<<a>x</a>b>ok", "ok", "ok"},
        {"<a <b>x</b> y", "<a  y", "<a  y"},
        {"<ab>x</abc> y</ab >z", "z", "z"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(GranolaNotes::stripMarkup(q(c.raw))), c.stripped) << c.raw;
        const std::optional<QString> usable = GranolaNotes::usableAnswer(q(c.raw));
        // Both sides become optional strings, so a failure prints readable text and none never
        // compares equal to an empty answer.
        EXPECT_EQ(usable ? std::optional<std::string>(str(*usable)) : std::nullopt,
                  c.usable ? std::optional<std::string>(*c.usable) : std::nullopt)
            << c.raw;
    }
    // Unclosed elements make the element pattern run out of time: it finds
    // nothing, and the lone tags still go.
    EXPECT_EQ(GranolaNotes::usableAnswer(QStringLiteral("<a>x").repeated(20000)), QString(20000, u'x'));
    // Nor does one closing tag at the end of them hold the reading up: the
    // first element runs to it.
    QElapsedTimer timer;
    // Started only now, so the time spent on the unclosed elements above is not counted.
    timer.start();
    EXPECT_EQ(GranolaNotes::stripMarkup(QStringLiteral("<a>x").repeated(20000) + QStringLiteral("</a>tail")),
              QStringLiteral("tail"));
    // The limit is in milliseconds of elapsed time, not processor time. It would catch a pattern
    // that searches to the end of the text again from each of the 20000 opening tags.
    EXPECT_LT(timer.elapsed(), 100);

    // The first address wins. Dots and a plus sign belong to it, the surrounding brackets do not.
    EXPECT_EQ(GranolaNotes::firstEmail(q("Ask Ann (ann.lee+deals@firm.example) or bo@x.io")),
              QStringLiteral("ann.lee+deals@firm.example"));
    // An "@" is not enough: the part after it needs a dot to count as an address.
    EXPECT_EQ(GranolaNotes::firstEmail(q("no address@here")), std::nullopt);
}

// Googletest builds a new fixture for each test, so the locale, zone and start are set up afresh
// every time. The expected sentences below hold only with these settings in place.
class GranolaQuestions : public ::testing::Test {
  protected:
    test::ScopedLocale locale_;
    // New York is five hours behind UTC on this date, summer time not having begun, so 19:30 UTC
    // reads as 2:30 PM. In another zone the hour, and possibly the weekday, in the questions would
    // differ.
    test::ScopedTimeZone zone_{"America/New_York"};
    // Tuesday 3 March 2026, 2:30 PM in New York.
    Timestamp start_ = test::utc(2026, 3, 3, 19, 30);

    static Meeting::AttendeeList attendees(int count) {
        Meeting::AttendeeList list;
        for (int i = 1; i <= count; ++i)
            list.push_back(Meeting::Attendee{i == 2 ? QString() : QStringLiteral("P%1").arg(i),
                                             QStringLiteral("p%1@x.example").arg(i), std::nullopt, false});
        return list;
    }
};

TEST_F(GranolaQuestions, TheMeetingQuestions) {
    // The opening that all three questions share. The character between the time and "PM" is a
    // narrow no-break space, U+202F; an ordinary space typed here would look the same and fail the
    // comparison.
    const QString head = q(u"Look only at my notes from the meeting \"Pipeline review\" on Tuesday, March 3 at "
                           u"2:30\u202fPM with P1 (p1@x.example), p2@x.example");
    const QString promise = GranolaNotes::promiseQuestion("Pipeline review", start_, attendees(2));
    test::expectLines(
        promise,
        QStringList{head + ". List the next steps and action items from it that are mine to do, one per line, in "
                           "exactly this form:",
                    "PROMISE | the person it's for, by email or name | what I'll do, starting with a verb | when "
                    "it's due, or nothing | the words in my notes it comes from",
                    "Include things I said I'd do and next steps that fell to me rather than to the others. Leave "
                    "out anything someone else will do, and vague intentions like thinking about or looking into "
                    "something. If there are no notes from that meeting at all, reply only with NO_NOTES. If there "
                    "are notes but nothing is mine to do, reply only with NONE."});
    const QString owed = GranolaNotes::owedQuestion("Pipeline review", start_, attendees(2));
    test::expectLines(
        owed, QStringList{head + ". List the next steps other people in it took on that I'm waiting on (something "
                                 "they'll send me, do for me, or get back to me about), one per line, in exactly this "
                                 "form:",
                          "OWED | who will do it, by email or name | what they'll do, starting with a verb | when "
                          "it's due, or nothing",
                          "Leave out what I'll do myself, what they'll do among themselves, and vague intentions "
                          "like thinking about or looking into something. If there are no notes from that meeting, or "
                          "no one took anything on for me, reply only with NONE."});
    const QString settled = GranolaNotes::settledQuestion("Pipeline review", start_, attendees(2));
    test::expectLines(settled,
                      QStringList{head + ". List what was answered, decided or agreed in it, one per line, in exactly "
                                         "this form:",
                                  "SETTLED | the person it involved, by email or name | what was settled, in one "
                                  "sentence with the answer or decision itself",
                                  "Leave out what was only discussed and left open. If there are no notes from that "
                                  "meeting, or nothing was settled, reply only with NONE."});
    // The opening is subtracted, so these lengths cover only the fixed wording and do not depend
    // on title, date or attendees. A change to a question that alters its length has to be made
    // here as well as in the lines above.
    EXPECT_EQ(promise.size() - head.size(), 592);
    EXPECT_EQ(owed.size() - head.size(), 508);
    EXPECT_EQ(settled.size() - head.size(), 344);

    // No attendees: no " with "; ten: the first eight.
    EXPECT_TRUE(GranolaNotes::settledQuestion("Standup", start_, {})
                    .startsWith(q(u"Look only at my notes from the meeting \"Standup\" on Tuesday, March 3 at "
                                  u"2:30\u202fPM. List")));
    // The eighth person is followed directly by the full stop, so nothing tells the reader that
    // the list was cut.
    EXPECT_TRUE(GranolaNotes::owedQuestion("Standup", start_, attendees(10))
                    .contains(QStringLiteral("P7 (p7@x.example), P8 (p8@x.example). List")));
    EXPECT_FALSE(GranolaNotes::owedQuestion("Standup", start_, attendees(10)).contains(QStringLiteral("p9@")));
}

TEST_F(GranolaQuestions, TheNotebookQuestions) {
    const QString tail = QStringLiteral(
        " in my meetings? In at most 3 short bullet points, most recent first: what we decided, what's still open, "
        "and anything either of us committed to, each with its date. If I haven't met with them, reply only with "
        "NONE.");
    EXPECT_EQ(GranolaNotes::discussedQuestion("Ann Lee", QStringLiteral("ann@x.example")),
              "What have I discussed with Ann Lee (ann@x.example)" + tail);
    // An empty address still gets its brackets; only an absent one, as in the next check, leaves
    // them out.
    EXPECT_EQ(GranolaNotes::discussedQuestion("Ann Lee", QString()), "What have I discussed with Ann Lee ()" + tail);
    EXPECT_EQ(GranolaNotes::discussedQuestion("Ann Lee", std::nullopt), "What have I discussed with Ann Lee" + tail);

    const QString past = QStringLiteral(
        ". From my past meetings with them, in at most 3 short bullet points: what we last discussed and what's "
        "still open, each with its date. If I haven't met with any of them before, reply only with NONE.");
    // Without attendees the sentence still needs someone to refer to, because "them" follows
    // later, so "the people in it" stands in for the names.
    EXPECT_EQ(GranolaNotes::pastMeetingsQuestion("Board prep", {}),
              "I'm about to have the meeting \"Board prep\" with the people in it" + past);
    // Seven attendees are given and six are named, a lower limit than the eight of the questions
    // about a single meeting.
    EXPECT_EQ(GranolaNotes::pastMeetingsQuestion("Board prep", attendees(7)),
              "I'm about to have the meeting \"Board prep\" with P1 (p1@x.example), p2@x.example, P3 (p3@x.example), "
              "P4 (p4@x.example), P5 (p5@x.example), P6 (p6@x.example)" +
                  past);
}

using Answer = std::expected<std::optional<QString>, RequestError>;

// Used both as the injected failure and to make the expected text. Tests compare the described
// sentences, which shows that the error came through unchanged.
RequestError failure() { return RequestError{APIError::http(QStringLiteral("Granola"), 502, QStringLiteral("down"))}; }

TEST_F(GranolaQuestions, PromisesOfAMeeting) {
    Meeting meeting;
    meeting.title = QStringLiteral("Pipeline review");
    meeting.start = start_;
    meeting.attendees = attendees(1);
    std::vector<QString> asked;
    // Holds one of three things: a failure, a completed query without usable text, or the text
    // itself. The query reads it when it is called, so the test can change it between calls on the
    // same object.
    Answer next;
    // The query captures "asked" and "next" by reference. They are declared before "notes" and so
    // are destroyed after it. The question is taken by value, which keeps it alive in the
    // coroutine's own frame.
    GranolaNotes notes(GranolaNotes::Query([&](QString question) -> QCoro::Task<Answer> {
        asked.push_back(question);
        co_return test::copyOf(next);
    }));

    struct Case {
        Answer answer;
        size_t found;
        // False only when the answer begins with NO_NOTES, in any case and with or without words
        // after it. An answer with no tagged line, or no usable answer at all, leaves it true:
        // there were notes, but nothing to do in them.
        bool notesExist;
    };
    const Case cases[] = {
        {std::optional<QString>(QStringLiteral("PROMISE | Ann | Send the deck | Friday\nPROMISE | Bo | Call back")), 2,
         true},
        {std::optional<QString>(QStringLiteral("NO_NOTES")), 0, false},
        {std::optional<QString>(QStringLiteral("no_notes for that meeting")), 0, false},
        {std::optional<QString>(QStringLiteral("Nothing tagged here")), 0, true},
        {std::optional<QString>(), 0, true},
    };
    for (const Case& c : cases) {
        next = c.answer;
        const auto result = test::finish(notes.promises(meeting));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->found.size(), c.found);
        EXPECT_EQ(result->notesExist, c.notesExist);
    }
    // One question per meeting, whatever the answer was. The check also makes front() on the next
    // line valid.
    ASSERT_EQ(asked.size(), std::size(cases));
    EXPECT_EQ(asked.front(), GranolaNotes::promiseQuestion(meeting.title, meeting.start, meeting.attendees));

    // A failed query has to come back as a failure, not as a meeting without promises. The count
    // rises by exactly one, so the question is not asked again after failing.
    next = std::unexpected(failure());
    const auto failed = test::finish(notes.promises(meeting));
    ASSERT_FALSE(failed);
    EXPECT_EQ(describe(failed.error()), describe(failure()));
    EXPECT_EQ(asked.size(), std::size(cases) + 1);
}

// An MCP client whose tool calls give what the test sets.
class FakeMCP : public MCPClient {
  public:
    using MCPClient::MCPClient;
    // Tool name and arguments of each call in order, noted before the answer is given, so calls
    // that end in an error are counted too.
    std::vector<std::pair<QString, QJsonObject>> calls;
    ToolAnswer next;
    // Replaces the real call entirely, so no request leaves the test and the client can be made
    // without a server.
    QCoro::Task<ToolAnswer> callTool(QString name, QJsonObject arguments) override {
        calls.emplace_back(name, arguments);
        co_return test::copyOf(next);
    }
};

TEST(GranolaMCP, QueryOverTheToolCall) {
    // The test and the connector share this one client, which lets the loop below set its next
    // answer after the connector has been made.
    auto client = std::make_shared<FakeMCP>();
    const GranolaNotes notes(client);

    struct Case {
        MCPClient::ToolAnswer result;
        std::optional<QString> answer; // none: no usable answer
        std::optional<QString> error;  // the failure's sentence
    };
    // 158 letters, two spaces, a line break and 40 more letters, 201 characters in all. The first
    // 160 end in the two spaces, so trimming leaves the 158 letters before the ellipsis is added.
    // A cut without trimming would put the ellipsis after a gap.
    const QString longError = QString(158, u'e') + QStringLiteral("  \n") + QString(40, u'f');
    // The second member of a tool result marks it as an error. With it set, the tool's text
    // becomes the message of a failure; without it, the text is cleaned as a usual answer, so the
    // "notes" element and the outer line breaks go, and NONE or blank text succeeds with no
    // answer.
    const Case cases[] = {
        {MCPClient::ToolResult{"<notes>x</notes>\nPROMISE | Ann | Send it\n", false, std::nullopt},
         QStringLiteral("PROMISE | Ann | Send it"), std::nullopt},
        {MCPClient::ToolResult{"NONE", false, std::nullopt}, std::nullopt, std::nullopt},
        {MCPClient::ToolResult{" \n", false, std::nullopt}, std::nullopt, std::nullopt},
        {MCPClient::ToolResult{"Meeting not found", true, std::nullopt}, std::nullopt,
         QStringLiteral("Unexpected response: Granola: Meeting not found")},
        // A long error text: its first 160 characters, trimmed, and "…".
        {MCPClient::ToolResult{longError, true, std::nullopt}, std::nullopt,
         QStringLiteral("Unexpected response: Granola: ") + QString(158, u'e') + QStringLiteral("\u2026")},
        // A call that does not complete fails as it did.
        {std::unexpected(failure()), std::nullopt, describe(failure())},
    };
    for (const Case& c : cases) {
        client->next = c.result;
        const Answer got = test::finish(notes.ask(QStringLiteral("What did we decide?")));
        if (c.error) {
            ASSERT_FALSE(got);
            EXPECT_EQ(str(describe(got.error())), str(*c.error));
        } else {
            // Success is checked first, since the next line dereferences the result. What it
            // yields is itself optional, so a row without an answer requires none here and not an
            // empty string.
            ASSERT_TRUE(got);
            EXPECT_EQ(*got, c.answer);
        }
    }
    // Error results and calls that did not complete are counted as well: each ask makes one tool
    // call and does not repeat it.
    ASSERT_EQ(client->calls.size(), std::size(cases));
    EXPECT_EQ(client->calls.front().first, QStringLiteral("query_granola_meetings"));
    // The question travels unchanged as the only argument; an extra argument would make the
    // objects unequal.
    EXPECT_EQ(client->calls.front().second,
              (QJsonObject{{QStringLiteral("query"), QStringLiteral("What did we decide?")}}));
}

TEST(GranolaMCP, NotConnectedUntilTheClientExists) {
    test::FakeSecretStore store;
    // Installed before the client is made, with nothing put in it, so there is no stored sign-in
    // for the question to use.
    store.install();
    const GranolaNotes notes(
        std::make_shared<MCPClient>(std::make_shared<MCPAuth>(GranolaNotes::endpoint(), QStringLiteral("Granola"),
                                                              QStringLiteral("granola_tokens"))));
    const Answer got = test::finish(notes.ask(QStringLiteral("Anything?")));
    // Not being connected is a failure with a sentence for the user. Were it a success without
    // text, it would look the same as notes that hold no answer.
    ASSERT_FALSE(got);
    EXPECT_EQ(describe(got.error()), QStringLiteral("Connect Granola in Settings."));
    // Only the scheme and the path's end are checked here, so the host can change without touching
    // this test.
    EXPECT_TRUE(GranolaNotes::endpoint().startsWith(u"https://"));
    EXPECT_TRUE(GranolaNotes::endpoint().endsWith(u"/mcp"));
}

} // namespace brx::granolanotes_test
