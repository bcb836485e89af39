/*
 * Checks how a deadline is read from English mail, from a single sentence up to a whole thread,
 * and how it is then shown and weighed on a card. deadlineDate reads one text against the moment
 * it was written; threadDeadline applies such reading to messages and stops at the user's own.
 * letterWords and isSomeoneElsesDeadline are tested alone as smaller steps. The AskBy tests take
 * the day as given and check the words and weight it leads to. Relative days need a fixed writing
 * time and zone, so each test supplies both.
 */
#include "model/records/DeadlinePhrases.h"
#include "model/records/EmailMessage.h"
#include "model/records/LocalTime.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"

#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace deadline_phrases_test {
namespace {

// Keeps a calendar together with the conversions that need its zone. at() dereferences the result
// of localMoment unchecked, so the time must exist on that day; 10:00 stays clear of the hours
// skipped when clocks change.
struct Zoned {
    Calendar calendar;
    Timestamp at(QDate day, QTime time = QTime(10, 0)) const { return *localMoment(day, time, calendar.timeZone); }
    QDate dayOf(Timestamp t) const { return localDate(t, calendar.timeZone); }
};

// The writing day of the sentences and threads. The AskBy tests use test::kWednesday instead.
const QDate kWednesday(2025, 3, 5);

std::vector<Zoned> zones() {
    return {Zoned{Calendar{QTimeZone("America/Los_Angeles")}}, Zoned{Calendar{QTimeZone("Europe/Berlin")}}};
}

// The words are expected as they will be shown: "by tomorrow's meeting" gives "Tomorrow" with a
// capital, while "FRIDAY" keeps its own. When words is nullptr, due is not looked at.
struct Sentence {
    const char16_t* text;
    const char16_t* words; // nullptr: no deadline
    QDate due;
};

// Written on Wednesday 5 March 2025 at 10:00.
const Sentence kSentences[] = {
    {u"Can you send the deck by Friday?", u"Friday", QDate(2025, 3, 7)},
    {u"I'll send the deck by Friday.", nullptr, {}},
    {u"I\u2019ll send the deck by Friday.", nullptr, {}},
    {u"We can do it by Monday", nullptr, {}},
    {u"Will you have it by Monday", u"Monday", QDate(2025, 3, 10)},
    {u"They will send it by Monday, can you check it?", u"Monday", QDate(2025, 3, 10)},
    {u"They should finish it by Monday.", nullptr, {}},
    {u"They should send me the draft by Monday.", u"Monday", QDate(2025, 3, 10)},
    {u"We're going to ship by Friday", nullptr, {}},
    {u"Please drop by tomorrow", nullptr, {}},
    {u"swing by Friday", nullptr, {}},
    {u"Is it good by tomorrow's standards", nullptr, {}},
    {u"Bring the slides by tomorrow's meeting", u"Tomorrow", QDate(2025, 3, 6)},
    {u"Please have it by the 3rd quarter", nullptr, {}},
    {u"Send the figures by the 3rd", u"3rd", QDate(2025, 4, 3)},
    {u"The notes are in by today.txt", nullptr, {}},
    {u"Send the notes by today.", u"Today", QDate(2025, 3, 5)},
    {u"Get it done by sat", nullptr, {}},
    {u"Send it no later than end of day tomorrow", u"End of day tomorrow", QDate(2025, 3, 6)},
    {u"Send the contract before EOD tomorrow", u"EOD tomorrow", QDate(2025, 3, 6)},
    {u"Need the numbers by the end of the week", u"End of the week", QDate(2025, 3, 7)},
    {u"Could you reply by March 14th?", u"March 14th", QDate(2025, 3, 14)},
    {u"Send it by the 14th of March", u"14th of March", QDate(2025, 3, 14)},
    {u"SEND IT BY FRIDAY", u"FRIDAY", QDate(2025, 3, 7)},
    {u"I'll send it by Monday. Can you review it by Friday?", u"Friday", QDate(2025, 3, 7)},
    {u"The invoice by Friday is overdue", u"Friday", QDate(2025, 3, 7)},
    {u"Nothing in here names a day", nullptr, {}},
};

TEST(DeadlineDate, ReadsTheSentencesInBothZones) {
    const test::ScopedLocale english;
    for (const Zoned& z : zones()) {
        for (const Sentence& s : kSentences) {
            const QString text = QString::fromUtf16(s.text);
            const std::optional<Deadline> found = deadlineDate(text, z.at(kWednesday), z.calendar);
            const QString where = text + QStringLiteral(" in ") + QString::fromUtf8(z.calendar.timeZone.id());
            if (!s.words) {
                // The text after << is evaluated only when the check fails, that is, when found
                // holds a value, so found->words is never read from an empty optional.
                EXPECT_FALSE(found) << where.toStdString() << " gave " << found->words.toStdString();
                continue;
            }
            // ASSERT ends the whole test here, because the next lines read through found.
            ASSERT_TRUE(found) << where.toStdString();
            EXPECT_EQ(found->words, QString::fromUtf16(s.words)) << where.toStdString();
            // Compared as a local date, not in seconds: clocks change in Los Angeles on 9 March
            // and in Berlin on 30 March 2025, so some of these spans include a day that isn't 24
            // hours long.
            EXPECT_EQ(z.dayOf(found->due), s.due) << where.toStdString();
        }
    }
}

TEST(DeadlineDate, FoldsDottedDayHalvesBeforeReading) {
    const test::ScopedLocale english;
    for (const Zoned& z : zones()) {
        const Timestamp written = z.at(kWednesday);
        const std::optional<Deadline> dotted = deadlineDate(u"Can you get it to me by 5 p.m.?", written, z.calendar);
        const std::optional<Deadline> plain = deadlineDate(u"Can you get it to me by 5 pm?", written, z.calendar);
        // Whether a bare hour counts as a deadline is left open here; the dotted and the plain
        // form only have to agree. When one has a value so does the other, so both can be read
        // below.
        ASSERT_EQ(dotted.has_value(), plain.has_value());
        if (dotted) {
            EXPECT_EQ(dotted->words, QStringLiteral("5 pm"));
            EXPECT_EQ(dotted->due, plain->due);
        }
        const std::optional<Deadline> upper = deadlineDate(u"Please reply by 9 A.M. tomorrow", written, z.calendar);
        ASSERT_TRUE(upper);
        // The letter keeps its case; the "m" added after it is small.
        EXPECT_EQ(upper->words, QStringLiteral("9 Am tomorrow"));
        EXPECT_EQ(z.dayOf(upper->due), QDate(2025, 3, 6));
    }
}

// Only the first 3,000 user-perceived characters are read: each face is one
// character of two UTF-16 units, so counting units would cut far earlier.
TEST(DeadlineDate, ReadsOnlyTheFirstThreeThousandCharacters) {
    const test::ScopedLocale english;
    // A copy, since zones() returns a temporary vector and a reference into it would dangle after
    // this line.
    const Zoned z = zones().front();
    const auto faces = [](int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QString::fromUcs4(U"\U0001F600", 1);
        return s;
    };
    const QString ask = QStringLiteral(" please by EOD"); // 14 characters
    // 2986 faces and 14 characters make exactly 3,000. In UTF-16 units that is 2986 * 2 + 14 =
    // 5986, so a limit counted in units would cut off the whole request.
    const std::optional<Deadline> within = deadlineDate(faces(3000 - 14) + ask, z.at(kWednesday), z.calendar);
    ASSERT_TRUE(within);
    EXPECT_EQ(within->words, QStringLiteral("EOD"));
    // 3,001 characters: the last letter falls off and "by EO" names nothing.
    EXPECT_FALSE(deadlineDate(faces(3001 - 14) + ask, z.at(kWednesday), z.calendar));
    EXPECT_FALSE(deadlineDate(faces(3000) + ask, z.at(kWednesday), z.calendar));
    // The same limit holds for plain letters of one unit each: after 3,000 of them nothing of the
    // request is read.
    EXPECT_FALSE(deadlineDate(QString(3000, u'x') + ask, z.at(kWednesday), z.calendar));
}

// The id is made from the sender and the date, so two messages from one sender need different
// dates to be told apart within a thread.
EmailMessage message(const char* from, const QString& body, Timestamp date, const QString& subject = {}) {
    EmailMessage m;
    m.from.email = QString::fromLatin1(from);
    m.body = body;
    m.date = date;
    m.id = QString::fromLatin1(from) + QString::number(date.seconds);
    m.subject = subject;
    return m;
}

TEST(ThreadDeadline, StopsAtTheUsersOwnMessageAndReadsAPlainSubjectLast) {
    const test::ScopedLocale english;
    for (const Zoned& z : zones()) {
        const TextSet mine{QStringLiteral("me@acme.example")};
        const Timestamp t0 = z.at(kWednesday);
        const EmailMessage ask = message("ann@client.example", QStringLiteral("Can you send it by Friday?"), t0,
                                         QStringLiteral("Report"));
        const EmailMessage chat = message("ann@client.example", QStringLiteral("Thanks!"), t0 + 60);
        const EmailMessage mineLast = message("ME@acme.example", QStringLiteral("On it."), t0 + 120);

        // The newest message names no day, so the reading has to go on to the older one to find
        // Friday.
        const std::optional<Deadline> found = threadDeadline({ask, chat}, mine, std::nullopt, z.calendar);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->words, QStringLiteral("Friday"));
        // The capitals in the sender's address don't matter: the message still counts as the
        // user's own, and Friday, asked before it, is not found any more.
        EXPECT_FALSE(threadDeadline({ask, chat, mineLast}, mine, std::nullopt, z.calendar));
        // Passing the id of the newest message has the same effect as an answer from the user: the
        // older request is no longer found.
        EXPECT_FALSE(threadDeadline({ask, chat}, mine, chat.id, z.calendar));
        EXPECT_FALSE(threadDeadline({}, mine, std::nullopt, z.calendar));

        // The body is empty and the snippet names no day, so Friday can only come from the
        // subject. Once the subject begins with "Re:" it gives no deadline.
        EmailMessage quiet = message("ann@client.example", QString(), t0, QStringLiteral("Report by Friday"));
        quiet.snippet = QStringLiteral("Here it is");
        const std::optional<Deadline> bySubject = threadDeadline({quiet, chat}, mine, std::nullopt, z.calendar);
        ASSERT_TRUE(bySubject);
        EXPECT_EQ(z.dayOf(bySubject->due), QDate(2025, 3, 7));
        quiet.subject = QStringLiteral("Re: report by Friday");
        EXPECT_FALSE(threadDeadline({quiet, chat}, mine, std::nullopt, z.calendar));
        // The snippet stands in for an empty body.
        quiet.snippet = QStringLiteral("Could you sign by Monday?");
        // The subject still begins with "Re:", so Monday can only come from the snippet.
        const std::optional<Deadline> bySnippet = threadDeadline({quiet}, mine, std::nullopt, z.calendar);
        ASSERT_TRUE(bySnippet);
        EXPECT_EQ(bySnippet->words, QStringLiteral("Monday"));
    }
}

TEST(DeadlineWords, LetterWordsKeepApostrophes) {
    // Digits, dashes and spaces separate words and are dropped, so "3x" leaves "x", and the double
    // space adds no empty word.
    EXPECT_EQ(letterWords(u"don't stop\u2014now, 3x  ok"),
              (std::vector<QString>{QStringLiteral("don't"), QStringLiteral("stop"), QStringLiteral("now"),
                                    QStringLiteral("x"), QStringLiteral("ok")}));
    EXPECT_TRUE(letterWords(u" 42 -- ").empty());
}

// The text is what stands before the deadline, in small letters. "Someone else's" is meant from
// the reader's side, so the writer's own "i'll send it" counts too. The rows work in pairs: "they
// will send it" is true as a statement but false in a question, "me" or "my" turns a clause about
// "they" to false, and "plan" needs "to" after it.
TEST(DeadlineWords, SomeoneElsesDeadlineByTheClauseBefore) {
    struct Case {
        const char16_t* before;
        bool question;
        bool someoneElses;
    } cases[] = {
        {u"i'll send it ", false, true},          {u"you will send it ", false, false},
        {u"they will send it ", false, true},     {u"they will send it ", true, false},
        {u"when will we meet ", false, false}, {u"they should tell me ", false, false},
        {u"they will fix my car ", false, false}, {u"we plan to ship ", false, true},
        {u"they plan on it ", false, false},      {u"she needed it ", false, false},
        {u"", false, false},                      {u"i'm going to land it ", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSomeoneElsesDeadline(c.before, c.question), c.someoneElses)
            << QString::fromUtf16(c.before).toStdString() << " " << c.question;
}

class AskBy : public ::testing::TestWithParam<const char*> {
  protected:
    test::ScopedTimeZone zone{GetParam()};
    test::ScopedLocale usEnglish;
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
};

TEST_P(AskBy, WordsAndWeightByTheDayCount) {
    const QDate today = test::kWednesday;
    test::setNow(model, test::local(today, 11, 0));
    Loop reply = test::loop(QStringLiteral("r"), Loop::Kind::reply);
    // Without an asked-by date there are no words, and the weight is the neutral 1.0.
    EXPECT_FALSE(askByWords(model, reply));
    EXPECT_EQ(askedByWeight(model, reply), 1.0);

    struct Case {
        Timestamp askedBy;
        double weight;
        const char* words;
    } cases[] = {
        {test::local(today.addDays(-1), 15, 0), 1.35, "Overdue"}, // yesterday afternoon: 0 whole days
        {test::local(today.addDays(-3), 0, 0), 1.35, "Overdue"},
        {test::local(today.addDays(-4), 0, 0), 1.0, "Overdue"},
        {test::local(today.addDays(-5), 12, 0), 1.0, "Overdue"}, // five days ago: -4
        {test::local(today, 0, 0), 1.35, "Due today"},
        {test::local(today, 23, 0), 1.35, "Due today"},
        {test::local(today.addDays(1), 18, 0), 1.15, "Due tomorrow"},
        {test::local(today.addDays(2), 9, 0), 1.0, "By Friday"},
    };
    // The weights fit whole days counted from today's midnight and cut toward zero: five days ago
    // at noon is -4.5, so -4 and 1.0; tomorrow at 18:00 is 1.75, so 1 and 1.15. From -3 to 0 the
    // weight is 1.35. The words go by the date instead, so yesterday at 15:00 counts 0 days yet
    // reads "Overdue". Only the last case uses askedByWords.
    for (const Case& c : cases) {
        reply.askedBy = c.askedBy;
        reply.askedByWords = QStringLiteral("Friday");
        EXPECT_EQ(askedByWeight(model, reply), c.weight) << c.askedBy.seconds;
        EXPECT_EQ(askByWords(model, reply), QString::fromUtf8(c.words)) << c.askedBy.seconds;
    }
    Loop promise = reply;
    promise.kind = Loop::Kind::promise;
    EXPECT_EQ(askedByWeight(model, promise), 1.0);
    // The date is still set, so this shows that the words are needed as well.
    reply.askedByWords.reset();
    EXPECT_FALSE(askByWords(model, reply));
}

// Los Angeles and Berlin begin their day at different moments, so a day count based on UTC
// midnight would fail in at least one of them.
INSTANTIATE_TEST_SUITE_P(Zones, AskBy, ::testing::Values("America/Los_Angeles", "Europe/Berlin"));

} // namespace
} // namespace deadline_phrases_test
} // namespace brx
