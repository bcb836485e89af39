#pragma once

// The invitations the user sent that guests have not answered: one card per
// meeting, naming who has not answered and when the meeting is; it follows
// the answers while open and closes on its own once nobody is left to answer
// or the meeting has started.

#include "foundation/Timestamp.h"
#include "model/records/AwaitedRSVP.h"

#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// The resolution of a card whose meeting is no longer awaited.
inline constexpr char kAwaitedRSVPResolution[] = "Answered, or it's started";

// The meeting's start as weekday, hour with AM/PM and minutes in `locale`
// and `zone` ("Thu 3:00 PM" in US English), with no date.
QString awaitedRSVPWhenWords(Timestamp start, const QLocale& locale, const QTimeZone& zone);

// One pass over what a calendar read of `account` found: raises a card for
// each meeting still awaited, changes the open ones in place, and leaves the
// done ones alone. Only after a `complete` read does it close the cards of
// meetings no longer awaited and remove those closed more than two days ago.
// The user's own addresses are never counted as pending guests.
void updateAwaitedRSVPs(AppModel& model, const std::vector<AwaitedRSVP>& awaited, const QString& account,
                        bool complete, const QLocale& locale, const QTimeZone& zone);

} // namespace brx::triage
