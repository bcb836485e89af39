#pragma once

// What a chat is about, as the model knows it: the meeting of a meeting
// chat (the calendar first, then the recorded meetings, read off the main
// thread), the person of a person chat, and the subject the chat's prompt
// speaks about.

#include "chat/ChatPrompts.h"
#include "chat/ChatThread.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingRecord.h"
#include "model/records/Person.h"

#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class AppModel;
class ChatHub;
} // namespace brx

namespace brx::meetings {
class MeetingStore;
} // namespace brx::meetings

namespace brx::chat {

// A meeting as a chat tells it: one text per attendee, in the meeting's
// order ("Name <address>", else the name, else the address).
struct ChatMeetingDetails {
    QString title;
    Timestamp start;
    Timestamp end;
    TextList attendees;
    friend bool operator==(const ChatMeetingDetails&, const ChatMeetingDetails&) = default;
};

// Lets the hub's meeting chats read the store's recorded meetings while
// `owner` (which keeps the store) lives.
void readRecordedMeetingsFrom(ChatHub& hub, meetings::MeetingStore& store, QObject* owner);

// How a chat names an attendee.
QString chatAttendeeText(const QString& name, const QString& email);
// The first meeting of `today`, then of `week`, with the id.
std::optional<ChatMeetingDetails> calendarChatMeeting(const std::vector<Meeting>& today,
                                                      const std::vector<Meeting>& week, const QString& id);
// The first recorded meeting with the id.
std::optional<ChatMeetingDetails> recordedChatMeeting(const std::vector<MeetingRecord>& records, const QString& id);
// The meeting with the id: the calendar's first; else the recorded
// meetings, asked of the hub's `recordedMeetings` (which reads them on the
// meeting store's worker). None when neither has it, and once the model is
// gone.
QCoro::Task<std::optional<ChatMeetingDetails>> chatMeeting(AppModel& model, QString id);
// The same on what the model holds now: the calendar's, else what the
// hub's last look-up of the recorded meetings found for the id.
std::optional<ChatMeetingDetails> heldChatMeeting(AppModel& model, const QString& id);
// Looks the meeting up in the recorded meetings when the calendar does not
// have it, and keeps what it found in the hub for the chat's prompt.
// Nothing for an id the calendar has.
void lookUpRecordedChatMeeting(AppModel& model, const QString& id);

// The person a person chat's id (a person key) names: the person whose page
// is open, then the one the open list has under that key (`listed`), then
// the people the system knows, by key; for "org:" and a domain the company
// of that domain; for an address a person of that address. None otherwise.
std::optional<Person> chatPerson(const std::vector<Person>& known, const std::optional<Person>& open,
                                 const std::optional<Person>& listed, const QString& id);
std::optional<Person> chatPerson(AppModel& model, const QString& id);

// The subject of a scope: a day as it is; a person by the found name (else
// the id) and the first address found (else the id when it holds "@"); a
// meeting by its details, else everything.
ChatSubject chatSubject(const ChatScope& scope, const std::optional<Person>& person,
                        const std::optional<ChatMeetingDetails>& meeting);
ChatSubject chatSubject(AppModel& model, const ChatScope& scope);

// What a scope is called, as the model knows it: the day's label through
// `dayLabel`, the person's name (else the id), the meeting's title (else "A
// meeting"), or "Everything".
QString chatScopeTitle(AppModel& model, const ChatScope& scope, const std::function<QString(Timestamp)>& dayLabel);

} // namespace brx::chat
