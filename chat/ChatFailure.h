#pragma once

// Every way a chat turn can fail, as one value: the sentence shown for it,
// its saved form, and the recognition of failure texts the agents write.

#include "foundation/Enum.h"
#include "model/records/ChatAgent.h"

#include <QJsonObject>
#include <QString>
#include <expected>
#include <optional>

namespace brx::chat {

struct ChatStartError;

struct ChatFailure {
    enum class Case { notInstalled, notSignedIn, brenvixUnreachable, usageLimit, timedOut, cancelled, agentError };
    Case kind = Case::agentError;
    ChatAgent agent = ChatAgent::claudeCode; // not part of timedOut and cancelled
    QString detail;                          // agentError only

    static ChatFailure notInstalled(ChatAgent a) { return {Case::notInstalled, a, {}}; }
    static ChatFailure notSignedIn(ChatAgent a) { return {Case::notSignedIn, a, {}}; }
    static ChatFailure brenvixUnreachable(ChatAgent a) { return {Case::brenvixUnreachable, a, {}}; }
    static ChatFailure usageLimit(ChatAgent a) { return {Case::usageLimit, a, {}}; }
    static ChatFailure timedOut() { return {Case::timedOut, ChatAgent::claudeCode, {}}; }
    static ChatFailure cancelled() { return {Case::cancelled, ChatAgent::claudeCode, {}}; }
    static ChatFailure agentError(ChatAgent a, QString detail) { return {Case::agentError, a, std::move(detail)}; }

    // The sentence shown under the answer.
    QString message() const;

    // A failure text recognised as an unreachable tool server, a usage limit
    // or a sign-in problem of `agent`; none when not recognised.
    static std::optional<ChatFailure> classify(QStringView text, ChatAgent agent);
    // The recognised failure, else agentError with the trimmed text ("no
    // answer" when it is blank).
    static ChatFailure fromAgentText(QStringView text, ChatAgent agent);
    // The failure for a run that did not start: notInstalled when the
    // agent's command is missing, else agentError with the error's text.
    static ChatFailure fromLaunchError(const ChatStartError& error, ChatAgent agent);

    // Saved as an object with one member naming the case, holding "_0" (the
    // agent) and "_1" (the detail) as the case has them.
    QJsonObject toJson() const;
    static std::expected<ChatFailure, QString> fromJson(const QJsonObject& object);

    friend bool operator==(const ChatFailure& a, const ChatFailure& b) {
        if (a.kind != b.kind)
            return false;
        if (a.kind == Case::timedOut || a.kind == Case::cancelled)
            return true;
        return a.agent == b.agent && (a.kind != Case::agentError || a.detail == b.detail);
    }
};

} // namespace brx::chat

namespace brx {
BRX_ENUM(chat::ChatFailure::Case, "notInstalled", "notSignedIn", "brenvixUnreachable", "usageLimit", "timedOut",
         "cancelled", "agentError")
}
