/*
 * Checks the small records that tie items to mail, Slack, agents, promises and filed issues. JSON
 * round trips fix which keys are required, which are dropped and how a reading error is worded;
 * equality is checked together with hashing, since the two must agree. The remaining tests cover
 * values derived from the fields, such as the score line, an issue's number or a repeat period.
 * Most are tables whose rows are independent, so a new edge case is usually one more row.
 */
#include "model/records/AgentDraft.h"
#include "model/records/TimeProposal.h"
#include "model/AgentRefs.h"
#include "model/FixRecords.h"
#include "model/MailRefs.h"
#include "model/PromiseRef.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/Text.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>

namespace brx {
namespace {

using test::str;

// Reads a record from JSON and writes it again: the text written, or the
// reading error.
template <class T> std::string reencoded(const char* json) {
    // Reading stops here on failure, and the error text takes the place of the JSON, so one string
    // column in the table can expect either outcome.
    auto v = decodeJson<T>(QByteArray(json));
    if (!v) return "error: " + str(v.error().message());
    auto text = encodeJson(*v);
    // The separate prefix keeps a failed write from passing for one of the expected reading
    // errors.
    return text ? text->toStdString() : "write error: " + str(text.error().message);
}

// The written text is compared character for character, so key order and number format count as
// well: 12.25 and 1 must come back just as they were. Error rows name the path of the failing key,
// down to the list index in cc[0].email.
TEST(Refs, ReadingAndWritingKeepsExactlyThePresentKeys) {
    struct Case {
        // Each row holds its own instantiation of reencoded, which lets records of different types
        // share one table.
        std::function<std::string(const char*)> roundTrip;
        const char* json;
        const char* expected; // nullptr: the same text as `json`
    };
    const Case cases[] = {
        // Optionals absent or null are left out; a set replyThread stays.
        {reencoded<SlackRef>,
         R"({"channel":"C1","ts":"1.2","replyThread":"1.0","place":"#general","mention":null})",
         R"({"channel":"C1","ts":"1.2","replyThread":"1.0","place":"#general"})"},
        {reencoded<AgentRef>, R"({"sessionId":"s","cwd":"/w"})", nullptr},
        {reencoded<CloudRun>, R"({"lane":"linearDelegation","agentName":"Cursor","startedAt":5.5})", nullptr},
        {reencoded<PromiseRef>, R"({"meetingEnd":12.25})", nullptr},
        {reencoded<RecapRef>, R"({"meeting":"Sync","meetingEnd":1,"to":[],"account":"a@x.com","steps":0})",
         nullptr},
        // An empty replyTo reads; an empty options list reads.
        {reencoded<GmailRef>, R"({"threadId":"t","messageId":"m","subject":"","replyTo":""})", nullptr},
        {reencoded<AgentQuestion>, R"({"question":"Which?","options":[],"multiSelect":false})", nullptr},
        // An agent run keeps an agent text that names no source.
        {reencoded<AgentRun>, R"({"agent":"gemini","sessionId":"s","cwd":"/","startedAt":3})", nullptr},
        {reencoded<Judgment>,
         R"({"needsReply":0.5,"directAsk":0.25,"urgency":2,"effort":1,"kind":"reply","report":"feature"})",
         nullptr},
        {reencoded<ReminderRef>, R"({"moment":"theyWrite","via":"Slack"})", nullptr},
        {reencoded<IntroAsk>, R"({"name":"Bo","email":"bo@x.com","declined":false})", nullptr},
        {reencoded<TurnWork>,
         R"({"files":[],"commands":0,"failed":0,"ranTests":false,"openedPullRequest":false})", nullptr},
        {reencoded<AgentDraft>,
         R"({"via":"slack","agent":"cursor","project":"p","text":"","writtenAt":1,"to":[{"name":"","email":"a@x.com","isNew":true}],"slack":{"channel":"D1","ts":"1","place":"Ana"}})",
         nullptr},
        {reencoded<FiledIssue>,
         R"({"tracker":"linear","identifier":"ENG-1","url":"https://linear.app/x/issue/ENG-1"})", nullptr},
        // Strict reading, with the failing key named.
        {reencoded<GmailRef>, R"({"threadId":"t","messageId":"m","subject":"s"})", "error: replyTo: missing"},
        {reencoded<AgentQuestion>, R"({"question":"Which?","multiSelect":false})", "error: options: missing"},
        {reencoded<Judgment>,
         R"({"needsReply":0,"directAsk":0,"urgency":0,"effort":1,"kind":"reply","report":"neither"})",
         R"(error: report: unknown value "neither")"},
        {reencoded<ReminderRef>, R"({"moment":"Meeting"})", R"(error: moment: unknown value "Meeting")"},
        {reencoded<TimeProposal>, R"({"times":[],"answer":"maybe"})",
         R"(error: answer: unknown value "maybe")"},
        {reencoded<TurnWork>, R"({"files":[],"commands":0,"failed":0,"ranTests":true})",
         "error: openedPullRequest: missing"},
        {reencoded<TurnWork>, R"({"files":[],"commands":0,"failed":0,"openedPullRequest":true})",
         "error: ranTests: missing"},
        {reencoded<FiledIssue>,
         R"({"tracker":"Github","identifier":"#1","url":"https://github.com/a/b/issues/1"})",
         R"(error: tracker: unknown value "Github")"},
        {reencoded<CloudRun>, R"({"lane":"githubActions","agentName":"Claude","startedAt":1})",
         R"(error: lane: unknown value "githubActions")"},
        {reencoded<PromiseRef>, R"({"due":"Friday","dueDate":3,"forMe":true})", "error: meetingEnd: missing"},
        {reencoded<PromiseRef>, R"({"meetingEnd":1,"fixes":"feature request"})",
         R"(error: fixes: unknown value "feature request")"},
        {reencoded<AgentDraft>, R"({"via":"sms"})", R"(error: via: unknown value "sms")"},
        {reencoded<UpdateRef>,
         R"({"lastID":"1","subject":"s","sentAt":1,"every":1,"to":[],"cc":[{"name":"a"}],"bcc":[]})",
         "error: cc[0].email: missing"},
        {reencoded<HandoffStep>, R"({"title":"t","link":"not a url with spaces"})",
         "error: link: not a valid URL"},
    };
    // The left side is a std::string, so the contents are compared and not the pointers.
    for (const Case& c : cases)
        EXPECT_EQ(c.roundTrip(c.json), c.expected ? c.expected : c.json) << c.json;
}

// Equal values must hash alike or hashed lookups would miss them. The reverse is no general law of
// hashing, but for these fixed pairs a differing hash shows that the changed field takes part in
// it.
template <class T> void expectEqualAndSameHash(const T& a, const T& b, bool equal, const char* what) {
    EXPECT_EQ(a == b, equal) << what;
    EXPECT_EQ(hashOf(a) == hashOf(b), equal) << what;
}

TEST(Refs, EqualityFollowsEveryFieldAndHashAgrees) {
    UpdateRef update{QStringLiteral("1"), QStringLiteral("s"), Timestamp{1}, 0.0, {}, {}, {}};
    UpdateRef updateNegative = update;
    // 0.0 and -0.0 compare equal yet differ in their sign bit, so a hash taken from the raw bits
    // would break the agreement with equality.
    updateNegative.every = -0.0;
    expectEqualAndSameHash(update, updateNegative, true, "UpdateRef every 0 and -0");

    Judgment judgment{0.5, 0.5, 0.0, 1, QStringLiteral("reply"), {}, {}, {}, {}};
    Judgment judgmentNegative = judgment;
    judgmentNegative.urgency = -0.0;
    expectEqualAndSameHash(judgment, judgmentNegative, true, "Judgment urgency 0 and -0");

    SlackRef slack{QStringLiteral("C"), QStringLiteral("1.0"), {}, QStringLiteral("#a"), {}, {}, {}, {}, {}};
    SlackRef broadcast = slack;
    broadcast.broadcast = true;
    expectEqualAndSameHash(slack, broadcast, false, "SlackRef broadcast");

    PromiseRef promise;
    promise.meetingEnd = Timestamp{1};
    PromiseRef heldOff = promise;
    heldOff.heldOff = QStringLiteral("a@x.com");
    expectEqualAndSameHash(promise, heldOff, false, "PromiseRef heldOff");
    // An optional flag has three states: false is a stated answer and differs from absent, while a
    // JSON null reads as absent.
    PromiseRef forMeFalse = promise;
    forMeFalse.forMe = false;
    expectEqualAndSameHash(promise, forMeFalse, false, "PromiseRef forMe false");
    auto forMeNull = decodeJson<PromiseRef>(R"({"meetingEnd":1,"forMe":null})");
    // Must stop the test on failure, because the next line dereferences the result.
    ASSERT_TRUE(forMeNull);
    expectEqualAndSameHash(promise, *forMeNull, true, "PromiseRef forMe null");

    FixReporter reporter{
        QStringLiteral("Ana"), {}, QStringLiteral("broken"), {}, Timestamp{1}, {}, {}, {}, {}, {}, {}, {}};
    FixReporter told = reporter;
    told.toldAt = Timestamp{2};
    expectEqualAndSameHash(reporter, told, false, "FixReporter toldAt");
    FixReporter emptyThread = reporter;
    // A thread that is present but has nothing in it still differs from no thread.
    emptyThread.gmail = FixThread{};
    expectEqualAndSameHash(reporter, emptyThread, false, "FixReporter gmail absent and empty");

    // The draft is given as a present, empty AgentDraft because the copy's draft is dereferenced
    // below to change its text.
    HandoffStep step{QStringLiteral("Rotate the key"), {}, {}, {}, {}, AgentDraft{}};
    HandoffStep otherDraft = step;
    otherDraft.draft->text = QStringLiteral("Done");
    expectEqualAndSameHash(step, otherDraft, false, "HandoffStep draft");
}

// The first two scores get two decimals, urgency and effort one decimal with their maximum after
// the slash, so an effort of 1 prints as 1.0/2.
TEST(Refs, ScoreLine) {
    Judgment j{0.5, 0.25, 2, 1, QStringLiteral("reply"), {}, {}, {}, {}};
    const QString expected = QStringLiteral(
        "needs reply 0.50 \u00b7 asks you 0.25 \u00b7 urgency 2.0/3 \u00b7 effort 1.0/2 \u00b7 reply");
    EXPECT_EQ(str(j.scoreLine()), str(expected));

    // Numbers keep the point whatever the user's locale.
    QString line;
    {
        // Qt and the C library keep separate locales, and German writes a decimal comma in both.
        // Each is switched, so formatting that followed either one would show up as 0,13.
        const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
        const char* cBefore = std::setlocale(LC_NUMERIC, nullptr);
        // Copied because setlocale returns a pointer into storage that a later call may overwrite.
        const std::string cSaved = cBefore ? cBefore : "C";
        // When this locale is not installed, setlocale returns null and leaves the C locale as it
        // was; the Qt half is still exercised.
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        Judgment k{0.126, 1, 0.05, 2, QStringLiteral("sch\u00e9dule"), {}, {}, {}, {}};
        line = k.scoreLine();
        // Put back before the expectation below, since the C locale belongs to the whole process
        // and would carry over into later tests.
        std::setlocale(LC_NUMERIC, cSaved.c_str());
    }
    EXPECT_EQ(str(line), str(QStringLiteral("needs reply 0.13 \u00b7 asks you 1.00 \u00b7 urgency 0.1/3 "
                                            "\u00b7 effort 2.0/2 \u00b7 sch\u00e9dule")));

    // Exact ties round to even, as C's printf does: 0.125 and 2.25 are exact in binary.
    Judgment tie{0.125, 0.375, 2.25, 0.75, QStringLiteral("reply"), {}, {}, {}, {}};
    // The four values cover both directions of a tie: 0.125 and 2.25 go down to 0.12 and 2.2,
    // while 0.375 and 0.75 go up to 0.38 and 0.8. Rounding ties one way throughout would fail two
    // of them.
    EXPECT_EQ(str(tie.scoreLine()), str(QStringLiteral("needs reply 0.12 \u00b7 asks you 0.38 \u00b7 urgency "
                                                       "2.2/3 \u00b7 effort 0.8/2 \u00b7 reply")));
}

// These are labels for display, not the stored words: in JSON the report is written "feature", and
// the fixes key refuses "feature request".
TEST(Refs, CustomerReportLabel) {
    EXPECT_EQ(customerReportLabel(CustomerReport::bug), QStringLiteral("Bug report"));
    EXPECT_EQ(customerReportLabel(CustomerReport::feature), QStringLiteral("Feature request"));
}

// Only a GitHub issue has a number. The first character is dropped and the whole remainder must be
// an ASCII integer, with an optional sign, that fits 64 bits; one past either end gives no value
// instead of wrapping.
TEST(Refs, FiledIssueNumber) {
    struct Case {
        FiledIssue::Tracker tracker;
        const char* identifier;
        std::optional<qint64> number;
    };
    using T = FiledIssue::Tracker;
    const Case cases[] = {
        {T::github, "#482", 482},
        {T::github, "#-3", -3},
        {T::github, "#+7", 7},
        {T::github, "#", std::nullopt},
        {T::github, "", std::nullopt},
        {T::github, "#12a", std::nullopt},
        {T::github, "# 12", std::nullopt},
        {T::github, "#-", std::nullopt},
        {T::github, "#1.0", std::nullopt},
        {T::github, "#\u0663", std::nullopt}, // a digit, but not an ASCII one
        {T::github, "#9223372036854775807", std::numeric_limits<qint64>::max()},
        {T::github, "#9223372036854775808", std::nullopt},
        {T::github, "#-9223372036854775808", std::numeric_limits<qint64>::min()},
        {T::github, "#-9223372036854775809", std::nullopt},
        {T::github, "x15", 15},          // any first character is skipped
        {T::github, "#\u030115", 15},    // a combining mark belongs to the first character
        {T::github, "\U0001F41B42", 42}, // so does the second half of a surrogate pair
        {T::linear, "#5", std::nullopt},
        {T::linear, "ENG-12", std::nullopt},
    };
    for (const Case& c : cases) {
        // The identifiers hold UTF-8, and decoding them properly is what makes the combining mark
        // and the surrogate pair rows meaningful. Dropping a single UTF-16 unit from the latter
        // would leave half a character before 42 and spoil the parse.
        FiledIssue issue{
            c.tracker, QString::fromUtf8(c.identifier), Url(QStringLiteral("https://x.com")), {}, {}};
        EXPECT_EQ(issue.number(), c.number) << c.identifier;
    }
}

// True when a due date exists and no due text does. The test is for presence, so an empty text
// still counts as wording of its own.
TEST(Refs, HasDateOnlyDue) {
    struct Case {
        std::optional<QString> due;
        std::optional<Timestamp> dueDate;
        bool dateOnly;
    };
    const Case cases[] = {
        {std::nullopt, Timestamp{10}, true},
        {QStringLiteral("Friday"), Timestamp{10}, false},
        {QString(), Timestamp{10}, false}, // present though empty
        {QStringLiteral("someday"), std::nullopt, false},
        {std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        PromiseRef p;
        p.due = c.due;
        p.dueDate = c.dueDate;
        EXPECT_EQ(p.hasDateOnlyDue(), c.dateOnly) << (c.due ? str(*c.due) : "absent");
    }
}

// Text starting with "monthly" in lowercase is monthly, and other present text falls back to
// weekly, even an empty one. Only an absent value means no repeat.
TEST(Refs, RepeatPeriod) {
    using P = PromiseRef::Period;
    struct Case {
        std::optional<QString> repeats;
        std::optional<P> period;
    };
    const Case cases[] = {
        {QStringLiteral("monthly"), P::monthly},
        {QStringLiteral("monthly:31"), P::monthly},
        {QStringLiteral("monthlyish"), P::monthly}, // the beginning decides
        {QStringLiteral("weekly"), P::weekly},
        {QStringLiteral("Monthly"), P::weekly}, // the word is matched as written
        {QStringLiteral("every Friday"), P::weekly},
        {QString(), P::weekly}, // present though empty
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        PromiseRef p;
        p.repeats = c.repeats;
        EXPECT_EQ(p.repeatPeriod(), c.period) << (c.repeats ? str(*c.repeats) : "absent");
    }
}

TEST(Refs, RepliesOnlyToNoReply) {
    struct Case {
        const char* replyTo;
        bool onlyNoReply;
    };
    const Case cases[] = {
        {" , noreply@example.com ,, ", true},
        {"\u00a0noreply@example.com\t", true},
        {"noreply@example.com, no-reply@example.org", true},
        {"noreply@example.com, ana@example.com", false},
        {"ana@example.com, noreply@example.com", false},
        {" , ,\t, ", false},
        {"", false},
    };
    for (const Case& c : cases) {
        GmailRef g;
        g.replyTo = QString::fromUtf8(c.replyTo);
        EXPECT_EQ(g.repliesOnlyToNoReply(), c.onlyNoReply) << c.replyTo;
    }
}

} // namespace
} // namespace brx
