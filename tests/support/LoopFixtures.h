#pragma once

// Entries for tests, benchmarks and fuzz seeds.

#include "meetings/Meeting.h"
#include "model/Loop.h"

namespace brx::test {

// An entry with the ten required fields only.
Loop requiredOnlyLoop();

// An entry with every field set, every nested record filled in (their
// optionals included), lists of two elements and some non-ASCII text. The
// same seed gives the same entry; ids and times differ from seed to seed.
Loop fullLoop(int seed);

// A half-hour meeting whose id is its title.
Meeting halfHourMeeting(const QString& title, Timestamp start);

} // namespace brx::test
