/*
 * Works out what a chat is about: a day, a person or a meeting becomes the subject of its prompt
 * and the title it is shown by. Meetings come from the calendar first. A recorded one has to be
 * read asynchronously, so lookUpRecordedChatMeeting starts that read, its result is kept in the
 * hub's recordedMeetingDetails, and heldChatMeeting answers from there without waiting. People are
 * matched among those the model knows, else made up from the id where its form allows.
 */
#include "chat/ChatHubSubjects.h"

#include "chat/ChatHub.h"
#include "chat/ChatHubSessions.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingStore.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/AppWiring.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"

#include <QPointer>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::chat {

static QCoro::Task<std::vector<MeetingRecord>> recordsOf(QPointer<QObject> owner, meetings::MeetingStore* store) {
    // The owner stands guard for the plain store pointer: the store must live at least as long as
    // the owner, and with the owner gone the list is empty.
    if (!owner) co_return {};
    QCoro::Task<std::vector<MeetingRecord>> reading = store->allRecords();
    co_return co_await std::move(reading);
}

void readRecordedMeetingsFrom(ChatHub& hub, meetings::MeetingStore& store, QObject* owner) {
    hub.recordedMeetings = [owner = QPointer<QObject>(owner), store = &store] { return recordsOf(owner, store); };
}

QString chatAttendeeText(const QString& name, const QString& email) {
    if (name.isEmpty()) return email;
    if (email.isEmpty()) return name;
    return name + QStringLiteral(" <") + email + u'>';
}

// Today is searched before the week, so if an id is in both lists, today's title, times and
// attendees win.
std::optional<ChatMeetingDetails> calendarChatMeeting(const std::vector<Meeting>& today,
                                                      const std::vector<Meeting>& week, const QString& id) {
    for (const std::vector<Meeting>* meetings : {&today, &week})
        for (const Meeting& meeting : *meetings) {
            if (meeting.id != id) continue;
            ChatMeetingDetails details{meeting.title, meeting.start, meeting.end, {}};
            for (const Meeting::Attendee& a : meeting.attendees)
                details.attendees.push_back(chatAttendeeText(a.name, a.email));
            return details;
        }
    return std::nullopt;
}

std::optional<ChatMeetingDetails> recordedChatMeeting(const std::vector<MeetingRecord>& records, const QString& id) {
    for (const MeetingRecord& record : records) {
        if (record.id != id) continue;
        ChatMeetingDetails details{record.title, record.start, record.end, {}};
        for (const MeetingPerson& p : record.attendees) details.attendees.push_back(chatAttendeeText(p.name, p.email));
        return details;
    }
    return std::nullopt;
}

static std::optional<ChatMeetingDetails> fromCalendar(AppModel& model, const QString& id) {
    return calendarChatMeeting(coreState(model).meetings(), dayState(model).weekMeetings(), id);
}

// The id is taken by value because the read can outlast the caller's text. A calendar hit ends the
// search without reading any records.
QCoro::Task<std::optional<ChatMeetingDetails>> chatMeeting(AppModel& model, QString id) {
    if (std::optional<ChatMeetingDetails> found = fromCalendar(model, id)) co_return found;
    const auto& read = agentsState(model).chats().recordedMeetings;
    if (!read) co_return std::nullopt;
    // Made before the wait, since the plain reference cannot tell afterwards whether the model is
    // still there.
    ModelPointer alive(&model);
    QCoro::Task<std::vector<MeetingRecord>> reading = read();
    const std::vector<MeetingRecord> records = co_await std::move(reading);
    if (!alive) co_return std::nullopt;
    co_return recordedChatMeeting(records, id);
}

std::optional<ChatMeetingDetails> heldChatMeeting(AppModel& model, const QString& id) {
    if (std::optional<ChatMeetingDetails> found = fromCalendar(model, id)) return found;
    const std::map<QString, ChatMeetingDetails>& held = agentsState(model).chats().recordedMeetingDetails;
    if (const auto it = held.find(id); it != held.end()) return it->second;
    return std::nullopt;
}

static QCoro::Task<> keepRecordedMeeting(ModelPointer model, QString id) {
    QCoro::Task<std::optional<ChatMeetingDetails>> looking = chatMeeting(*model, id);
    const std::optional<ChatMeetingDetails> found = co_await std::move(looking);
    if (!model) co_return;
    ChatHub& hub = agentsState(*model).chats();
    std::map<QString, ChatMeetingDetails>& held = hub.recordedMeetingDetails;
    const auto at = held.find(id);
    // Leaves quietly when nothing would change: the same details are already held, or nothing was
    // found and nothing is held. Past this line a miss means an entry exists, so the erase below
    // has a valid iterator, and the signal stands for a real change.
    if (found ? at != held.end() && at->second == *found : at == held.end()) co_return;
    if (found) held[id] = *found;
    else held.erase(at);
    emit hub.meetingDetailsChanged();
}

void lookUpRecordedChatMeeting(AppModel& model, const QString& id) {
    if (fromCalendar(model, id) || !agentsState(model).chats().recordedMeetings) return;
    // The returned task is let go and the coroutine runs on alone, which is why it takes its own
    // model pointer and copy of the id.
    keepRecordedMeeting(ModelPointer(&model), id);
}

std::optional<Person> chatPerson(const std::vector<Person>& known, const std::optional<Person>& open,
                                 const std::optional<Person>& listed, const QString& id) {
    // The first match wins: the open person, then the listed one, then the known people.
    if (open && open->key() == id) return open;
    if (listed && listed->key() == id) return listed;
    for (const Person& person : known)
        if (person.key() == id) return person;
    static const QString org = QStringLiteral("org:");
    if (id.startsWith(org)) {
        // For "org:example.org" the domain is "example.org". If companyFromEmail makes nothing of
        // it, the domain serves as the name as well, so an org id never ends without a person.
        const QString domain = id.mid(org.size());
        if (std::optional<Person> company = companyFromEmail(QStringLiteral("someone@") + domain)) return company;
        Person company;
        company.name = domain;
        company.domain = domain;
        return company;
    }
    if (id.contains(u'@')) {
        Person person;
        person.name = id;
        person.email = id;
        return person;
    }
    return std::nullopt;
}

std::optional<Person> chatPerson(AppModel& model, const QString& id) {
    const auto& forKey = appWiring().personForKey;
    return chatPerson(list::knownPeople(model), listState(model).personOpen(),
                      forKey ? forKey(model, id) : std::nullopt, id);
}

ChatSubject chatSubject(const ChatScope& scope, const std::optional<Person>& person,
                        const std::optional<ChatMeetingDetails>& meeting) {
    switch (scope.kind) {
    case ChatScope::Kind::day: return ChatSubject::ofDay(scope.day);
    case ChatScope::Kind::person: {
        // May hold a bare domain: the person's email goes first, then the domain, then the id
        // itself if it has an @. With no person and no @ in the id, the subject has a name only.
        std::optional<QString> email;
        if (person && person->email && !person->email->isEmpty()) email = person->email;
        else if (person && person->domain && !person->domain->isEmpty()) email = person->domain;
        else if (scope.id.contains(u'@')) email = scope.id;
        return ChatSubject::ofPerson(person ? person->name : scope.id, email);
    }
    case ChatScope::Kind::meeting:
        if (meeting) return ChatSubject::ofMeeting(meeting->title, meeting->start, meeting->end, meeting->attendees);
        // A meeting whose details are not held yet gets the subject of everything.
        break;
    case ChatScope::Kind::everything: break;
    }
    return ChatSubject::everything();
}

ChatSubject chatSubject(AppModel& model, const ChatScope& scope) {
    switch (scope.kind) {
    case ChatScope::Kind::person: return chatSubject(scope, chatPerson(model, scope.id), std::nullopt);
    case ChatScope::Kind::meeting: return chatSubject(scope, std::nullopt, heldChatMeeting(model, scope.id));
    case ChatScope::Kind::day:
    case ChatScope::Kind::everything: break;
    }
    return chatSubject(scope, std::nullopt, std::nullopt);
}

QString chatScopeTitle(AppModel& model, const ChatScope& scope, const std::function<QString(Timestamp)>& dayLabel) {
    const auto personName = [&model](const QString& id) -> std::optional<QString> {
        const std::optional<Person> person = chatPerson(model, id);
        return person ? std::optional(person->name) : std::nullopt;
    };
    const auto meetingTitle = [&model](const QString& id) -> std::optional<QString> {
        const std::optional<ChatMeetingDetails> meeting = heldChatMeeting(model, id);
        return meeting ? std::optional(meeting->title) : std::nullopt;
    };
    // Resolves to the four-argument function, which calls the lookups before it returns, so
    // capturing the model by reference is enough.
    return chatScopeTitle(scope, dayLabel, personName, meetingTitle);
}

} // namespace brx::chat
