/*
 * Checks how the JSON of a hook event is decoded and which bytes are sent back as a reply.
 * HookInput::decode gets raw bytes, while the ClaudeHooks functions get values already parsed,
 * which eventJson makes from literals. The path under test runs from an event to the questions in
 * its tool input, to the text of the chosen answers, to the finished reply. The tests share no
 * state and may run in any order.
 */
#include "agents/HookEvents.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// A literal that does not parse is reported with its text and the test goes on with a default
// value: gtest's ASSERT macros cannot be used in a function that returns something.
JSONValue eventJson(const char* text) {
    auto parsed = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(JSONValue());
}

TEST(HookEvents, DecodesEventsStrictly) {
    // Two members test tolerance: new_member is one the decoder does not know and it must not
    // spoil the event, and a null message must read as absent. A null session_id, by contrast, is
    // refused below.
    const std::optional<HookInput> full = HookInput::decode(QByteArrayLiteral(
        R"({"hook_event_name":"PermissionRequest","session_id":"s1","cwd":"/repo","tool_name":"Bash",)"
        R"("tool_input":{"command":"ls"},"stop_hook_active":false,"message":null,"new_member":[1,2],)"
        R"("permission_suggestions":[{"type":"addRules"}],"background_tasks":[],"transcript_path":"/t.jsonl",)"
        R"("notification_type":"idle_prompt","last_assistant_message":"done","prompt":"go"})"));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->hookEventName, u"PermissionRequest");
    EXPECT_EQ(full->sessionId, u"s1");
    EXPECT_EQ(full->cwd, QStringLiteral("/repo"));
    EXPECT_EQ(full->toolName, QStringLiteral("Bash"));
    EXPECT_EQ(full->toolInput, eventJson(R"({"command":"ls"})"));
    EXPECT_EQ(full->stopHookActive, false);
    EXPECT_EQ(full->message, std::nullopt);
    EXPECT_EQ(full->permissionSuggestions, std::vector{eventJson(R"({"type":"addRules"})")});
    EXPECT_EQ(full->backgroundTasks, std::vector<JSONValue>());
    EXPECT_EQ(full->transcriptPath, QStringLiteral("/t.jsonl"));
    EXPECT_EQ(full->notificationType, QStringLiteral("idle_prompt"));
    EXPECT_EQ(full->lastAssistantMessage, QStringLiteral("done"));
    EXPECT_EQ(full->prompt, QStringLiteral("go"));

    // A bad optional member refuses the whole event instead of being dropped: "true" as a string
    // is no boolean, 1 is no path, {} is no list. The other rows lack a required member, have an
    // array at the top, or are cut short or empty.
    const char* refused[] = {
        R"({"hook_event_name":"Stop"})",
        R"({"session_id":"s"})",
        R"({"hook_event_name":"Stop","session_id":null})",
        R"({"hook_event_name":"Stop","session_id":"s","stop_hook_active":"true"})",
        R"({"hook_event_name":"Stop","session_id":"s","cwd":1})",
        R"({"hook_event_name":"Stop","session_id":"s","permission_suggestions":{}})",
        R"({"hook_event_name":"Stop","session_id":"s","background_tasks":"x"})",
        R"(["hook_event_name","Stop"])",
        R"({"hook_event_name":"Stop","session_id":"s")",
        "",
    };
    for (const char* body : refused)
        EXPECT_EQ(HookInput::decode(QByteArray(body)).has_value(), false) << body;
}

TEST(HookEvents, QuestionsOfAnAskAndTheirAnswers) {
    // Reading questions is lenient, entry by entry. Of the three entries the second has no
    // question text and is dropped, which leaves two. Of the first one's four options, the one
    // without a label and the bare string "C" go, which leaves A and B.
    const AgentQuestionList questions = ClaudeHooks::questions(eventJson(
        R"({"questions":[{"question":"Which?","header":"Pick","multiSelect":true,)"
        R"("options":[{"label":"A","description":"first"},{"label":"B","description":2},{"description":"x"},"C"]},)"
        R"({"header":"no question"},{"question":"Why?","multiSelect":"yes"}]})"));
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].question, u"Which?");
    EXPECT_EQ(questions[0].header, QStringLiteral("Pick"));
    EXPECT_TRUE(questions[0].multiSelect);
    ASSERT_EQ(questions[0].options.size(), 2u);
    EXPECT_EQ(questions[0].options[0].description, QStringLiteral("first"));
    EXPECT_EQ(questions[0].options[1].label, u"B");
    // The description 2 is no string, so it is lost, but the option itself stays because its label
    // is good.
    EXPECT_EQ(questions[0].options[1].description, std::nullopt);
    // The string "yes" does not count as true.
    EXPECT_FALSE(questions[1].multiSelect);
    EXPECT_TRUE(questions[1].options.empty());
    EXPECT_TRUE(ClaudeHooks::questions(eventJson(R"({"questions":[{"header":"h"}]})")).empty());
    EXPECT_TRUE(ClaudeHooks::questions(std::nullopt).empty());

    const AgentQuestion::OptionList options = questions[0].options;
    // Labels come out in the order of the options, not of the choice: B and A chosen give "A, B".
    EXPECT_EQ(ClaudeHooks::answerText(options, {QStringLiteral("B"), QStringLiteral("A")}, QString()),
              QStringLiteral("A, B"));
    // Free text is trimmed and follows the labels; blank text with no label chosen gives no answer
    // at all, not an empty one.
    EXPECT_EQ(ClaudeHooks::answerText(options, {QStringLiteral("B")}, QStringLiteral(" my own\n")),
              QStringLiteral("B, my own"));
    EXPECT_EQ(ClaudeHooks::answerText(options, {}, QStringLiteral("  ")), std::nullopt);
}

TEST(HookEvents, ReplyBytes) {
    const JSONValue rule = eventJson(R"({"type":"addRules","behavior":"allow","destination":"localSettings",)"
                                R"("rules":[{"toolName":"Bash","ruleContent":"npm test:*"}]})");
    // The answers already in the input are replaced as a whole, so "old" must not show up in the
    // replies below.
    const JSONValue ask = eventJson(R"({"questions":[{"question":"Which?","options":[{"label":"A/B"}]}],)"
                               R"("answers":{"old":"x"}})");
    const TextMap<QString> answers{{QStringLiteral("Which?"), QStringLiteral("A/B")}};
    struct Row {
        std::optional<QByteArray> reply;
        const char* bytes;
    };
    // Whole replies can be compared as bytes because object members are written sorted by key,
    // whatever order they were read in. A denial leaves out the rule it was given. The same
    // answers take two shapes: PermissionRequest nests them in a decision, PreToolUse puts
    // permissionDecision beside updatedInput.
    const Row rows[] = {
        {ClaudeHooks::permissionReply(true, {}),
         R"({"hookSpecificOutput":{"decision":{"behavior":"allow"},"hookEventName":"PermissionRequest"}})"},
        {ClaudeHooks::permissionReply(false, {rule}),
         R"({"hookSpecificOutput":{"decision":{"behavior":"deny","message":"The user denied this from Brenvix."},)"
         R"("hookEventName":"PermissionRequest"}})"},
        {ClaudeHooks::permissionReply(true, {rule}),
         R"({"hookSpecificOutput":{"decision":{"behavior":"allow","updatedPermissions":[{"behavior":"allow",)"
         R"("destination":"localSettings","rules":[{"ruleContent":"npm test:*","toolName":"Bash"}],)"
         R"("type":"addRules"}]},"hookEventName":"PermissionRequest"}})"},
        {ClaudeHooks::answersReply(ask, answers, QStringLiteral("PermissionRequest")),
         R"({"hookSpecificOutput":{"decision":{"behavior":"allow","updatedInput":{"answers":{"Which?":"A/B"},)"
         R"("questions":[{"options":[{"label":"A/B"}],"question":"Which?"}]}},"hookEventName":"PermissionRequest"}})"},
        {ClaudeHooks::answersReply(ask, answers, QStringLiteral("PreToolUse")),
         R"({"hookSpecificOutput":{"hookEventName":"PreToolUse","permissionDecision":"allow","updatedInput":)"
         R"({"answers":{"Which?":"A/B"},"questions":[{"options":[{"label":"A/B"}],"question":"Which?"}]}}})"},
        {ClaudeHooks::nextPromptReply(QStringLiteral("Run \"make\" in src/app")),
         R"({"decision":"block","reason":"The user's next prompt, sent from Brenvix: Run \"make\" in src/app"})"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.reply, QByteArray(row.bytes));
    // Answers need an object to be put into, so an array or a missing input gives no reply.
    EXPECT_EQ(ClaudeHooks::answersReply(eventJson(R"(["questions"])"), answers, QStringLiteral("PreToolUse")), std::nullopt);
    EXPECT_EQ(ClaudeHooks::answersReply(std::nullopt, answers, QStringLiteral("PreToolUse")), std::nullopt);
}

} // namespace
} // namespace brx
