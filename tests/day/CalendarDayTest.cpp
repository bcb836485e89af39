/*
 * Tests how CalendarDay turns a calendar read into one record per UTC day. The early cases check
 * the pieces alone: day keys, parsing a day out of a fact id, JSON length and size estimates,
 * chunking, and strict decoding. The later ones start from SmallRead, call its days() wrapper and
 * compare ids and JSON bodies with golden text. The bodies come from calendarGraphFact, so those
 * comparisons also pin the key order, escaping and number format of what is sent.
 */
#include "day/CalendarDay.h"
#include "day/CalendarFacts.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/Text.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace brx::calendar_day_test {
namespace {

using test::utc;

Meeting::Attendee guest(const char* name, const char* email) {
    Meeting::Attendee a;
    a.name = QString::fromUtf8(name);
    a.email = QString::fromUtf8(email);
    return a;
}

// The title doubles as the id, so two fixtures with the same title would also share an id.
Meeting meeting(const char* title, Timestamp start, Timestamp end, Meeting::AttendeeList attendees) {
    Meeting m;
    m.id = QString::fromUtf8(title);
    m.title = QString::fromUtf8(title);
    m.start = start;
    m.end = end;
    m.attendees = std::move(attendees);
    return m;
}

// A meeting whose estimated size is exactly `size` (ASCII title, no one).
CalendarDay::Meeting sized(qint64 size, Timestamp start = utc(2025, 3, 10, 9, 0)) {
    // An estimate is 100 plus the title's JSON length plus a share for each attendee. With nobody
    // invited, size 2500 therefore needs a title of 2400 plain letters. Sizes below 100 can't be
    // built this way.
    return {QString(qsizetype(size - 100), u'x'), start, start + 1800, {}};
}

// The JSON body a push sends for the record.
QString body(const day::CalendarFact& fact) {
    const std::optional<GraphFact> made = day::calendarGraphFact(fact, Timestamp{}, QStringLiteral("D"));
    return made ? QString::fromUtf8(made->body.toJson()) : QStringLiteral("<none>");
}

TEST(CalendarDayTest, DayKeyIsTheUTCDateWhateverTheLocalZone) {
    const test::ScopedTimeZone zone("Pacific/Auckland");
    struct Case {
        Timestamp at;
        const char* key;
    };
    // The offsets push the local date off the UTC date: 23:30 on the 9th at UTC-2 is 01:30 on the
    // 10th. The last second of 1999 is already 2000 in Auckland, so a key built from local time
    // would fail there. A NaN time gives an empty key.
    const Case cases[] = {
        {test::inZone(QTimeZone(-2 * 3600), 2025, 3, 9, 23, 30), "2025-03-10"},
        {test::inZone(QTimeZone(2 * 3600), 2025, 3, 10, 0, 30), "2025-03-09"},
        {utc(2025, 3, 20, 1, 0), "2025-03-20"},
        {utc(1999, 12, 31, 23, 59, 59), "1999-12-31"},
        {Timestamp{std::nan("")}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalendarDay::dayKey(c.at), c.key) << c.key;
}

TEST(CalendarDayTest, DayOfAFactIDIsItsSecondPartWhenItLooksLikeADay) {
    // The chunk number may be missing and extra parts are ignored, but the day must be the second
    // part and have the full dashed, zero-padded shape. A bare day is the first part, so it gives
    // nothing.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"a@x.com|2025-03-10|0", QStringLiteral("2025-03-10")},
        {"a@x.com|2025-03-10|0|more", QStringLiteral("2025-03-10")},
        {"a@x.com|2025-03-10", QStringLiteral("2025-03-10")},
        {"a@x.com|checked", std::nullopt},
        {"a@x.com|2025x03-10|0", std::nullopt},
        {"a@x.com|2025-3-10|0", std::nullopt},
        {"||", std::nullopt},
        {"2025-03-10", std::nullopt},
    };
    for (const auto& [id, day] : cases)
        EXPECT_EQ(CalendarDay::day(QString::fromUtf8(id)), day) << id;
}

TEST(CalendarDayTest, JSONLengthCountsEachCodePointAsJSONWritesIt) {
    const std::pair<QString, qint64> cases[] = {
        {QStringLiteral("ab"), 2},
        {QStringLiteral("\"/\\"), 6},
        {QStringLiteral("\n\t"), 12},
        {QStringLiteral("é"), 2},
        {QStringLiteral("€"), 3},
        {QStringLiteral("😀"), 4}, // one code point, two UTF-16 units
        {QString(), 0},
    };
    for (const auto& [text, length] : cases)
        EXPECT_EQ(CalendarDay::jsonLength(text), length) << test::str(text);

    const CalendarDay::Meeting m{QStringLiteral("Q\""), {}, {}, {{QStringLiteral("Ana"), QStringLiteral("a@x")}}};
    // 100 is the base and 30 the cost of one attendee. The threes are the title (Q is 1, the
    // escaped quote 2), the name "Ana" and the email "a@x".
    EXPECT_EQ(m.estimatedSize(), 100 + 3 + 30 + 3 + 3);
}

TEST(CalendarDayTest, ChunksOpenWhenTheNextMeetingWouldPassTheLimit) {
    struct Case {
        const char* name;
        std::vector<qint64> sizes;
        std::vector<std::size_t> chunkSizes;
    };
    // Two meetings of 2500 share a chunk, but a third would make 7500 and opens a new one. A
    // meeting too big for any chunk still gets its own instead of being dropped, and no meetings
    // still give one empty chunk.
    const Case cases[] = {
        {"no meetings", {}, {0}},
        {"three of 2500", {2500, 2500, 2500}, {2, 1}},
        {"up to the limit exactly", {2990, 2990}, {2}},
        {"one over the limit alone, then the next", {7000, 100}, {1, 1}},
    };
    for (const Case& c : cases) {
        CalendarDay::Meetings meetings;
        for (qint64 s : c.sizes)
            meetings.push_back(sized(s));
        std::vector<std::size_t> got;
        for (const CalendarDay::Meetings& chunk : CalendarDay::chunks(meetings))
            got.push_back(chunk.size());
        EXPECT_EQ(got, c.chunkSizes) << c.name;
    }
}

TEST(CalendarDayTest, RecordsDecodeStrictly) {
    // A missing attendees list is rejected while an empty one is accepted, so absent data can't
    // pass for a meeting with nobody in it.
    EXPECT_FALSE(decodeJson<CalendarDay::Meeting>(R"({"title":"a","start":1,"end":2})"));
    const auto empty = decodeJson<CalendarDay::Meeting>(R"({"title":"a","start":1,"end":2,"attendees":[]})");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->attendees.empty());
    EXPECT_FALSE(decodeJson<CalendarDay::Attendee>(R"({"email":"a@x"})"));
    EXPECT_FALSE(decodeJson<CalendarChecked>("{}"));

    const CalendarDay::Meeting a = sized(200), b = sized(300);
    // Equality depends on order, so the same meetings in another order count as a different day.
    EXPECT_FALSE((CalendarDay{{a, b}} == CalendarDay{{b, a}}));
}

// A read on 10 March 2025 at noon UTC whose window began two days before.
struct SmallRead {
    Timestamp now = utc(2025, 3, 10, 12, 0);
    CalendarRead read;
    TextSet own{QStringLiteral("Me@Acme.example")};

    SmallRead() {
        read.from = now - 2 * 86400;
        read.until = utc(2025, 3, 13, 0, 0);
        read.readAt = now;
        read.complete = true;
        const Meeting::Attendee me = guest("Me", "ME@acme.example");
        const Meeting::Attendee ana = guest("Ana", "ana@out.example");
        Meeting::AttendeeList crowd;
        // Fourteen guests exceed the ten that a record keeps. The temporary byte arrays live until
        // the end of the full expression, long enough for guest() to copy their text.
        for (int i = 1; i <= 14; ++i)
            crowd.push_back(guest(QByteArray("G" + QByteArray::number(i)).constData(),
                                  QByteArray("g" + QByteArray::number(i) + "@out.example").constData()));
        // Each entry probes one rule. The first ends exactly 24 hours before now and is left out,
        // while "Yesterday" ends a second later and stays. "Only me" and "Nobody" drop out for
        // having no other attendee, and the last for starting at the read's end. "Early" is listed
        // after "Roadmap" to prove sorting by start.
        read.meetings = {
            meeting("Ended at the window start", utc(2025, 3, 9, 11, 0), utc(2025, 3, 9, 12, 0), {ana}),
            meeting("Yesterday", utc(2025, 3, 9, 11, 0), utc(2025, 3, 9, 12, 0, 1), {ana}),
            meeting("Roadmap", utc(2025, 3, 10, 9, 0), utc(2025, 3, 10, 10, 0),
                    {me, ana, guest("Room", "")}),
            meeting("Only me", utc(2025, 3, 10, 11, 0), utc(2025, 3, 10, 11, 30), {me}),
            meeting("Nobody", utc(2025, 3, 10, 11, 0), utc(2025, 3, 10, 11, 30), {}),
            meeting("Early", utc(2025, 3, 10, 8, 0), utc(2025, 3, 10, 8, 30), {guest("Ben", "Ben@Out.example")}),
            meeting("Late \"call\"", utc(2025, 3, 10, 23, 0), utc(2025, 3, 11, 1, 0), {ana}),
            meeting("All hands", utc(2025, 3, 12, 9, 0), utc(2025, 3, 12, 10, 0), crowd),
            meeting("Starts at the end", utc(2025, 3, 13, 0, 0), utc(2025, 3, 13, 1, 0), {ana}),
        };
    }
    std::vector<std::pair<QString, CalendarDay>> days() const {
        return CalendarDay::days(read, QStringLiteral("Me@Acme.example"), own, now);
    }
};

std::vector<QString> idsOf(const std::vector<std::pair<QString, CalendarDay>>& days) {
    std::vector<QString> ids;
    for (const auto& [id, _] : days)
        ids.push_back(id);
    return ids;
}

TEST(CalendarDayTest, DaysOfAReadGiveGoldenIDsAndBodies) {
    const SmallRead r;
    const auto days = r.days();
    // Ids hold the lower-cased account, the day and the chunk number. The 13th is listed although
    // it has no meetings, so a day with nothing on it still gets a record.
    EXPECT_EQ(idsOf(days), (std::vector<QString>{"me@acme.example|2025-03-09|0", "me@acme.example|2025-03-10|0",
                                                 "me@acme.example|2025-03-11|0", "me@acme.example|2025-03-12|0",
                                                 "me@acme.example|2025-03-13|0"}));
    std::map<QString, QString> bodies;
    for (const auto& [id, day] : days)
        bodies[id] = body({QStringLiteral("me@acme.example"), id, day});
    // Times are seconds since the start of 2001 UTC, so 12:00:01 on 9 March 2025 is 763214401.
    EXPECT_EQ(test::str(bodies["me@acme.example|2025-03-09|0"]),
              R"({"meetings":[{"attendees":[{"email":"ana@out.example","name":"Ana"}],)"
              R"("end":763214401,"start":763210800,"title":"Yesterday"}]})");
    // The account's own address is removed from "Roadmap" despite its different case, other emails
    // are lower-cased, and the room stays with an empty email.
    EXPECT_EQ(test::str(bodies["me@acme.example|2025-03-10|0"]),
              R"({"meetings":[{"attendees":[{"email":"ben@out.example","name":"Ben"}],)"
              R"("end":763288200,"start":763286400,"title":"Early"},)"
              R"({"attendees":[{"email":"ana@out.example","name":"Ana"},{"email":"","name":"Room"}],)"
              R"("end":763293600,"start":763290000,"title":"Roadmap"}]})");
    // This meeting starts on the 10th at 23:00 but is filed under the 11th, the day it ends.
    EXPECT_EQ(test::str(bodies["me@acme.example|2025-03-11|0"]),
              R"({"meetings":[{"attendees":[{"email":"ana@out.example","name":"Ana"}],)"
              R"("end":763347600,"start":763340400,"title":"Late \"call\""}]})");
    EXPECT_EQ(test::str(bodies["me@acme.example|2025-03-13|0"]), R"({"meetings":[]})");

    // Index 3 is 12 March, as the id list above shows. The first ten guests are kept in their
    // original order.
    const CalendarDay& allHands = days[3].second;
    ASSERT_EQ(allHands.meetings.size(), 1u);
    ASSERT_EQ(allHands.meetings[0].attendees.size(), 10u);
    EXPECT_EQ(allHands.meetings[0].attendees.front().email, "g1@out.example");
    EXPECT_EQ(allHands.meetings[0].attendees.back().email, "g10@out.example");

    EXPECT_EQ(test::str(body({QStringLiteral("a"), QStringLiteral("a|checked"), CalendarChecked{Timestamp{0.25}}})),
              R"({"checkedAt":0.25})");
}

TEST(CalendarDayTest, AnIncompleteReadKeepsOnlyTheDaysBeforeItsLastStart) {
    SmallRead r;
    r.read.complete = false;
    // The read stopped at a meeting starting on the 11th at 10:00, so more could follow that day.
    // Only the 9th and 10th are known to be whole.
    r.read.lastStart = utc(2025, 3, 11, 10, 0);
    const auto days = r.days();
    EXPECT_EQ(idsOf(days), (std::vector<QString>{"me@acme.example|2025-03-09|0", "me@acme.example|2025-03-10|0"}));
    // "Late call" started on the 10th but ends on the 11th, which is not whole.
    for (const CalendarDay::Meeting& m : days[1].second.meetings)
        EXPECT_NE(m.title, QStringLiteral("Late \"call\""));

    // With no last start, an incomplete read can't vouch for any day, so nothing is returned.
    r.read.lastStart.reset();
    EXPECT_TRUE(r.days().empty());
}

TEST(CalendarDayTest, LongTitlesAndNamesAreCutSoAMeetingFitsAFact) {
    SmallRead r;
    // The five code points take eight UTF-16 units, so a cut counted in either would keep fewer
    // families than the limit or split one apart.
    const QString family = QStringLiteral("👨‍👩‍👧"); // one character of five code points
    Meeting::Attendee long_ = guest("", "long@out.example");
    long_.name = family.repeated(300);
    r.read.meetings = {meeting("", utc(2025, 3, 10, 9, 0), utc(2025, 3, 10, 10, 0), {long_})};
    // The title is replaced after the call because meeting() takes a C string; the id stays empty.
    r.read.meetings[0].title = family.repeated(600);
    const auto days = r.days();
    const CalendarDay::Meeting& m = days[1].second.meetings.at(0);
    EXPECT_EQ(m.title, family.repeated(CalendarDay::kTitleLimit));
    EXPECT_EQ(m.attendees.at(0).name, family.repeated(CalendarDay::kNameLimit));
}

} // namespace
} // namespace brx::calendar_day_test
