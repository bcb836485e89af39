#pragma once

// The system prompts a chat's agent gets before each turn: the prompt with
// the app's tools, the snapshot prompt for the agents that get the user's day
// and list pasted in, and the prompt that shares nothing. Pure text
// functions, usable on any thread.

#include "foundation/Codec.h"
#include "foundation/Timestamp.h"

#include <QString>
#include <QTimeZone>
#include <optional>
#include <utility>
#include <vector>

namespace brx::chat {

// What a chat is about, as its prompt tells it.
struct ChatSubject {
    enum class Kind { day, person, meeting, everything };
    Kind kind = Kind::everything;
    Timestamp day;                 // day
    QString name;                  // person
    std::optional<QString> email;  // person
    QString title;                 // meeting
    Timestamp start;               // meeting
    std::optional<Timestamp> end;  // meeting
    TextList attendees;            // meeting, as shown to the user

    static ChatSubject ofDay(Timestamp day) { return {Kind::day, day, {}, {}, {}, {}, {}, {}}; }
    static ChatSubject ofPerson(QString name, std::optional<QString> email) {
        return {Kind::person, {}, std::move(name), std::move(email), {}, {}, {}, {}};
    }
    static ChatSubject ofMeeting(QString title, Timestamp start, std::optional<Timestamp> end, TextList attendees) {
        return {Kind::meeting, {}, {}, {}, std::move(title), start, end, std::move(attendees)};
    }
    static ChatSubject everything() { return {}; }

    friend bool operator==(const ChatSubject& a, const ChatSubject& b) {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
        case Kind::day: return a.day == b.day;
        case Kind::person: return a.name == b.name && a.email == b.email;
        case Kind::meeting:
            return a.title == b.title && a.start == b.start && a.end == b.end && a.attendees == b.attendees;
        case Kind::everything: return true;
        }
        return true;
    }
};

// The sentence that completes "This chat is about " and the details, each a
// key and a value, that go between the prompt's marker lines.
struct ChatSubjectSummary {
    QString about;
    std::vector<std::pair<QString, QString>> details;
};
ChatSubjectSummary subjectSummary(const ChatSubject& subject, bool withTools, const QTimeZone& zone);

enum class PromptDateStyle { none, complete };
enum class PromptTimeStyle { none, shortened };
// A date in US English whatever the user's locale ("Tuesday, March 4, 2025";
// "5:00 PM").
QString promptDateText(Timestamp at, const QTimeZone& zone, PromptDateStyle date, PromptTimeStyle time);

// Text from other people on one line: invisible characters gone, white space
// runs made one blank, trimmed, and "<<<" and ">>>" made angle quotation
// marks so that no text of theirs reads as the prompt's own marker lines.
QString promptLine(QStringView text);
// The text cut to `limit` user-perceived characters, trimmed, with "…".
QString clippedText(const QString& text, qsizetype limit);

// The seven tools every caller offers, in their order.
const TextList& chatToolNames();

QString chatSystemPrompt(const ChatSubject& subject, const TextList& tools, Timestamp now, const QTimeZone& zone);
QString snapshotSystemPrompt(const ChatSubject& subject, const QString& sourceText, Timestamp now,
                             const QTimeZone& zone);
QString sharesNothingSystemPrompt(Timestamp now, const QTimeZone& zone);

} // namespace brx::chat
