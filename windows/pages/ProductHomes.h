#pragma once

// The main window's six homes (model/records/ProductHome.h): their names,
// symbols and status (in use, new, count), the one way of switching between
// them, the meetings of the days ahead that the Meeting notes home lists
// and counts, the meetings that ended today with what follows from them,
// and the labels of moments that lists across the app show.

#include "day/DayLabels.h"
#include "foundation/Timestamp.h"
#include "meetings/ComingUp.h"
#include "meetings/MeetingNotesFeature.h"
#include "model/records/MeetingRecord.h"
#include "model/Loop.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/Meeting.h"
#include "model/records/ProductHome.h"
#include "model/ShowHome.h"
#include "triage/SnoozeOption.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The home a raw value names: exactly one of "today", "inbox", "meetings",
// "voice", "agents", "here" (case-sensitive); none for any other text.
std::optional<ProductHome> parseProductHome(const QString& raw);
QString productHomeRaw(ProductHome home);
// "Today", "Email", "Meeting notes", "Voice typing", "Agents", "Heads-up".
QString productHomeTitle(ProductHome home);
// The symbol name of the home's sidebar row ("sun.max", "tray", ...).
QString productHomeSymbol(ProductHome home);
// Every home in sidebar order.
const std::vector<ProductHome>& allProductHomes();
// Every home but today, in order: the products the settings list.
const std::vector<ProductHome>& productHomeProducts();

// The one way of switching homes (model/ShowHome.h).
using brx::showHome;

// Coding agents are set up: some are set up or out of date, or one has
// been heard from.
bool agentsAreSetUp(const AppModel& model);
// Whether the home is in use: Email with a Google account, Meeting notes
// with Granola (or the notes preview and its setting), Voice typing with
// dictation on, Agents set up or with cards, Heads-up shown and not off.
bool homeIsOn(const AppModel& model, ProductHome home);
// Only Voice typing and Heads-up are ever new: until first visited, and
// while not in use.
bool homeIsNew(const AppModel& model, ProductHome home);
// The number on the home's sidebar row: the needs-you list (its Gmail part
// for Email), today's coming-up meetings, the agent cards; 0 for Voice
// typing and Heads-up.
int homeCount(AppModel& model, ProductHome home);

// The gate of the meeting notes controls (meetings/MeetingNotesFeature.h).
using meetings::kMeetingNotesPreviewKey;
using meetings::meetingNotesPreview;

// ---- Coming-up meetings

// The meetings the home lists (meetings/ComingUp.h).
using meetings::comingUp;
using meetings::comingUpMeetings;
// Those of them that start before tomorrow, the ones under way included.
std::vector<Meeting> comingUpToday(const AppModel& model);
// The distinct days the meetings start on (a meeting begun before today
// files under today), each a day's start, earliest first.
std::vector<Timestamp> comingUpDays(const std::vector<Meeting>& meetings, Timestamp now, const Calendar& calendar);
// "Today" for today and any earlier day, "Tomorrow", else the day's full
// weekday name in the user's locale.
QString comingUpDayTitle(Timestamp day, Timestamp now, const Calendar& calendar);

// ---- Ended meetings and labels of moments

// A meeting that ended today: from its recording, the calendar, or a card
// that tells of it (then without a start).
struct EndedMeeting {
    QString title;
    std::optional<Timestamp> start;
    Timestamp end;
    MeetingPeople people;
    std::optional<MeetingRecord> record;

    // The recording's id, else "ended:" and the title key.
    QString id() const;
    friend bool operator==(const EndedMeeting&, const EndedMeeting&) = default;
};

// A title trimmed of white space and line breaks, lower-cased: the one way
// titles of meetings are compared.
QString meetingTitleKey(const QString& title);

// The meetings that ended on `now`'s day: recordings first, then calendar
// meetings with attendees, recap cards and promise cards, each title once
// (the first source that has it wins); newest first.
std::vector<EndedMeeting> endedMeetings(const std::vector<MeetingRecord>& records,
                                        const std::vector<Meeting>& meetings, const std::vector<Loop>& loops,
                                        Timestamp now, const Calendar& calendar);

// The cards that follow from a meeting: its open recap card (not put off
// past now), the promises the user made and those made to the user.
struct MeetingCards {
    std::optional<Loop> recap;
    std::vector<Loop> promises;
    std::vector<Loop> owed;
    // Adds a "promise:" card to the promises, an "owed:" one to the owed.
    void file(const Loop& loop);
};
// For an ended meeting: matched by title key and the day of its end.
MeetingCards recapAndPromises(const EndedMeeting& meeting, const std::vector<Loop>& loops, Timestamp now,
                              const Calendar& calendar);
// For a recording: the cards made from its notes, whatever their status (no recap).
MeetingCards meetingPromises(const QString& recordID, const std::vector<Loop>& loops);
// The recap card's title and the number of open next steps ("1 next step",
// "3 next steps"), joined by " · "; none with neither.
std::optional<QString> recapLine(const EndedMeeting& meeting, const std::vector<Loop>& loops, Timestamp now,
                                 const Calendar& calendar);

// An entry of a recap card's More menu: put it off until one of the
// choices, or put it away under the card's own label.
struct RecapMoreItem {
    enum class Case { later, putAway };
    Case which = Case::later;
    std::vector<SnoozeOption> later = {};
    QString putAway = {};
    friend bool operator==(const RecapMoreItem&, const RecapMoreItem&) = default;
};

} // namespace brx::windows
