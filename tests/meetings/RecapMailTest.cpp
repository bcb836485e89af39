/*
 * Checks, through tables of rows, how a mail is recognised as the recap of a meeting: labels
 * stripped from its subject, the title looked for in it, the sender's address matched, and a sent
 * mail compared with a recap by subject, time and recipients. For that comparison recap() and
 * sent() build the two sides from the same end time and the same numbered addresses, so a row
 * needs only counts and seconds.
 */
#include "meetings/RecapMail.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::recapMailTest {
namespace {

using test::q;

TEST(RecapMail, CleanRecapSubject) {
    // The label takes a "for" or "of" with it but not a colon after that, hence ": Weekly sync". A
    // subject that is nothing but a label, or has the label at its end, comes back whole.
    const std::pair<const char*, const char*> cases[] = {
        {"Re: Meeting notes: Weekly sync", "Weekly sync"},
        {"Re: Meeting notes for: Weekly sync", ": Weekly sync"},
        {"Fwd: Summary of \u201CLaunch plan\u201D", "Launch plan"},
        {"Meeting recap", "Meeting recap"},
        {"Weekly sync recap", "Weekly sync recap"},
        {"RECAP: 'Q3 numbers'", "Q3 numbers"},
        {"Next steps from\t\u2019Pricing\u2019 ", "Pricing"},
    };
    for (const auto& [subject, want] : cases)
        EXPECT_EQ(meetings::cleanRecapSubject(QString::fromUtf8(subject)), QString::fromUtf8(want)) << subject;
}

TEST(RecapMail, SubjectNamesMeeting) {
    struct Case {
        const char* title;
        const char* subject;
        bool names;
    };
    // A longer title may stand anywhere in the subject, but only as whole words: "Design" is not
    // found in "Redesign". A title of three characters or fewer must be all that is left once the
    // label is off.
    const Case cases[] = {
        {"Design review", "Notes from the design review today", true},
        {"Design", "Redesign kickoff", false},
        {"1:1", "Meeting notes: 1:1", true},
        {"1:1", "1:1 follow-up thoughts", false},
        {"!!! ??", "Meeting notes: !!!", false},
        // A vowel sign is part of its word: the title is not cut at it.
        {"\u0915\u093F\u0924\u093E\u092C", "Notes: \u0915\u093F\u0924\u093E\u092C", true},
        {"\u0915\u093F\u0924\u093E\u092C plan", "\u0915 \u0924 \u092C plan", false},
        // Three characters as a person sees them (an accent written apart
        // from its letter): a short title, named only by the whole subject.
        {"Re\u0301s", "Re\u0301s planning", false},
        {"Re\u0301s", "Meeting notes: Re\u0301s", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meetings::subjectNamesMeeting(QString::fromUtf8(c.title), QString::fromUtf8(c.subject)), c.names)
            << c.title << " / " << c.subject;
}

TEST(RecapMail, IsMeetingNotesSender) {
    // A bare domain is no address. Subdomains of zoom.us count, a domain that merely ends in the
    // same letters does not, and at google.com the part before the @ decides.
    const std::pair<const char*, bool> cases[] = {
        {"zoom.us", false},
        {"no-reply@zoom.us", true},
        {"NOTES@Mail.Zoom.US", true},
        {"team@notzoom.us", false},
        {"gemini-notes@google.com", true},
        {"someone@google.com", false},
        {"bot@fireflies.ai", true},
    };
    for (const auto& [address, want] : cases)
        EXPECT_EQ(meetings::isMeetingNotesSender(q(address)), want) << address;
}

RecapRef recap(const char* title, int recipients) {
    RecapRef r;
    r.meeting = q(title);
    r.meetingEnd = Timestamp::fromUnixSeconds(1778614200);
    for (int n = 0; n < recipients; ++n)
        r.to.push_back({q("P%1").arg(n), q("p%1@acme.com").arg(n)});
    return r;
}

// `after` is in seconds from the end that recap() sets, so the two constants must stay equal.
// Addresses count up from p0 as in recap(): sent(..., 3) against four recipients reaches p0 to p2,
// three of the four.
EmailMessage sent(const char* subject, double after, int toCount, int ccCount = 0, bool upper = false) {
    EmailMessage m;
    m.subject = q(subject);
    m.date = Timestamp::fromUnixSeconds(1778614200) + after;
    for (int n = 0; n < toCount + ccCount; ++n) {
        // The name is left empty while recap() fills in "P0", "P1", so a match can only come from
        // the address.
        QString address = q("p%1@acme.com").arg(n);
        (n < toCount ? m.to : m.cc).push_back({QString(), upper ? address.toUpper() : address});
    }
    return m;
}

TEST(RecapMail, IsSentRecap) {
    struct Case {
        const char* name;
        RecapRef recap;
        EmailMessage message;
        bool is;
    };
    // The time limits are both exclusive: 0 and 172800 seconds fail, 172799 passes. The recipient
    // rows fit "more than half": 2 of 2, 3 of 4, 3 of 5.
    const Case cases[] = {
        {"an hour after", recap("Launch sync", 2), sent("Launch sync: next steps", 3600, 2), true},
        {"at the end", recap("Launch sync", 2), sent("Launch sync", 0, 2), false},
        {"at 48 hours", recap("Launch sync", 2), sent("Launch sync", 172800, 2), false},
        {"a second before 48 hours", recap("Launch sync", 2), sent("Launch sync", 172799, 2), true},
        {"no recipients", recap("Launch sync", 0), sent("Launch sync", 60, 1), false},
        {"two need both", recap("Launch sync", 2), sent("Launch sync", 60, 1), false},
        {"both in To and Cc, any case", recap("Launch sync", 2), sent("LAUNCH SYNC", 60, 1, 1, true), true},
        {"four need three", recap("Launch sync", 4), sent("Launch sync", 60, 3), true},
        {"four with two", recap("Launch sync", 4), sent("Launch sync", 60, 2), false},
        {"five need three", recap("Launch sync", 5), sent("Launch sync", 60, 3), true},
        {"five with two", recap("Launch sync", 5), sent("Launch sync", 60, 2), false},
        {"a short title by its name", recap("QA", 1), sent("QA", 60, 1), false},
        {"a short title by a recap word", recap("QA", 1), sent("QA follow-up", 60, 1), true},
        {"three characters in four units are a short title", recap("QA\U0001F389", 1), sent("QA\U0001F389 thoughts", 60, 1),
         false},
        {"another subject with a recap word", recap("Launch sync", 1), sent("Minutes", 60, 1), true},
        {"another subject", recap("Launch sync", 1), sent("Lunch?", 60, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(meetings::isSentRecap(c.message, c.recap), c.is) << c.name;
}

} // namespace
} // namespace brx::recapMailTest
