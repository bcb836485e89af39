#pragma once

// An invitation the user sent that guests have not answered yet.

#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>

namespace brx::triage {

// A meeting the user organises whose invitation went out at `sentAt` and
// that `pending` guests have not answered yet; `id` is the calendar event's
// id, `link` its page.
// The calendar's invitations read gives them (google/EventInvitations.h);
// the cards follow them (triage/AwaitedInvitations.h).
struct AwaitedRSVP {
    QString id;
    QString title;
    Timestamp start;
    Timestamp sentAt;
    std::optional<Url> link;
    Meeting::AttendeeList pending;
};

} // namespace brx::triage
