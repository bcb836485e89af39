#pragma once

// Claude Code's hook events as the local server receives them, and the reply
// documents that go back on the same connection: a permission decision, the
// answers to its questions, or the user's next prompt. Replies are compact
// JSON with members sorted by name at every level and "/" as it is; a reply
// that cannot be encoded is none, sent like no decision (200, empty body).

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "model/AgentRefs.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace brx {

// One hook event. Members not listed are ignored; a missing or null optional
// member is none; a missing required member, or any member of the wrong type,
// fails the whole event.
struct HookInput {
    QString hookEventName;                                     // "hook_event_name", required
    QString sessionId;                                         // "session_id", required
    std::optional<QString> cwd;                                // "cwd"
    std::optional<QString> message;                            // "message"
    std::optional<QString> notificationType;                   // "notification_type"
    std::optional<QString> toolName;                           // "tool_name"
    std::optional<JSONValue> toolInput;                        // "tool_input"
    std::optional<QString> lastAssistantMessage;               // "last_assistant_message"
    std::optional<std::vector<JSONValue>> backgroundTasks;     // "background_tasks"
    std::optional<bool> stopHookActive;                        // "stop_hook_active"
    std::optional<QString> prompt;                             // "prompt"
    std::optional<QString> transcriptPath;                     // "transcript_path"
    std::optional<std::vector<JSONValue>> permissionSuggestions; // "permission_suggestions"

    // The event of a request body; none when it is not such an event.
    static std::optional<HookInput> decode(QByteArrayView body);
};

namespace ClaudeHooks {

// The questions of an ask-the-user tool's input: each element of its
// "questions" array that has a text "question", with the options that have a
// text "label".
AgentQuestionList questions(const std::optional<JSONValue>& toolInput);
// The picked labels in the options' order, then the other text trimmed when
// there is one, joined by ", "; none when nothing is left.
std::optional<QString> answerText(const AgentQuestion::OptionList& options, const TextSet& picked,
                                  const QString& other);

// The decision on a permission request: allow or deny ("The user denied this
// from Brenvix."); an allow with permission updates carries them as
// "updatedPermissions".
std::optional<QByteArray> permissionReply(bool allow, const std::vector<JSONValue>& updatedPermissions);
// The tool's input with its "answers" set to the map from question to answer,
// allowed, in the form of the event that asked ("PermissionRequest", else
// "PreToolUse"); none when the input is not an object.
std::optional<QByteArray> answersReply(const std::optional<JSONValue>& toolInput, const TextMap<QString>& answers,
                                       const QString& event);
// Blocks the end of the turn with the user's next prompt as its reason.
std::optional<QByteArray> nextPromptReply(const QString& prompt);

} // namespace ClaudeHooks

} // namespace brx
