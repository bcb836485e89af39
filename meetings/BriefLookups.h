#pragma once

// What the brief before a meeting shows of each outside attendee: the last
// e-mail exchanged with them (in every connected Gmail account) and the
// user's Drive files shared with them. The look-ups fill `lastEmails` and
// `sharedForMeeting` (keyed by the lower-cased address) and are fresh for
// three hours; meetings/MeetingReads.h starts them.

#include "model/records/DriveFile.h"
#include "model/records/Meeting.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::meetings {

// A look is fresh this long; the brief shows this many shared files, and a
// subject of up to this many characters whole.
inline constexpr double kLastEmailFreshFor = 10800;
inline constexpr qsizetype kSharedFilesShown = 3;
inline constexpr qsizetype kSubjectShownWhole = 60;

// The first three attendees who are neither the user (their addresses and
// aliases), nor a room, nor at one of the user's own company domains
// (list::outsideAttendees, which the moment's meeting reads too).
std::vector<Meeting::Attendee> outsideAttendees(const AppModel& model, const Meeting& meeting);

// Whether `address` may go into a search: one "@", a dot in the domain,
// no white space and none of {}()"'\:,;<>. Others are never looked up.
bool isPlainAddress(const QString& address);

// The Drive files shared with the meeting's outside attendees, newest change
// first (undated last), each file once, at most three.
std::vector<DriveFile> sharedFiles(const AppModel& model, const Meeting& meeting);

// "Last email with Ana, Mar 3: “Budget”", "No email with Ana yet", or none
// before a look has finished.
std::optional<QString> lastEmailLine(const AppModel& model, const Meeting::Attendee& attendee);

} // namespace brx::meetings
