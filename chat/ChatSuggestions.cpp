/*
 * Picks the fixed texts of an empty chat by the kind of its scope. The introduction uses the full
 * title, while the questions and the placeholder take a short name such as chatShortName() gives.
 * In each switch the "everything" case breaks out to the return below it, so that text is also the
 * general fallback.
 */
#include "chat/ChatSuggestions.h"

namespace brx::chat {

QString chatShortName(const ChatScope& scope, const QString& title, const std::optional<Person>& person) {
    // A person given with another kind of scope is ignored.
    if (scope.kind != ChatScope::Kind::person || !person) return title;
    return person->firstName();
}

QString introLine(const ChatScope& scope, const QString& title) {
    switch (scope.kind) {
    case ChatScope::Kind::day: return QStringLiteral("Ask about today: your meetings, what's due and who's waiting on you.");
    case ChatScope::Kind::person:
        return QStringLiteral("Ask about ") + title + QStringLiteral(": what was said, what's owed both ways, and what's next.");
    case ChatScope::Kind::meeting: return QStringLiteral("Ask about ") + title + QStringLiteral(" and the people in it.");
    case ChatScope::Kind::everything: break;
    }
    return QStringLiteral("Ask about anything in your mail, calendar, Slack and meeting notes.");
}

QStringList chatSuggestions(const ChatScope& scope, const QString& shortName) {
    switch (scope.kind) {
    case ChatScope::Kind::day:
        // ChatSamples.h describes known answers on these three subjects, keyed by the normalised
        // question, so a new wording here may need its key changed too.
        return {QStringLiteral("What do I owe today?"), QStringLiteral("Who's waiting on me?"),
                QStringLiteral("What should I read before my next meeting?")};
    case ChatScope::Kind::person:
        return {QStringLiteral("What did we last agree?"), QStringLiteral("Draft a follow-up"),
                QStringLiteral("What do I owe ") + shortName + u'?'};
    case ChatScope::Kind::meeting:
        return {QStringLiteral("What's open with these people?"), QStringLiteral("What came up last time?")};
    case ChatScope::Kind::everything: break;
    }
    return {QStringLiteral("Where did we talk about pricing?"), QStringLiteral("Who's waiting on me?"),
            QStringLiteral("What did I promise this week?")};
}

QString promptText(const ChatScope& scope, const QString& shortName) {
    switch (scope.kind) {
    case ChatScope::Kind::day: return QStringLiteral("Ask about today");
    case ChatScope::Kind::person: return QStringLiteral("Ask about ") + shortName;
    case ChatScope::Kind::meeting: return QStringLiteral("Ask about this meeting");
    case ChatScope::Kind::everything: break;
    }
    return QStringLiteral("Ask about anything");
}

QString suggestionHelp() { return QStringLiteral("Put this question in the box, to send or change first"); }

} // namespace brx::chat
