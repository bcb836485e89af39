// Feeds arbitrary request bodies to the hook event decoder and what the
// bridge makes of an event (questions, suggestion, title, detail, headline,
// replies): nothing may crash, and every reply must be JSON that carries the
// answers and permissions it was given.
#include "agents/AgentRules.h"
#include "agents/HookEvents.h"
#include "agents/ToolUseText.h"

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const std::optional<HookInput> event =
        HookInput::decode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!event)
        return 0;
    fuzz::check(!event->toolInput || !event->toolInput->isNull());

    const QString tool = event->toolName.value_or(QStringLiteral("a tool"));
    ClaudeHooks::title(tool, event->toolInput);
    ClaudeHooks::headline(tool, ClaudeHooks::detail(tool, event->toolInput));
    const std::optional<JSONValue> always =
        ClaudeHooks::alwaysSuggestion(event->permissionSuggestions, event->toolName, event->toolInput);
    if (always) {
        fuzz::check(always->find(QStringLiteral("destination"))->asString() == QLatin1String("localSettings"));
        ClaudeHooks::alwaysDescription(*always);
        const std::optional<QByteArray> reply = ClaudeHooks::permissionReply(true, {*always});
        fuzz::check(reply && JSONValue::parse(*reply).has_value());
    }

    TextMap<QString> answers;
    for (const AgentQuestion& q : ClaudeHooks::questions(event->toolInput)) {
        TextSet picked;
        if (!q.options.empty())
            picked.insert(q.options.front().label);
        if (std::optional<QString> text = ClaudeHooks::answerText(q.options, picked, QStringLiteral("other")))
            answers[q.question] = *text;
    }
    const std::optional<QByteArray> reply = ClaudeHooks::answersReply(event->toolInput, answers, event->hookEventName);
    fuzz::check(reply.has_value() == (event->toolInput && event->toolInput->asObject() != nullptr));
    if (reply) {
        const auto back = JSONValue::parse(*reply);
        fuzz::check(back.has_value());
        const JSONValue* output = back->find(QStringLiteral("hookSpecificOutput"));
        fuzz::check(output != nullptr);
    }
    return 0;
}
