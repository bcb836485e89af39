#pragma once

// The permission rules a coding agent suggests allowing from now on: which
// one, if any, may be offered to the user as "Always allow", and how a rule
// reads ("npm test", "Bash(npm test:*)"). Nothing here allows anything: a
// suggestion is only offered, and goes back to the agent when the user takes
// it.
//
// A suggestion is an object with "type" ("addRules"), "rules" (objects with
// "toolName" and an optional "ruleContent"), "behavior" and "destination";
// other members travel back as they came.

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"

#include <QLocale>
#include <QString>
#include <optional>
#include <vector>

namespace brx::ClaudeHooks {

// The first safe suggestion, with its destination set to "localSettings" (the
// project's own settings of this user and checkout); none when the tool is
// "Bash" and its command is dangerous, or when no suggestion is safe.
std::optional<JSONValue> alwaysSuggestion(const std::optional<std::vector<JSONValue>>& suggestions,
                                          const std::optional<QString>& toolName,
                                          const std::optional<JSONValue>& toolInput);
// An "addRules" suggestion with behavior "allow", a destination of
// "localSettings" or "projectSettings", and at least one rule, each safe.
bool isSafeSuggestion(const JSONValue& suggestion);
// A rule with a tool name and content that is not an MCP server's tool; for
// "Bash", no command its pattern covers may be dangerous (tried with probes
// after the prefix when the pattern ends in "*").
bool isSafeRule(const JSONValue& rule);
// What the rule allows, in a few words: "npm test", "edits to src/**",
// "reading README.md", "fetching from example.com", "X on y", or the tool name
// alone for a rule without content; none without a tool name.
std::optional<QString> ruleDescription(const JSONValue& rule);
// The descriptions of the suggestion's rules as a list in the locale ("a and
// b"); none when no rule has one.
std::optional<QString> alwaysDescription(const JSONValue& suggestion, const QLocale& locale = QLocale());

// One text per element of the suggestion's "rules" list that is an object
// with a text "toolName": the tool name, followed by the text "ruleContent" in
// parentheses when the rule has one (even an empty one). Empty without such a
// list.
TextList ruleTexts(const JSONValue& suggestion);
// The texts of ruleTexts joined by ", ": "Bash(npm test:*), Read".
QString rulesText(const JSONValue& suggestion);

} // namespace brx::ClaudeHooks

namespace brx {
struct Loop;
}

namespace brx::agents {

// The label of the always-allow choice of an open Claude Code permission
// request: "Always allow " + what its rules allow (alwaysDescription) +
// " in " + the name of the agent's folder ("this project" when that is
// empty). None for any other card, and for a request without rules.
std::optional<QString> alwaysAllowLabel(const Loop& card, const QLocale& locale = QLocale());

} // namespace brx::agents
