/*
 * Sorts what went wrong in a chat turn into one small value, words it for the user and carries it
 * to JSON and back. Text an agent wrote enters through fromAgentText, which tries the phrase lists
 * in classify and keeps the text as an agentError when none matches; a run that did not start
 * enters through fromLaunchError and skips those lists. The kind decides which other fields count:
 * the agent means nothing for timedOut and cancelled, and the detail only matters for agentError.
 */
#include "chat/ChatFailure.h"

#include "chat/ChatProcess.h"

#include "foundation/Enum.h"
#include "foundation/Text.h"
#include "speech/SpeechWording.h"

#include <array>

namespace brx::chat {

namespace {

// The comparison is case-sensitive, so phrases must be written in lower case to match the folded
// text classify passes in.
bool containsAny(const QString& text, std::initializer_list<const char*> phrases) {
    for (const char* phrase : phrases)
        if (text.contains(QLatin1String(phrase)))
            return true;
    return false;
}

QString signInSentence(ChatAgent agent) {
    switch (agent) {
    case ChatAgent::claudeCode: return QStringLiteral("Claude Code isn't signed in. Run claude in Terminal and sign in, then ask again.");
    case ChatAgent::codex: return QStringLiteral("Codex isn't signed in. Run codex login in Terminal, then ask again.");
    case ChatAgent::grok: return QStringLiteral("Grok Build isn't signed in. Run grok login in Terminal, then ask again.");
    case ChatAgent::antigravity: return QStringLiteral("Antigravity isn't signed in. Run agy in Terminal and sign in, then ask again.");
    }
    return {};
}

} // namespace

QString ChatFailure::message() const {
    const QString name = chatAgentName(agent);
    QString sentence;
    switch (kind) {
    case Case::notInstalled:
        sentence = QStringLiteral("Brenvix can't find ") + name +
                   QStringLiteral(" on this computer. Install it, or set where it is in Settings.");
        break;
    case Case::notSignedIn: sentence = signInSentence(agent); break;
    case Case::brenvixUnreachable: sentence = name + QStringLiteral(" couldn't reach Brenvix's search. Ask again in a moment."); break;
    case Case::usageLimit: sentence = name + QStringLiteral(" has reached its usage limit. Ask again once it resets."); break;
    // The last three cases return at once, so an agent's own words never pass through
    // inLinuxWords. The detail is trimmed before it is cut, so blanks at its start take none of
    // the 300.
    case Case::agentError: return name + QStringLiteral(" stopped with an error: ") + cutText(trimmedText(detail), 300);
    case Case::timedOut: return QStringLiteral("No answer in time, so Brenvix stopped it.");
    case Case::cancelled: return QStringLiteral("Stopped.");
    }
    return speech::inLinuxWords(sentence);
}

std::optional<ChatFailure> ChatFailure::classify(QStringView text, ChatAgent agent) {
    const QString folded = text.toString().toLower();
    if (trimmedText(folded).isEmpty())
        return std::nullopt;
    // This test comes first and needs both words: "Brenvix MCP: unauthorized" is an unreachable
    // search, not a sign-in problem, though the last list would match it too.
    if (folded.contains(QLatin1String("mcp")) && folded.contains(QLatin1String("brenvix")))
        return brenvixUnreachable(agent);
    // Phrases match anywhere in the text, and a limit wins over a sign-in: "Rate limit reached,
    // please log in" gives usageLimit. A bare "429" matches nothing; it needs the form "(http
    // 429)".
    if (containsAny(folded, {"usage limit", "hit your limit", "rate limit", "rate_limit", "limit reached",
                             "limit will reset", "quota", "out of credits", "credit balance is too low", "weekly limit",
                             "spending cap", "run out of credits", "(http 429)", "(http 402)", "status 402"}))
        return usageLimit(agent);
    if (containsAny(folded, {"not logged in", "please run /login", "not signed in", "invalid api key",
                             "authentication_failed", "oauth token has expired", "codex login", "please log in",
                             "sign in again", "unauthorized", "authentication required", "authentication failed",
                             "authentication expired", "log back in", "grok login"}))
        return notSignedIn(agent);
    return std::nullopt;
}

ChatFailure ChatFailure::fromLaunchError(const ChatStartError& error, ChatAgent agent) {
    if (error.kind == ChatStartError::Kind::notInstalled) return notInstalled(agent);
    return agentError(agent, error.message);
}

ChatFailure ChatFailure::fromAgentText(QStringView text, ChatAgent agent) {
    if (auto known = classify(text, agent))
        return *known;
    const QString trimmed = trimmedText(text);
    return agentError(agent, trimmed.isEmpty() ? QStringLiteral("no answer") : trimmed);
}

// A usageLimit becomes {"usageLimit": {"_0": agent}}, while cancelled becomes {"cancelled": {}};
// fromJson needs that empty object to be there.
QJsonObject ChatFailure::toJson() const {
    QJsonObject payload;
    if (kind != Case::timedOut && kind != Case::cancelled)
        payload.insert(QStringLiteral("_0"), enumText(agent));
    if (kind == Case::agentError)
        payload.insert(QStringLiteral("_1"), detail);
    return QJsonObject{{enumText(kind), payload}};
}

std::expected<ChatFailure, QString> ChatFailure::fromJson(const QJsonObject& object) {
    const auto wrongKeys = std::unexpected(QStringLiteral("Invalid number of keys found, expected one."));
    if (object.size() != 1)
        return wrongKeys;
    const auto kind = enumFromText<Case>(object.begin().key());
    if (!kind)
        return wrongKeys;
    const QJsonValue payloadValue = object.begin().value();
    if (!payloadValue.isObject())
        return std::unexpected(QStringLiteral("The failure's payload is not an object."));
    const QJsonObject payload = payloadValue.toObject();
    // claudeCode only fills the field here, as in timedOut() and cancelled(); operator== skips the
    // agent for those two cases.
    ChatFailure failure{*kind, ChatAgent::claudeCode, {}};
    if (*kind == Case::timedOut || *kind == Case::cancelled)
        return failure;
    const auto agent = enumFromText<ChatAgent>(payload.value(QStringLiteral("_0")).toString());
    // toString turns a value that isn't a string into an empty one, so the type is checked on its
    // own.
    if (!payload.value(QStringLiteral("_0")).isString() || !agent)
        return std::unexpected(QStringLiteral("The failure's agent is missing or unknown."));
    failure.agent = *agent;
    if (*kind == Case::agentError) {
        const QJsonValue detail = payload.value(QStringLiteral("_1"));
        if (!detail.isString())
            return std::unexpected(QStringLiteral("The failure's detail is missing."));
        failure.detail = detail.toString();
    }
    return failure;
}

} // namespace brx::chat
