/*
 * Reads a tool call's JSON into an AgentDraftRequest and says what keeps it from becoming a draft.
 * readAgentDraftRequest checks only the types and keeps the texts as they came; trimming happens
 * in the accessors, and problem() builds on those to judge the content. Callers should use
 * channel(), recipients(), threadID() and requestID() rather than the raw fields, or blanks and
 * letter case slip through.
 */
#include "agents/AgentDraftRequest.h"

#include "agents/ToolArguments.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"

#include <QJsonArray>

namespace brx {

namespace {

// Makes a blank text the same as an absent one, so a thread of spaces doesn't excuse an email from
// having a subject.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QString t = text->trimmed();
    if (t.isEmpty()) return std::nullopt;
    return t;
}

} // namespace

QString agents::AgentDraftRequest::channel() const { return lowercased(via.trimmed()); }

TextList agents::AgentDraftRequest::recipients() const {
    TextList out;
    for (const QString& entry : to) {
        QString t = entry.trimmed();
        if (!t.isEmpty()) out.push_back(std::move(t));
    }
    return out;
}

std::optional<QString> agents::AgentDraftRequest::threadID() const { return trimmedOrNone(thread); }
std::optional<QString> agents::AgentDraftRequest::requestID() const { return trimmedOrNone(id); }

std::optional<QString> agents::AgentDraftRequest::problem() const {
    const QString how = channel();
    if (how != QLatin1StringView("email") && how != QLatin1StringView("slack"))
        return QStringLiteral("Say how it goes: via \"email\" or \"slack\".");
    const TextList people = recipients();
    if (people.empty()) return QStringLiteral("Say who it's to.");
    if (text.trimmed().isEmpty()) return QStringLiteral("Write the message in text.");
    // Counting stops early for a text far over the limit.
    if (text.size() > kMaxText && characterCount(text) > kMaxText)
        return QStringLiteral("Keep the message under %1 characters.").arg(kMaxText);
    // Slack requests leave here, so the limit on people and the subject rules below apply to email
    // alone.
    if (how == QLatin1StringView("slack")) {
        if (people.size() >= 2) return QStringLiteral("A Slack message goes to one channel or one person.");
        return std::nullopt;
    }
    if (qsizetype(people.size()) > kMaxPeople) return QStringLiteral("Keep it to %1 people or fewer.").arg(kMaxPeople);
    // A reply needs no subject, as it goes into an existing thread.
    if (!threadID() && (!subject || subject->trimmed().isEmpty())) return QStringLiteral("Give the email a subject.");
    if (subject) {
        const QString s = subject->trimmed();
        // The cheap size comes first: it is never below the character count, so 200 units or fewer
        // need no counting. A subject of 250 units that form 180 characters passes.
        if (s.size() > kMaxSubject && characterCount(s) > kMaxSubject)
            return QStringLiteral("Keep the subject under %1 characters.").arg(kMaxSubject);
    }
    return std::nullopt;
}

std::optional<agents::AgentDraftRequest> agents::readAgentDraftRequest(const QJsonObject& o) {
    AgentDraftRequest r;
    const QJsonValue via = o.value(QLatin1StringView("via"));
    const QJsonValue text = o.value(QLatin1StringView("text"));
    if (!via.isString() || !text.isString()) return std::nullopt;
    r.via = via.toString();
    r.text = text.toString();
    const QJsonValue to = o.value(QLatin1StringView("to"));
    if (to.isArray()) {
        // One entry that isn't a text rejects the whole request. An empty array passes here and is
        // answered by problem().
        for (const QJsonValue& entry : to.toArray()) {
            if (!entry.isString()) return std::nullopt;
            r.to.push_back(entry.toString());
        }
    } else if (to.isString()) {
        for (const QString& piece : to.toString().split(u',', Qt::SkipEmptyParts))
            r.to.push_back(piece);
    } else {
        return std::nullopt;
    }
    if (!readOptionalText(o, "subject", r.subject) || !readOptionalText(o, "thread", r.thread) ||
        !readOptionalText(o, "project", r.project) || !readOptionalText(o, "card", r.card) || !readOptionalText(o, "id", r.id))
        return std::nullopt;
    return r;
}

} // namespace brx
