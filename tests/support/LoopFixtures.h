#pragma once

// Entries for tests, benchmarks and fuzz seeds.

#include "model/records/Meeting.h"
#include "model/Loop.h"

namespace brx::test {

// A coding agent's working folder for a test: `relative` under the temporary
// folder, as given (trailing slashes kept), so no test names a real home.
QString agentFolder(const QString& relative);

// An entry with the ten required fields only.
Loop requiredOnlyLoop();

// An entry with every field set, every nested record filled in (their
// optionals included), lists of two elements and some non-ASCII text. The
// same seed gives the same entry; ids and times differ from seed to seed.
Loop fullLoop(int seed);

// An open entry with the required fields, under `id`, of `kind` from `source`.
Loop loop(const QString& id, Loop::Kind kind = Loop::Kind::reply, Loop::Source source = Loop::Source::gmail);

// An open promise card under `id` titled `title` that carries a customer's
// bug report, not filed anywhere yet.
Loop fixCard(const QString& id, const QString& title);

// An open Gmail reply under `id`, ranked `rank`, that came at `received`.
Loop rankedReply(const QString& id, double rank = 0.5, Timestamp received = Timestamp{760000000});

// An open Gmail reply under `id` from Ann Lima at `address` ("Re: Roadmap
// chat") in which she proposed `proposed`, a time the user is free.
Loop proposedTimeReply(const QString& id, const QString& address, const DateInterval& proposed);

// The ids of `loops`, in order.
std::vector<QString> ids(const std::vector<Loop>& loops);

// A half-hour meeting whose id is its title, with an attendee for each of
// `attendees` (their addresses).
Meeting halfHourMeeting(const QString& title, Timestamp start, const TextList& attendees = {});

} // namespace brx::test
