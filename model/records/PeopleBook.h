#pragma once

// The people page's entries: each person with what is owed either way.

#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "model/Loop.h"
#include "model/records/Person.h"

#include <optional>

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
    };
};

} // namespace brx
