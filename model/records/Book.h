#pragma once

// The day book: the user's recent days read back as the pages of a book.
// `Book` only gathers the book's types; what builds them from the activity
// log, the list and the meetings is in day/BookPages.h and day/BookPlan.h.

#include "foundation/Codec.h"
#include "foundation/Enum.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>

namespace brx {

struct Book {
    // One page of the book. `day` is the start of that day for a page of
    // kind `day` and zero for every other kind, so two pages are equal when
    // they are of the same kind and, for a day, of the same instant.
    struct Page {
        enum class Kind { morning, today, week, day, chat };

#define BRX_BOOK_PAGE_FIELDS(F) F(Book::Page::Kind, kind) F(Timestamp, day)
        BRX_FIELDS(BRX_BOOK_PAGE_FIELDS)

        static Page of(Kind kind) {
            return {kind, {}};
        }
        static Page onDay(Timestamp start) {
            return {Kind::day, start};
        }
    };

    // One row of the book's index: the page it opens, the mark and number
    // at its head, its title, one line of what the page holds and a badge.
    struct IndexRow {
        Page page;
        QString mark;
        QString number;
        QString title;
        QString line;
        std::optional<QString> badge;
        friend bool operator==(const IndexRow&, const IndexRow&) = default;
    };

    // One number of a day with what it counts ("3 sent").
    struct Number {
        qint64 value = 0;
        QString label;
        friend bool operator==(const Number&, const Number&) = default;
    };

    // What is planned for one open item: first thing tomorrow, when it comes
    // back from being set aside, the start of its calendar hold, the time
    // before which today's free-time plan fits it, and its due words.
    struct Plan {
        bool firstTomorrow = false;
        std::optional<Timestamp> backAt;
        std::optional<Timestamp> held;
        std::optional<Timestamp> fitsBefore;
        std::optional<QString> due;
        friend bool operator==(const Plan&, const Plan&) = default;
    };

    // One person the user will see: in a meeting later today, or in one
    // tomorrow when `tomorrow` is set. A list holds a person once a day.
    struct Seeing {
        QString name;
        QString email;
        QString meeting;
        Timestamp start;
        bool tomorrow = false;
        friend bool operator==(const Seeing&, const Seeing&) = default;

        // "today:" or "tomorrow:", then the address lower-cased, or the
        // name lower-cased when there is no address.
        QString id() const;
    };

    // One meeting of the who-you'll-see list with its people in the order
    // they were listed.
    struct Gathering {
        Timestamp start;
        QString title;
        Meeting::AttendeeList people;
        friend bool operator==(const Gathering&, const Gathering&) = default;

        // The start's seconds in fixed decimal form with at least one digit
        // after the point ("772000000.0"), "|", the title.
        QString id() const;
    };
};
BRX_ENUM(Book::Page::Kind, "morning", "today", "week", "day", "chat")
BRX_RECORD(Book::Page)

} // namespace brx
