#pragma once

// The people book's records: each person the user has something open with,
// with how much is open each way; the companies that gather two or more of
// them; and the rows of the book, a person or a company. The operations on
// them live with the people area (people/PeopleBook.h).

#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "model/Loop.h"
#include "model/records/Person.h"

#include <optional>
#include <variant>
#include <vector>

namespace brx {

struct PeopleBook {
    struct Entry {
        Person person;
        qint64 youOwe = 0;
        qint64 late = 0;
        qint64 dueToday = 0;
        qint64 theyOwe = 0;
        qint64 later = 0;
        std::optional<Timestamp> nextMeeting;
        std::optional<Loop> firstOwed;
        std::optional<Loop> firstWaiting;
        std::optional<Loop> firstLater;
        std::optional<Url> photo;
        std::optional<QString> logo;
        bool logoInk = false;
        bool operator==(const Entry&) const = default;
    };

    // A company with the entries of its people, in book order.
    struct Company {
        Person company;
        std::vector<Entry> people;
        bool operator==(const Company&) const = default;
    };

    // One row of the book: a person or a company. Its id is the key of the
    // entry's person or of the company.
    struct Row {
        std::variant<Entry, Company> value;
        bool operator==(const Row&) const = default;
        QString id() const {
            if (const Entry* entry = std::get_if<Entry>(&value))
                return entry->person.key();
            return std::get<Company>(value).company.key();
        }
    };
};

} // namespace brx
