/*
 * Translates between the JSON of agent hook events and the program's own types, in both
 * directions. HookInput::decode is strict about the members it checks and gives up the whole event
 * when one is of the wrong kind, while questions reads a tool's input leniently and skips what it
 * cannot use. The reply builders assemble a JSONValue in the shape the event expects and pass it
 * through encoded, so each can come back empty when writing fails. Nothing is kept between calls.
 */
#include "agents/HookEvents.h"

#include "foundation/JsonWriter.h"
#include "foundation/Text.h"

#include <QStringList>

namespace brx {

namespace {

// Reads the member `key` into `out`: absent or null leaves none; a value of
// another kind fails.
bool readText(const JSONValue& event, const char* key, std::optional<QString>& out) {
    const JSONValue* v = event.find(QString::fromLatin1(key));
    if (!v || v->isNull())
        return true;
    // asString gives none for a value of another kind, so the result tells that failure apart from
    // an absent member, which has already returned true.
    out = v->asString();
    return out.has_value();
}

// The counterpart of readText for arrays: an absent or null member succeeds and leaves `out`
// alone. An empty array counts as present, so `out` then holds a list without elements.
bool readList(const JSONValue& event, const char* key, std::optional<std::vector<JSONValue>>& out) {
    const JSONValue* v = event.find(QString::fromLatin1(key));
    if (!v || v->isNull())
        return true;
    if (!v->asArray())
        return false;
    out = *v->asArray();
    return true;
}

// Meant for the literals in this code. Text from the user or the agent goes through
// JSONValue::string instead, as Latin-1 cannot carry all of it.
JSONValue text(const char* latin1) { return JSONValue::string(QString::fromLatin1(latin1)); }

// The one encoding of every reply.
std::optional<QByteArray> encoded(const JSONValue& reply) {
    JsonWriter w;
    jsonWrite(w, reply);
    // Checked before the text is taken, so a reply the writer could not finish is not sent as half
    // a document.
    if (w.failed())
        return std::nullopt;
    return w.takeText();
}

// Unlike readText, this makes no difference between a missing member and one of another kind: both
// are none, which lets questions skip an element without failing.
std::optional<QString> stringMember(const JSONValue& v, const char* key) {
    const JSONValue* member = v.find(QString::fromLatin1(key));
    return member ? member->asString() : std::nullopt;
}

} // namespace

std::optional<HookInput> HookInput::decode(QByteArrayView body) {
    const std::expected<JSONValue, DecodeError> parsed = JSONValue::parse(body);
    if (!parsed || !parsed->asObject())
        return std::nullopt;
    const JSONValue& event = *parsed;
    HookInput in;
    std::optional<QString> name, session;
    // readText also succeeds for an absent member, so the extra tests of `name` and `session` are
    // what make these two required. An empty string passes.
    if (!readText(event, "hook_event_name", name) || !name || !readText(event, "session_id", session) || !session)
        return std::nullopt;
    in.hookEventName = *name;
    in.sessionId = *session;
    if (!readText(event, "cwd", in.cwd) || !readText(event, "message", in.message) ||
        !readText(event, "notification_type", in.notificationType) || !readText(event, "tool_name", in.toolName) ||
        !readText(event, "last_assistant_message", in.lastAssistantMessage) ||
        !readText(event, "prompt", in.prompt) || !readText(event, "transcript_path", in.transcriptPath) ||
        !readList(event, "background_tasks", in.backgroundTasks) ||
        !readList(event, "permission_suggestions", in.permissionSuggestions))
        return std::nullopt;
    // Kept whatever its kind, since the shape depends on the tool; answersReply tests for an
    // object itself.
    if (const JSONValue* input = event.find(QStringLiteral("tool_input")); input && !input->isNull())
        in.toolInput = *input;
    if (const JSONValue* active = event.find(QStringLiteral("stop_hook_active")); active && !active->isNull()) {
        // None from asBool means a value of another kind and fails the event. An absent member
        // stays none, which finishTurn treats like false.
        in.stopHookActive = active->asBool();
        if (!in.stopHookActive)
            return std::nullopt;
    }
    return in;
}

namespace ClaudeHooks {

// Unusable input gives an empty list, not an error; askedInTerminal then shows an approval card
// instead of a question card.
AgentQuestionList questions(const std::optional<JSONValue>& toolInput) {
    AgentQuestionList out;
    const JSONValue* list = toolInput ? toolInput->find(QStringLiteral("questions")) : nullptr;
    if (!list || !list->asArray())
        return out;
    for (const JSONValue& element : *list->asArray()) {
        const std::optional<QString> question = element.asObject() ? stringMember(element, "question") : std::nullopt;
        if (!question)
            continue;
        AgentQuestion q;
        q.question = *question;
        q.header = stringMember(element, "header");
        // A question without usable options is still kept, with an empty option list. Of the
        // options {"label": "A"} and {"description": "x"} only the first is taken.
        if (const JSONValue* options = element.find(QStringLiteral("options")); options && options->asArray())
            for (const JSONValue& option : *options->asArray())
                if (const std::optional<QString> label = option.asObject() ? stringMember(option, "label") : std::nullopt)
                    q.options.push_back({*label, stringMember(option, "description")});
        const JSONValue* multi = element.find(QStringLiteral("multiSelect"));
        q.multiSelect = multi && multi->asBool().value_or(false);
        out.push_back(std::move(q));
    }
    return out;
}

// Walks the options, not the set, so a picked label that no option has is dropped. Options Red,
// Green, Blue with Blue and Red picked and " teal " typed give "Red, Blue, teal".
std::optional<QString> answerText(const AgentQuestion::OptionList& options, const TextSet& picked,
                                  const QString& other) {
    QStringList parts;
    for (const AgentQuestion::Option& option : options)
        if (picked.count(option.label))
            parts.append(option.label);
    const QString typed = trimmedText(other);
    if (!typed.isEmpty())
        parts.append(typed);
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(", "));
}

std::optional<QByteArray> permissionReply(bool allow, const std::vector<JSONValue>& updatedPermissions) {
    // At most one member joins the behavior: updates passed with a denial are ignored, and an
    // allow without updates leaves the member out instead of sending an empty array.
    std::vector<JSONValue::Member> decision{{QStringLiteral("behavior"), text(allow ? "allow" : "deny")}};
    if (!allow)
        decision.emplace_back(QStringLiteral("message"), text("The user denied this from Brenvix."));
    else if (!updatedPermissions.empty())
        decision.emplace_back(QStringLiteral("updatedPermissions"), JSONValue::array(updatedPermissions));
    return encoded(JSONValue::object({{QStringLiteral("hookSpecificOutput"),
                                       JSONValue::object({{QStringLiteral("hookEventName"), text("PermissionRequest")},
                                                          {QStringLiteral("decision"),
                                                           JSONValue::object(std::move(decision))}})}}));
}

std::optional<QByteArray> answersReply(const std::optional<JSONValue>& toolInput, const TextMap<QString>& answers,
                                       const QString& event) {
    if (!toolInput || !toolInput->asObject())
        return std::nullopt;
    std::vector<JSONValue::Member> byQuestion;
    for (const auto& [question, answer] : answers)
        byQuestion.emplace_back(question, JSONValue::string(answer));
    // Copied whole because `updatedInput` replaces the tool's entire input: the questions have to
    // go back along with the answers.
    JSONValue updatedInput = *toolInput;
    updatedInput.setMember(QStringLiteral("answers"), JSONValue::object(std::move(byQuestion)));
    JSONValue output;
    // The two events carry the verdict in different places: PermissionRequest nests it in a
    // `decision` object, PreToolUse has `permissionDecision` directly beside the event name.
    if (event == u"PermissionRequest")
        output = JSONValue::object(
            {{QStringLiteral("hookEventName"), text("PermissionRequest")},
             {QStringLiteral("decision"), JSONValue::object({{QStringLiteral("behavior"), text("allow")},
                                                             {QStringLiteral("updatedInput"), updatedInput}})}});
    else
        output = JSONValue::object({{QStringLiteral("hookEventName"), text("PreToolUse")},
                                    {QStringLiteral("permissionDecision"), text("allow")},
                                    {QStringLiteral("updatedInput"), updatedInput}});
    return encoded(JSONValue::object({{QStringLiteral("hookSpecificOutput"), output}}));
}

// Here `decision` and `reason` sit at the top level, without the `hookSpecificOutput` wrapper of
// the other replies. The agent reads the reason as its cue to go on, so the lead-in tells it that
// the words are the user's.
std::optional<QByteArray> nextPromptReply(const QString& prompt) {
    return encoded(JSONValue::object(
        {{QStringLiteral("decision"), text("block")},
         {QStringLiteral("reason"), JSONValue::string(QStringLiteral("The user's next prompt, sent from Brenvix: ") + prompt)}}));
}

} // namespace ClaudeHooks

} // namespace brx
