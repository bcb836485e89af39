#pragma once

// The rules a coding agent suggests allowing from now on in a project, as the
// user reads them: "Bash(npm test)", "Read".

#include "foundation/Codec.h"
#include "foundation/JSONValue.h"

#include <QString>

namespace brx {

// One text per element of the suggestion's "rules" list that is an object
// with a text "toolName": the tool name, followed by the text "ruleContent" in
// parentheses when the rule has one. Empty without such a list.
TextList agentRuleTextList(const JSONValue& always);

// The texts of agentRuleTextList joined by ", "; empty without a "rules" list.
QString agentRuleTexts(const JSONValue& always);

} // namespace brx
