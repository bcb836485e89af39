// The calendar meeting's short name for small places, the name of its call
// service, and its equality and hashing over every field.

#include "model/records/Meeting.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

#include <QSet>
#include <unordered_set>

namespace brx::meetingRecordTest {
namespace {

using test::q;
using test::str;

// The id and times are fixed, so two meetings made here differ only in title and attendees until a
// test changes them.
Meeting meeting(const QString& title, Meeting::AttendeeList attendees = {}) {
    Meeting m;
    m.id = q("ev1");
    m.title = title;
    m.start = Timestamp{1000};
    m.end = Timestamp{2800};
    m.attendees = std::move(attendees);
    return m;
}

Meeting::Attendee person(const char* name, const char* email) {
    return Meeting::Attendee{q(name), q(email), Meeting::Answer::accepted, false};
}

// The limit includes the ellipsis: forty letters become 27 plus the ellipsis, 28 in all. A title
// cut at a separator gets no ellipsis if the rest fits, while a cut at words or inside a word adds
// one.
TEST(MeetingShortName, WholeUpTo28ThenCutAtSeparatorsThenAtWords) {
    struct Case {
        const char* name;
        QString title;
        QString expected;
    };
    const QString ellipsis(QChar(0x2026));
    // Length is counted in characters as a reader sees them: in the row with the combining accent,
    // e and its accent are two code units but one character, so 29 units still pass as 28 and stay
    // whole.
    const Case cases[] = {
        {"27 characters stay", q("Quarterly planning with ops"), q("Quarterly planning with ops")},
        {"exactly 28", q("Quarterly planning with opsX"), q("Quarterly planning with opsX")},
        {"29 are cut at words", q("Quarterly planning with opsXY"), q("Quarterly planning with") + ellipsis},
        // The cut at " (" also removes the dash after it; 25 characters fit.
        {"first separator wins", q("Platform roadmap planning (draft) \u2013 all hands"),
         q("Platform roadmap planning")},
        // A separator at the very start is passed over; the later ones apply,
        // and a cut still longer than 28 goes on to whole words.
        {"separator at the start", q(" (hold) weekly sync for the team | room 4"), q("(hold) weekly sync for the") + ellipsis},
        {"colon at the start", q(": Weekly planning meeting for everyone - ops"), q(": Weekly planning meeting") + ellipsis},
        {"forty letters", QString(40, u'a'), QString(27, u'a') + ellipsis},
        {"words, never cut", q("Onboarding session for the new design hires"), q("Onboarding session for the") + ellipsis},
        {"first word too long", q("Supercalifragilisticexpialidocious planning"),
         q("Supercalifragilisticexpiali") + ellipsis},
        {"user-perceived characters", QString(28, QChar(0x00e9)).replace(0, 1, q("e\u0301")),
         QString(28, QChar(0x00e9)).replace(0, 1, q("e\u0301"))},
        {"empty", QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(str(meeting(c.title).shortName()), str(c.expected));
    }
}

// A lone attendee's name replaces the title, since a title such as 1:1 says little; with two
// attendees no single name would do.
TEST(MeetingShortName, OneAttendeeGivesTheirFirstNameTwoGiveTheTitle) {
    EXPECT_EQ(str(meeting(q("1:1"), {person("Ana Lima", "ana@x.com")}).shortName()), "Ana");
    // With no display name, the first name comes from the address: the part of bruno.costa before
    // the dot, with a capital.
    EXPECT_EQ(str(meeting(q("1:1"), {person("", "bruno.costa@x.com")}).shortName()), "Bruno");
    EXPECT_EQ(str(meeting(q("1:1"), {person("Ana Lima", "ana@x.com"), person("Bo", "bo@x.com")}).shortName()),
              "1:1");
}

// A known service is matched on its exact host or, as for acme.zoom.us, on a subdomain behind a
// dot, so notzoom.us does not count as Zoom. Other hosts are returned as written, keeping letter
// case and percent escapes but without user name or port. A link with no host gives no service.
TEST(MeetingCallService, NamesOnlyTheServicesOwnHosts) {
    struct Case {
        std::optional<const char*> link;
        std::optional<const char*> service;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {"https://zoom.us/j/123", "Zoom"},
        {"https://acme.zoom.us/j/123?pwd=x", "Zoom"},
        {"https://zoom.example-attacker.com/j/1", "zoom.example-attacker.com"},
        {"https://notzoom.us/j/1", "notzoom.us"},
        {"https://meet.google.com/abc-defg-hij", "Google Meet"},
        {"https://teams.microsoft.com/l/meetup-join/x", "Teams"},
        {"https://teams.example.com/x", "teams.example.com"},
        {"https://user@Meet.Example.org:8443/room", "Meet.Example.org"},
        {"https://web%2Dconf.example/room", "web%2Dconf.example"},
        {"mailto:ana@x.com", std::nullopt},
        {"https:///nohost", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link.value_or("(none)"));
        Meeting m = meeting(q("Call"));
        // Without a link joinURL stays unset, which is the first row's case.
        if (c.link)
            m.joinURL = Url(q(*c.link));
        const std::optional<QString> got = m.callService();
        // Has to be fatal: the comparison below reads the expected service, which is present only
        // if both sides agree here.
        ASSERT_EQ(got.has_value(), c.service.has_value());
        if (got) {
            EXPECT_EQ(str(*got), *c.service);
        }
    }
}

// Each entry in changed is a copy of the base with a single difference, so a field left out of the
// comparison shows up as an entry that still equals the base.
TEST(MeetingEquality, EveryFieldCountsAndTheHashAgrees) {
    const Meeting base = meeting(q("Sync"), {person("Ana", "ana@x.com"), person("Bo", "bo@x.com")});
    std::vector<Meeting> changed;
    changed.push_back(base);
    changed.back().end = Timestamp{2801};
    changed.push_back(base);
    // The same people in another order make a different meeting, so attendees are compared as a
    // sequence.
    std::swap(changed.back().attendees[0], changed.back().attendees[1]);
    changed.push_back(base);
    changed.back().attendees[1].answer = Meeting::Answer::declined;
    changed.push_back(base);
    // No answer is a value of its own, distinct from accepted as well as from declined.
    changed.back().attendees[1].answer = std::nullopt;
    changed.push_back(base);
    changed.back().joinURL = Url(q("https://zoom.us/j/1"));
    changed.push_back(base);
    changed.back().uid = QString();
    changed.push_back(base);
    changed.back().maybeByMe = true;

    // Both containers are filled because each has its own hashing: the standard set uses
    // std::hash, the Qt one qHash.
    std::unordered_set<Meeting> set{base};
    QSet<Meeting> qset{base};
    for (const Meeting& other : changed) {
        EXPECT_FALSE(other == base);
        EXPECT_EQ(other.id, base.id); // the same place in a list keyed by id
        set.insert(other);
        qset.insert(other);
    }
    const Meeting copy = base;
    EXPECT_TRUE(copy == base);
    // Equal meetings must hash alike, or a lookup such as the contains() below could search the
    // wrong bucket and miss.
    EXPECT_EQ(std::hash<Meeting>{}(copy), std::hash<Meeting>{}(base));
    // Seven variants and the base give eight entries. A smaller set would mean that two of the
    // variants compare equal to each other, which the loop above does not check.
    EXPECT_EQ(set.size(), changed.size() + 1);
    // QSet reports a signed size, hence the cast.
    EXPECT_EQ(qset.size(), qsizetype(changed.size() + 1));
    EXPECT_TRUE(set.contains(copy));
}

} // namespace
} // namespace brx::meetingRecordTest
