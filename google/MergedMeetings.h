#pragma once

// The one list of meetings the day views work on, made from the meetings each
// connected calendar answers: the user's own addresses taken out of the
// guests, meetings with nobody else dropped, the copies of one meeting folded
// into one, ordered by start.

#include "foundation/Codec.h"
#include "model/records/Meeting.h"

#include <vector>

namespace brx::google {

// `byAccount`: the meetings of each account, taken in the map's order.
// `ownAddresses`: the user's addresses, lowercased.
std::vector<Meeting> mergedMeetings(const TextMap<std::vector<Meeting>>& byAccount, const TextList& ownAddresses);
std::vector<Meeting> mergedMeetings(const std::vector<std::vector<Meeting>>& lists, const TextList& ownAddresses);

// Takes the user's own addresses (`ownAddresses`, lowercased) out of the
// guests of each meeting, as the merged list has them; a meeting left with
// nobody stays.
void leaveOutOwnGuests(std::vector<Meeting>& meetings, const TextList& ownAddresses);

} // namespace brx::google
