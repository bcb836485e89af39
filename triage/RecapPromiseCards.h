#pragma once

// The promise cards of a meeting read from its transcript or from a meeting
// tool's recap e-mail: one "promise:recap:" + key + ":" + position card for
// each of the user's commitments, and one notification for the new ones.

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"
#include "connectors/GranolaNotes.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Adds a card for each item that has none yet (whatever its status) and is
// not about one of the user's own addresses; the person is matched among
// the attendees for the card's address (held back for a guest who declined
// or did not answer). Within 6 hours of the meeting's end one notification
// tells of the first new card. Requests no save.
void addRecapPromiseCards(AppModel& model, const std::vector<GranolaNotes::FoundPromise>& items,
                          const QString& meetingTitle, Timestamp meetingEnd, const QString& key,
                          const Meeting::AttendeeList& attendees, const QString& account);

} // namespace brx::triage
