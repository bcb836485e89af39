#pragma once

// The sample day of demo mode: nine cards from every kind of source and five
// meetings (three later today, two tomorrow), all marked as samples, so that a
// user who has connected nothing yet sees the app at work. Nothing is kept:
// every call builds the day anew from the moment it is given, the current
// calendar and locale, so every time moves with the clock.

#include "foundation/Timestamp.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"

#include <vector>

namespace brx {

// The nine sample cards for `now`, in their fixed order; `firstName` (possibly
// empty) greets and signs where a card speaks for the user. Ids begin with
// "demo:", the mail and meeting ids with "demo-"; every card has isDemo.
std::vector<Loop> demoDayLoops(Timestamp now, const QString& firstName);

// The sample person who asks for the pilot's start date: the sender of the
// sample day's lead mail, the person the first run's sample cards lead with
// and its sample draft answers, wherever a sample names them.
struct DemoSender {
    QString name;
    // What the samples call them ("Hi Rhona,").
    QString firstName;
    // The subject of their mail.
    QString subject;
};
DemoSender demoLeadSender();

// The five sample meetings: three today from the next whole five minutes at
// least three minutes ahead, then demoTomorrowMeetings. Ids begin "demo-".
std::vector<Meeting> demoMeetings(Timestamp now);
// Tomorrow's two: the standup at 9:30 and the pricing review at 14:00.
std::vector<Meeting> demoTomorrowMeetings(Timestamp now);

// True for a meeting of the sample day: nobody waits behind its call link.
bool isSampleMeeting(const Meeting& meeting);

// The start of the pilot's first day: the first Monday at least 8 days after
// the start of the day of `after`.
Timestamp pilotMonday(Timestamp after, const Calendar& calendar = Calendar::current());

} // namespace brx
