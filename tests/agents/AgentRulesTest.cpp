/*
 * Checks which permission rules may be offered as an always-allow choice and how they are worded.
 * Rules and suggestions are written as JSON text, parsed by one helper and passed to the
 * ClaudeHooks checks, while the button label is tested on whole cards. Safety is tested at three
 * levels: a single rule, a whole suggestion, and the choice of one suggestion for the command at
 * hand. The table tests print the failing row's input or name, so a new row needs no assertion of
 * its own.
 */
#include "agents/AgentRules.h"

#include "tests/support/LoopFixtures.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

// Text that doesn't parse marks the test as failed but doesn't stop it: the caller gets a default
// JSONValue. Without the expectation, a typo in a row that expects a refusal would pass unnoticed.
JSONValue ruleJson(const char* text) {
    auto parsed = JSONValue::parse(QByteArray(text));
    EXPECT_TRUE(parsed.has_value()) << text;
    return parsed.value_or(JSONValue());
}

// Builds the object member by member instead of from JSON text, so a pattern can be written in the
// table without JSON escaping.
JSONValue bashRule(const char* content) {
    return JSONValue::object({{QStringLiteral("toolName"), JSONValue::string(QStringLiteral("Bash"))},
                              {QStringLiteral("ruleContent"), JSONValue::string(QString::fromUtf8(content))}});
}

// The label joins the rule contents, or the tool name where a rule has no content, and ends with
// the last part of the folder path: "/home/ann/src/shop" gives "shop". An empty path gives "this
// project" instead of dropping the label.
TEST(AgentRules, TheAlwaysAllowLabelNamesTheRulesAndTheFolder) {
    // An empty third argument leaves ref.always unset. That keeps "no always-rule" apart from "no
    // rules", where the value is there but its list is empty; both must end without a label.
    const auto card = [](Loop::Source source, const char* cwd, const char* always) {
        Loop l = test::loop(QStringLiteral("approval:1"), Loop::Kind::approval, source);
        AgentRef ref;
        ref.cwd = QString::fromUtf8(cwd);
        if (*always)
            ref.always = ruleJson(always);
        l.agent = ref;
        return l;
    };
    const char* twoRules = R"({"rules":[{"toolName":"Bash","ruleContent":"npm test"},{"toolName":"Read"}]})";
    // Has the same source and rules as the rows that get a label, so its done status is what takes
    // the label away.
    Loop closed = card(Loop::Source::claudeCode, "/w/shop", twoRules);
    closed.status = Loop::Status::done;
    const struct {
        const char* what;
        Loop card;
        std::optional<QString> label;
    } rows[] = {
        {"two rules", card(Loop::Source::claudeCode, "/home/ann/src/shop", twoRules),
         QStringLiteral("Always allow npm test and Read in shop")},
        {"a folder without a name", card(Loop::Source::claudeCode, "", twoRules),
         QStringLiteral("Always allow npm test and Read in this project")},
        {"a Codex request", card(Loop::Source::codex, "/w/shop", twoRules), std::nullopt},
        {"no rules", card(Loop::Source::claudeCode, "/w/shop", R"({"rules":[]})"), std::nullopt},
        {"no always-rule", card(Loop::Source::claudeCode, "/w/shop", ""), std::nullopt},
        {"an answered request", closed, std::nullopt},
    };
    // The locale is passed explicitly because the word that joins the rules depends on it; with
    // the machine's own locale the expected "and" could differ.
    for (const auto& row : rows)
        EXPECT_EQ(agents::alwaysAllowLabel(row.card, QLocale(QLocale::English, QLocale::UnitedStates)), row.label)
            << row.what;
}

// A pattern ending in a wildcard is judged by what could follow its prefix, not only by the
// prefix. Both spellings count as wildcards, ":*" as in "npm test:*" and a bare "*" as in "npm run
// build*".
TEST(AgentRules, BashPatternsAreSafeOnlyWhenNoCoveredCommandIsDangerous) {
    struct Row {
        const char* content;
        bool safe;
    };
    // "git" and "find ." pass while "git:*" and "find:*" fail, so the wildcard alone turns these
    // commands unsafe. "rm -rf build" shows the reverse: an exact command is still refused when it
    // is dangerous itself.
    const Row rows[] = {
        {"npm test:*", true},
        {"ls -la", true},
        {"npm run build*", true},
        {"make *", true},
        // The prefix itself is dangerous.
        {"git push:*", false},
        {"sudo:*", false},
        {"python3:*", false},
        {"rm -rf build", false},
        // A wrapper is peeled off and runs the probe "rm -r src".
        {"xargs:*", false},
        {"env:*", false},
        {"timeout:*", false},
        // Git's -c, gh's delete and find's -delete after the prefix.
        {"git:*", false},
        {"gh issue:*", false},
        {"find:*", false},
        // Without a wildcard only the command itself is tried.
        {"git", true},
        {"find .", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::isSafeRule(bashRule(row.content)), row.safe) << row.content;
}

// For tools other than Bash the content must be a string that isn't empty: a missing one, "" and
// the number 7 are all refused. Content alone doesn't help a tool that isn't accepted, as the mcp
// row shows.
TEST(AgentRules, RulesOfOtherToolsAndMalformedRules) {
    struct Row {
        const char* rule;
        bool safe;
    };
    // The last row is a JSON string, not an object, so the check must cope with a value that has
    // no members. It needs the x delimiter because its text contains a parenthesis followed by a
    // quote, which would end a plain raw string early.
    const Row rows[] = {
        {R"({"toolName":"Read","ruleContent":"src/**"})", true},
        {R"({"toolName":"WebFetch","ruleContent":"domain:example.com"})", true},
        {R"({"toolName":"Read"})", false},
        {R"({"toolName":"Read","ruleContent":""})", false},
        {R"({"toolName":"Read","ruleContent":7})", false},
        {R"({"toolName":"mcp__github__create_issue","ruleContent":"x"})", false},
        {R"({"ruleContent":"x"})", false},
        {R"x("Bash(npm test:*)")x", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::isSafeRule(ruleJson(row.rule)), row.safe) << row.rule;
}

// A suggestion passes only with the type addRules, the behavior allow and one of the two
// project-level destinations. A missing behavior or destination is refused just like a wrong one.
TEST(AgentRules, OnlySafeAllowRulesForTheProjectAreOffered) {
    // A fragment without braces, to be completed by the suggestion helper. Each row's members must
    // therefore begin with a comma, giving {"rules":[...],"type":...}.
    const char* rules = R"("rules":[{"toolName":"Bash","ruleContent":"npm test:*"}])";
    const auto suggestion = [&](const char* members) {
        return ruleJson((QByteArray("{") + rules + members + "}").constData());
    };
    struct Row {
        const char* members;
        bool offered;
    };
    const Row rows[] = {
        {R"(,"type":"addRules","behavior":"allow","destination":"localSettings")", true},
        {R"(,"type":"addRules","behavior":"allow","destination":"projectSettings")", true},
        {R"(,"type":"addRules","behavior":"allow","destination":"userSettings")", false},
        {R"(,"type":"addRules","behavior":"allow","destination":"session")", false},
        {R"(,"type":"addRules","behavior":"allow")", false},
        {R"(,"type":"addRules","behavior":"deny","destination":"localSettings")", false},
        {R"(,"type":"addRules","behavior":"ask","destination":"localSettings")", false},
        {R"(,"type":"addRules","destination":"localSettings")", false},
        {R"(,"type":"setMode","behavior":"allow","destination":"localSettings")", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::isSafeSuggestion(suggestion(row.members)), row.offered) << row.members;

    // An empty list has no rule that could fail, so a check of each rule alone would let it
    // through; it has to be refused separately.
    EXPECT_FALSE(ClaudeHooks::isSafeSuggestion(
        ruleJson(R"({"type":"addRules","behavior":"allow","destination":"localSettings","rules":[]})")));
    // One failing rule refuses the whole suggestion.
    EXPECT_FALSE(ClaudeHooks::isSafeSuggestion(ruleJson(
        R"({"type":"addRules","behavior":"allow","destination":"localSettings","rules":[)"
        R"({"toolName":"Read","ruleContent":"a"},{"toolName":"Bash","ruleContent":"git:*"}]})")));
}

// The chosen suggestion comes back with its destination changed from projectSettings to
// localSettings. Its other members stay, including the unknown "extra", which is why the whole
// value is compared.
TEST(AgentRules, TheOfferedSuggestionGoesToTheLocalSettings) {
    const JSONValue unsafe = ruleJson(R"({"type":"addRules","behavior":"allow","destination":"localSettings",)"
                                  R"("rules":[{"toolName":"Bash","ruleContent":"git:*"}]})");
    const JSONValue safe = ruleJson(R"({"type":"addRules","behavior":"allow","destination":"projectSettings",)"
                                R"("rules":[{"toolName":"Bash","ruleContent":"npm test:*"}],"extra":[1]})");
    const JSONValue expected = ruleJson(R"({"type":"addRules","behavior":"allow","destination":"localSettings",)"
                                    R"("rules":[{"toolName":"Bash","ruleContent":"npm test:*"}],"extra":[1]})");
    const JSONValue npmTest = ruleJson(R"({"command":"npm test"})");

    // The unsafe suggestion stands first, so the result shows that the choice goes by safety and
    // not by position.
    EXPECT_EQ(ClaudeHooks::alwaysSuggestion(std::vector{unsafe, safe}, QStringLiteral("Bash"), npmTest), expected);
    EXPECT_EQ(ClaudeHooks::alwaysSuggestion(std::vector{unsafe}, QStringLiteral("Bash"), npmTest), std::nullopt);
    EXPECT_EQ(ClaudeHooks::alwaysSuggestion(std::nullopt, QStringLiteral("Bash"), npmTest), std::nullopt);
    // A dangerous command gets no suggestion, however harmless the offered rule looks.
    EXPECT_EQ(ClaudeHooks::alwaysSuggestion(std::vector{safe}, QStringLiteral("Bash"),
                                            ruleJson(R"({"command":"rm -rf build"})")),
              std::nullopt);
    // The command is weighed only for Bash here: the same input under Edit still gets the
    // suggestion.
    EXPECT_EQ(ClaudeHooks::alwaysSuggestion(std::vector{safe}, QStringLiteral("Edit"),
                                            ruleJson(R"({"command":"rm -rf build"})")),
              expected);
}

TEST(AgentRules, DescriptionsAndRuleTexts) {
    struct Row {
        const char* rule;
        std::optional<QString> description;
    };
    // Bash rules lose their wildcard ending, and WebFetch rules their "domain:" prefix. Blank
    // content falls back to the tool name, while a rule without a tool name has no description at
    // all.
    const Row rows[] = {
        {R"({"toolName":"Bash","ruleContent":"npm test:*"})", QStringLiteral("npm test")},
        {R"({"toolName":"Bash","ruleContent":"make *"})", QStringLiteral("make")},
        {R"({"toolName":"Bash","ruleContent":"npm run build*"})", QStringLiteral("npm run build")},
        {R"({"toolName":"Bash","ruleContent":"ls -la"})", QStringLiteral("ls -la")},
        {R"({"toolName":"Edit","ruleContent":"src/**"})", QStringLiteral("edits to src/**")},
        {R"({"toolName":"NotebookEdit","ruleContent":"a.ipynb"})", QStringLiteral("edits to a.ipynb")},
        {R"({"toolName":"Read","ruleContent":" README.md "})", QStringLiteral("reading README.md")},
        {R"({"toolName":"WebFetch","ruleContent":"domain:example.com"})", QStringLiteral("fetching from example.com")},
        {R"({"toolName":"Grep","ruleContent":"TODO"})", QStringLiteral("Grep on TODO")},
        {R"({"toolName":"Read","ruleContent":"  "})", QStringLiteral("Read")},
        {R"({"toolName":"Read"})", QStringLiteral("Read")},
        {R"({"ruleContent":"x"})", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ClaudeHooks::ruleDescription(ruleJson(row.rule)), row.description) << row.rule;

    // The third rule has no tool name. Both texts below leave it out and still show the other two.
    const JSONValue two = ruleJson(R"({"rules":[{"toolName":"Bash","ruleContent":"npm test:*"},)"
                               R"({"toolName":"Read","ruleContent":"docs/**"},{"ruleContent":"x"}]})");
    EXPECT_EQ(ClaudeHooks::alwaysDescription(two, QLocale(QLocale::English, QLocale::UnitedStates)),
              QStringLiteral("npm test and reading docs/**"));
    EXPECT_EQ(ClaudeHooks::rulesText(two), QStringLiteral("Bash(npm test:*), Read(docs/**)"));
    // Unlike the description, this text keeps the rule's own form: empty content still prints its
    // parentheses, "Read()", and only missing content gives the bare name, "Grep".
    EXPECT_EQ(ClaudeHooks::rulesText(ruleJson(R"({"rules":[{"toolName":"Read","ruleContent":""},{"toolName":"Grep"}]})")),
              QStringLiteral("Read(), Grep"));
    EXPECT_EQ(ClaudeHooks::alwaysDescription(ruleJson(R"({"rules":[]})")), std::nullopt);
    EXPECT_EQ(ClaudeHooks::rulesText(ruleJson(R"({"type":"addRules"})")), QString());
}

} // namespace
} // namespace brx
