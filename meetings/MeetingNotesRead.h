#pragma once

// Reading what the meeting-notes service holds about a meeting or a person,
// on demand: each answer is kept under its notes key in `meetingNotes`
// ("meeting:" and a meeting's id, "person:" and a person's address or name),
// read again after 6 hours (300 seconds after a failure), and handed cleaned
// to the drafting of replies. One read runs per key; every caller that asks
// while it runs waits on the same result.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/TaskHandle.h"
#include "model/Loop.h"
#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class GranolaNotes;
struct Person;
} // namespace brx

namespace brx::meetings {

// What one fetch gives: the cleaned answer, none when the service had
// nothing to say, or the failure of the call.
using NotesAnswer = std::expected<std::optional<QString>, RequestError>;
// One fetch of notes; the token aborts its request.
using NotesFetch = std::function<QCoro::Task<NotesAnswer>(CancelToken)>;
// A running read; its result is the answer's text, none for nothing, a
// failure or a read dropped by a disconnect.
using NotesRead = TaskHandleOf<std::optional<QString>>;

// An answer older than this is read again; a failure after the shorter time.
inline constexpr double kNotesFreshFor = 21600;
inline constexpr double kNotesFailureRest = 300;

// Asks the service what the user discussed with the person.
NotesFetch personNotesFetch(std::shared_ptr<GranolaNotes> notes, QString name, std::optional<QString> email);
// Asks the service what was said before with the meeting's people.
NotesFetch meetingNotesFetch(std::shared_ptr<GranolaNotes> notes, Meeting meeting);

// Starts, joins or skips the read under `key`: nothing while the service is
// not connected or the user has not agreed to share data, while an answer
// or a failure is still fresh, or while the key reads without a task;
// otherwise the running read (started now, or the one already under way).
std::optional<NotesRead> readMeetingNotes(AppModel& model, const QString& key, NotesFetch fetch);
std::optional<NotesRead> readMeetingNotes(AppModel& model, const Meeting& meeting);
std::optional<NotesRead> readMeetingNotesForItem(AppModel& model, const Loop& item);
std::optional<NotesRead> readMeetingNotesForPerson(AppModel& model, const Person& person);

// The notes key of an item's person: none for samples and for items that
// are not a reply, follow-up or promise from mail, Slack, the meeting notes
// or the user.
std::optional<QString> notesKey(const Loop& item);
// The key of a person by address, else by name, lower-cased.
QString personNotesKey(const std::optional<QString>& email, const QString& name);

// While the service is not connected and meeting notes are on, reads the
// notes of the user's own recorded meetings with the person (by address or
// name) on the meeting store's worker, and stores them found under `key`
// when there are any; true then, and the item and person reads leave the
// service alone. An item's or a person's read hands back this read to wait
// on. For tests: the item and person reads ask it first.
bool useRecordedNotes(AppModel& model, const QString& key, const std::optional<QString>& email, const QString& name);

// The notes about the item's person, without citations; none when there are
// none.
QCoro::Task<std::optional<QString>> meetingNotesText(AppModel& model, Loop item);

// Drops the service's citation links: an optional space, a number in double
// brackets and a parenthesised link ("[[1]](note-1)").
QString stripCitations(const QString& text);

} // namespace brx::meetings
