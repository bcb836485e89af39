/*
 * Runs mail replies through the functions that read them: which offered slot a reply accepts,
 * where its sentences end, which of them count as an answer, and whether it names another time
 * zone or a slot's day. The inputs are literal tables, and the slots are built from wall-clock
 * times in the process's zone, so a zone has to be set before a slot is made. The acceptance and
 * day-name tables run once per zone, the acceptance table in two languages as well, and expect the
 * same result each time. The last test covers the text shown for a slot's start, which does follow
 * the locale.
 */
#include "triage/PickedTime.h"
#include "model/records/SlotStartText.h"

#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace brx {
namespace picked_time_test {
namespace {

// Tuesday 3 March 2026 and the days around it, in the process's zone.
DateInterval at(int day, int h, int mi = 0, double minutes = 60) {
    // The length is kept in seconds, so the default 60 minutes becomes 3600. The start is fixed at
    // the moment of the call: a slot made before the zone changes would show another hour
    // afterwards.
    return {test::local(QDate(2026, 3, day), h, mi), minutes * 60};
}
// One zone lies behind UTC and one ahead of it, so a day or an hour taken in UTC would show up as
// a wrong pick. Tuesday 23:00 in Los Angeles, for example, is already Wednesday 07:00 in UTC.
const char* const kZones[] = {"America/Los_Angeles", "Europe/Berlin"};

// Offers by name; the table refers to them by letter.
enum Offer { tue15, thu10, fri9, tue14, tue2, tue11, tue23, tue1030, tue2230 };
// Builds the slot anew on each call, because at() depends on the zone and the tests change that
// between passes.
DateInterval offer(Offer o) {
    switch (o) {
    case tue15:
        return at(3, 15);
    case thu10:
        return at(5, 10);
    case fri9:
        return at(6, 9);
    case tue14:
        return at(3, 14);
    case tue2:
        return at(3, 2);
    case tue11:
        return at(3, 11);
    case tue23:
        return at(3, 23);
    case tue1030:
        return at(3, 10, 30);
    case tue2230:
        return at(3, 22, 30);
    }
    // Reached only for a value outside the enumerators, each of which returns above.
    return {};
}

// A pick needs a reply that agrees and that leaves exactly one offer standing. Anything that
// hedges, refuses, asks, or fits two offers or none has to give no pick, since a wrong slot is
// worse than no slot.
TEST(PickedOfferedSlot, ReadsWhichOfferTheReplyAccepts) {
    struct Case {
        const char* reply;
        // The order matters: "first" and "second" in a reply count from the front of this list.
        std::vector<Offer> offers;
        int picked; // position in the offers, -1 for none
    };
    // In "11-1pm" the pm makes the end 13:00. Reading 11 as 23:00 would start after that end, so
    // it becomes 11:00, which matches tue11 and not tue23. A lone "10:30" fits either half of the
    // day and so accepts 10:30 or 22:30, while "10:30 pm" leaves only 22:30.
    const Case cases[] = {
        {"tuesday at 3 works", {tue15, thu10}, 0},
        {"thursday at 10am works for me", {tue15, thu10}, 1},
        {"tuesday works", {tue15, thu10}, -1}, // a day without a time names no offer
        {"tuesday works", {tue15}, 0},
        {"thursday works but only after 11", {tue15, thu10}, -1}, // "but": a counter-proposal
        {"can we do wednesday instead?", {tue15, thu10}, -1},
        {"let me check and get back to you", {tue15}, -1}, // the first content sentence hedges
        {"hi, thanks! sounds good, see you then.", {tue15}, 0},
        {"hi, thanks! sounds good, see you then.", {tue15, thu10}, -1},
        {"the second one is great", {tue15, thu10, fri9}, 1},
        {"the second one is great", {tue15}, -1}, // no second offer; "great" is no short agreement
        {"first option works", {tue15, thu10}, 0},
        {"tuesday 2-3pm works", {tue14, thu10}, 0},
        {"tuesday 2-3pm works", {tue15, thu10}, -1}, // 3pm ends the range
        {"tuesday 2-3pm works", {tue2, thu10}, -1},  // the range puts 2 in the afternoon
        {"tuesday 11-1pm works", {tue11, thu10}, 0}, // not earlier than the end: the other half
        {"tuesday 11-1pm works", {tue23, thu10}, -1},
        {"tuesday 10:30 works", {tue1030, thu10}, 0},
        {"tuesday 10:30 works", {tue2230, thu10}, 0},
        {"tuesday 10:30 pm works", {tue1030, thu10}, -1},
        {"tuesday at 3 works, or friday", {tue15, thu10}, -1},        // names a day not offered
        {"tuesday at 3 or thursday at 10 works", {tue15, thu10}, -1}, // two offers named
        {"perfect, see you at 4", {tue15}, -1},                       // another hour
        {"perfect, see you @ 4", {tue15}, -1},                        // "@" reads as "at" too
        {"perfect, see you @ 3", {tue15}, 0},
        {"tuesday @ 3 works", {tue15, thu10}, 0},
        {"perfect, see you at 3 p.m.", {tue15}, 0},
        {"perfect, see you at 3 a.m.", {tue15}, -1},
        {"perfect, see you at 3. not a problem at all", {tue15}, 0}, // only answers are read for a "not"
        {"i'm not sure. works for me", {tue15}, -1},                 // the first content sentence: "not"
        {"no problem, tuesday at 3 works", {tue15, thu10}, 0},       // "no" before a word is no refusal
        {"no. tuesday at 3 works", {tue15, thu10}, -1},
        {"tuesday at 3 works?", {tue15, thu10}, -1}, // a question
        {"", {tue15}, -1},
        {"tuesday at 3 works", {}, -1},
    };
    for (const char* zone : kZones) {
        // Has to be in force before offer() and Calendar::current() run below, so that the slots
        // and the reading of the reply share one zone.
        const test::ScopedTimeZone here(zone);
        // The day names are English whatever the user's language.
        for (const QLocale& locale :
             {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German)}) {
            const test::ScopedLocale language(locale);
            for (const Case& c : cases) {
                // A row runs four times, so a failure has to tell the zone and the language as
                // well as the reply.
                SCOPED_TRACE(QStringLiteral("%1 | %2 | %3").arg(zone, locale.name(), c.reply).toStdString());
                std::vector<DateInterval> offered;
                for (const Offer o : c.offers)
                    offered.push_back(offer(o));
                const std::optional<DateInterval> picked =
                    day::pickedOfferedSlot(QString::fromUtf8(c.reply), offered, Calendar::current());
                // The sign is tested first because size_t(-1) would index far past the end.
                // Comparing by value is enough to tell which offer was picked, since no row lists
                // the same slot twice.
                if (c.picked < 0)
                    EXPECT_EQ(picked, std::nullopt);
                else
                    EXPECT_EQ(picked, offered[size_t(c.picked)]);
            }
        }
    }
}

// The long input gives five pieces. "!!" stays with its sentence, "p.m." loses its dots instead of
// ending one, and "but" opens a new piece after the comma. The "..." runs straight into a letter,
// so it does not split, and the line break does. Spaces inside a piece are kept as written.
TEST(ReplySentences, SplitsAtEndsAndTurnsKeepingDottedTimes) {
    EXPECT_EQ(day::replySentences(QStringLiteral("hi ann!! see you at 3 p.m. on tuesday, but call me first."
                                                 "  however   it goes...although\nno rush")),
              QStringList({"hi ann!!", "see you at 3 pm on tuesday,", "but call me first.",
                           "however   it goes...although", "no rush"}));
    // Blank input gives no sentences at all, not one empty sentence.
    EXPECT_EQ(day::replySentences(QStringLiteral(" \n ")), QStringList());
    // A dot inside a word or a number ends nothing.
    EXPECT_EQ(day::replySentences(QStringLiteral("v1.2 at 10.30 works")),
              QStringList({"v1.2 at 10.30 works"}));
}

// A sentence opening with a word such as "although" or "but" takes the mark of the one before it.
// In the first row "although it has a view." follows an unmarked sentence and stays unmarked; in
// the third, "however late." follows the marked "see you." and "but fine." carries the mark on.
TEST(AnswerSentenceFlags, MarksTimesAgreementsTheFirstContentAndItsContinuations) {
    const struct {
        QStringList sentences;
        // Runs parallel to the sentences, one mark for each, so no sentences means no marks.
        std::vector<bool> marks;
    } cases[] = {
        {{"hi ann,", "thanks!", "i'll be there.", "the room is small.", "although it has a view."},
         {false, false, true, false, false}},
        {{"hello there, my dear friend.", "the room is small."}, {true, false}}, // four words: content
        {{"hi.", "thanks.", "see you.", "however late.", "but fine."}, {false, false, true, true, true}},
        {{"hi.", "thanks."}, {false, false}},
        {{"hi.", "tomorrow then."}, {false, true}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentences.join(u'|').toStdString());
        EXPECT_EQ(day::answerSentenceFlags(c.sentences), c.marks);
    }
}

// What counts is the offset in minutes on the given date, not the name. In July Los Angeles is at
// −420: "pt" and "pdt" agree with it, while "pst" stays at −480 and differs. Berlin is at +120 in
// July, the same as "gmt+2", but at +60 in January, when "cest" is another zone.
TEST(MentionsOtherTimeZone, ComparesTheNamedOffsetAtTheDate) {
    const struct {
        const char* zone;
        // Only the month varies, which is enough to switch between winter and summer time.
        int month;
        const char* text;
        bool other;
    } cases[] = {
        {"America/Los_Angeles", 7, "3pm et (12pm pt)", true}, // eastern −240 against −420
        {"America/Los_Angeles", 7, "12pm pt", false},
        {"America/Los_Angeles", 7, "12pm pdt", false},
        {"America/Los_Angeles", 7, "12pm pst", true}, // a fixed abbreviation
        {"America/Los_Angeles", 1, "12pm pacific", false},
        {"America/Los_Angeles", 7, "gmt+2", true},
        {"America/Los_Angeles", 7, "utc\u22127", false}, // the minus sign
        {"America/Los_Angeles", 7, "utc-7:00", false},
        {"America/Los_Angeles", 7, "3pm (gmt+2)", false},             // in brackets: left out
        {"America/Los_Angeles", 7, "3pm (or 4 (et) then) pt", false}, // the bracket runs to the first ")"
        {"America/Los_Angeles", 7, "(see below) 3pm et", true},
        {"America/Los_Angeles", 7, "nothing of the sort", false},
        {"Europe/Berlin", 7, "gmt+2", false},
        {"Europe/Berlin", 7, "2pm cest", false},
        {"Europe/Berlin", 1, "2pm cest", true},
        {"Europe/Berlin", 1, "2pm gmt", true},
        {"Europe/Berlin", 1, "see you at 3 in ist", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " | " + c.text);
        // Set before the instant below is made: 15:00 has to mean 15:00 in this row's zone, or the
        // offsets would be compared at another moment.
        const test::ScopedTimeZone here(c.zone);
        const Timestamp when = test::local(QDate(2026, c.month, 14), 15, 0);
        EXPECT_EQ(day::mentionsOtherTimeZone(QString::fromUtf8(c.text), when, Calendar::current()), c.other);
    }
}

// The weekday must stand as a word of its own, so "tues" and the "tue" inside "statuesque" do not
// count. A day number needs a month next to it, but that month is not compared: "the 4th of june"
// names a slot on 4 March.
TEST(TextNamesSlotDay, WeekdayInAnyCaseOrTheDayOfTheMonthBesideAMonth) {
    const struct {
        const char* text;
        int day; // in March 2026: Tuesday 3, Wednesday 4
        bool named;
    } cases[] = {
        {"Tue works", 3, true},          {"TUESDAY then", 3, true}, {"tues?", 3, false},
        {"wednesday", 3, false},         {"statuesque", 3, false},  {"the 4th of march", 4, true},
        {"the 4th of june", 4, true},    {"4 mar", 4, true},        {"on the 4th", 4, false},
        {"the 14th of march", 4, false},
    };
    for (const char* zone : kZones) {
        const test::ScopedTimeZone here(zone);
        const test::ScopedLocale german(QLocale(QLocale::German)); // English names all the same
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " | " + c.text);
            EXPECT_EQ(day::textNamesSlotDay(at(c.day, 9), QString::fromUtf8(c.text), Calendar::current()),
                      c.named);
        }
    }
}

TEST(SlotStartText, TheLocalesShortWeekdayDateAndTime) {
    const test::ScopedTimeZone here("Europe/Berlin");
    // Built once and shown twice, so any difference between the two texts comes from the locale
    // alone.
    const DateInterval slot = at(3, 15);
    {
        const test::ScopedLocale us;
        // The character before PM is U+202F, a narrow no-break space; an ordinary space here would
        // fail the comparison.
        EXPECT_EQ(slotStartText(slot), QStringLiteral("Tue, Mar 3, 3:00\u202FPM"));
    }
    {
        // The language is still English. The region alone puts the day before the month and turns
        // 3:00 PM into 15:00. The blocks keep the two locales from overlapping.
        const test::ScopedLocale british(QLocale(QLocale::English, QLocale::UnitedKingdom));
        EXPECT_EQ(slotStartText(slot), QStringLiteral("Tue, 3 Mar, 15:00"));
    }
}

} // namespace
} // namespace picked_time_test
} // namespace brx
