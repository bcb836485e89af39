// Waits typed in plain words: which phrases read as a wait, whom they name
// and which day they give.

#include "triage/WaitPhrases.h"
#include "tests/support/Moments.h"
#include "tests/support/ScopedLocale.h"

#include <QDate>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <vector>

namespace brx::wait_phrases_test {
namespace {

using triage::WaitFor;

// The constants below are built in the order they stand, and the calendar and the current moment
// both use this zone, so it has to stay above them.
const QTimeZone kNewYork("America/New_York");
const Calendar kCalendar{kNewYork};
// Wednesday 15 May 2024, 10:00 in New York.
const Timestamp kNow = test::inZone(kNewYork, 2024, 5, 15, 10);

// Midnight in New York at the start of the given date, which is the form a parsed wait's moment is
// compared in.
Timestamp dayStart(QDate d) { return test::inZone(kNewYork, d.year(), d.month(), d.day(), 0); }

// Two days after the Wednesday used as now, and the day a row expects unless it gives its own.
const QDate kFriday(2024, 5, 17);

// A null email or domain leaves that field unset instead of storing an empty string. That is how
// the list gets people who can be named but have no address to wait on.
Person person(const char* name, const char* email, const char* domain = nullptr) {
    Person p;
    p.name = QString::fromUtf8(name);
    if (email)
        p.email = QString::fromUtf8(email);
    if (domain)
        p.domain = QString::fromUtf8(domain);
    return p;
}

// The entries overlap. Two people have the first name Fox, "Walter" is one person's full name and
// another's first name, and "Jo" stands beside "Jo Acme". Changing a name or address here can
// change what several rows expect.
const std::vector<Person> kPeople{
    person("Dana Scully", "Dana@FBI.example"),
    person("Fox Mulder", "fox@fbi.example"),
    person("Fox Cooper", "cooper@elsewhere.example"),
    person("Walter Skinner", nullptr),
    person("Walter", "walter@other.example"),
    person("Acme", "hello@acme.example", "acme.example"),
    person("Jo Acme", nullptr, "acme.example"),
    person("Jo", "jo@x.example"),
};

// The day and words are compared only when an email is given, so rows that expect no wait can
// leave them at their defaults.
struct Row {
    const char* text;
    const char* email; // the person waited on; none: no wait
    QDate day = kFriday;
    const char* words = "Friday";
};

TEST(WaitPhrases, ReadsTheTypedPhrase) {
    test::ScopedLocale locale;
    // Days count from Wednesday 15 May: "in a week" is 22 May, "next month" is 15 June, and "next
    // tuesday" is 28 May, not the coming Tuesday, 21 May. The expected words start with a capital
    // and have their spaces collapsed, but otherwise keep the typed case, as "FRIDAY" shows.
    const std::vector<Row> rows{
        {"if Dana hasn't replied by Friday", "Dana@FBI.example"},
        // Curly apostrophes read as straight ones; case does not matter.
        {"if Dana hasn\u2019t replied by Friday", "Dana@FBI.example"},
        {"IF DANA HASN'T REPLIED BY FRIDAY", "Dana@FBI.example", kFriday, "FRIDAY"},
        {"Remind me: if Dana did not answer by Friday", "Dana@FBI.example"},
        {"if Dana won't get back to me by Friday or ping her", "Dana@FBI.example"},
        {"if Dana hasnt written back to us by Friday and then nudge", "Dana@FBI.example"},
        {"  if   Dana\n hasn't\treplied by   next tuesday  ", "Dana@FBI.example", QDate(2024, 5, 28), "Next tuesday"},
        {"if Dana hasn't replied by today", "Dana@FBI.example", QDate(2024, 5, 15), "Today"},
        // Day words without a digit.
        {"if Dana hasn't replied by next month", "Dana@FBI.example", QDate(2024, 6, 15), "Next month"},
        {"if Dana hasn't replied by in a week", "Dana@FBI.example", QDate(2024, 5, 22), "In a week"},
        {"if Dana hasn't replied by in a day", "Dana@FBI.example", QDate(2024, 5, 16), "In a day"},
        {"if Dana hasn't replied in a week", nullptr},
        // Not a wait phrase.
        {"if Dana hasn't replied by Friday.", nullptr},
        {"if Dana hasn't replied by Friday, ping her", nullptr},
        {"if Dana hasn't written back to my manager by Monday", nullptr},
        {"if Dana replied by Friday", nullptr},
        {"notif Dana hasn't replied by Friday", nullptr},
        {"if Dana, Fox hasn't replied by Friday", nullptr},
        // No usable day.
        {"if Dana hasn't replied by yesterday", nullptr},
        {"if Dana hasn't replied by the blue moon", nullptr},
        // The person: a full name wins over first names; an ambiguous first
        // name, nobody, someone without an address or a company gives none.
        {"if Fox Mulder hasn't replied by Friday", "fox@fbi.example"},
        {"if Fox hasn't replied by Friday", nullptr},
        {"if Sam hasn't replied by Friday", nullptr},
        {"if Walter Skinner hasn't replied by Friday", nullptr},
        {"if Walter hasn't replied by Friday", "walter@other.example"},
        {"if Acme hasn't replied by Friday", nullptr},
        {"if Jo Acme hasn't replied by Friday", nullptr},
        {"if Jo hasn't replied by Friday", "jo@x.example"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const std::optional<WaitFor> got = WaitFor::parse(QString::fromUtf8(row.text), kPeople, kNow, kCalendar);
        // The loop moves on here because the checks further down read the parsed value, which such
        // a row must not have.
        if (!row.email) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        // An assertion that ends the test, since the next lines read through the optional. Rows
        // after a failing one are then not run.
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->person.email, QString::fromUtf8(row.email));
        EXPECT_EQ(got->by, dayStart(row.day));
        EXPECT_EQ(got->words, QString::fromUtf8(row.words));
    }
}

} // namespace
} // namespace brx::wait_phrases_test
