#pragma once

// Three checks an automatic start of a customer fix depends on: whether a
// reporter is someone the user already deals with, whether this computer is
// the one that acts for the source a card came from, and the sentence among
// a report's reasons when its fix would not start on its own because its
// sender could not be confirmed.

#include "model/FixRecords.h"
#include "model/Loop.h"

#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::trackers {

// True when the reporter's address (lower case) or its company is among the
// people the user put first, or the user and they have answered each other;
// else, for a Slack reporter, when the user has replied to that Slack user
// before.
bool isKnownReporter(const AppModel& model, const FixReporter& reporter);

// True when the list is not shared through the service, or this computer
// holds the unexpired lease of the card's source.
bool holdsSourceLease(const AppModel& model, const Loop& card);

// "Couldn't confirm this came from " and the sender, for a customer report
// whose fix would be refused on its own for that reason; none otherwise.
std::optional<QString> autoStartSenderNote(const AppModel& model, const Loop& report);

} // namespace brx::trackers
