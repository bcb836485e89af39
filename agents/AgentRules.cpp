#include "agents/AgentRules.h"

#include <QStringList>

namespace brx {

TextList agentRuleTextList(const JSONValue& always) {
    TextList texts;
    const JSONValue* rules = always.find(QStringLiteral("rules"));
    if (!rules || !rules->asArray())
        return texts;
    for (const JSONValue& rule : *rules->asArray()) {
        if (!rule.asObject())
            continue;
        const JSONValue* toolName = rule.find(QStringLiteral("toolName"));
        const std::optional<QString> tool = toolName ? toolName->asString() : std::nullopt;
        if (!tool)
            continue;
        const JSONValue* content = rule.find(QStringLiteral("ruleContent"));
        const std::optional<QString> detail = content ? content->asString() : std::nullopt;
        texts.push_back(detail ? *tool + QLatin1Char('(') + *detail + QLatin1Char(')') : *tool);
    }
    return texts;
}

QString agentRuleTexts(const JSONValue& always) {
    QStringList texts;
    for (const QString& text : agentRuleTextList(always))
        texts.append(text);
    return texts.join(QStringLiteral(", "));
}

} // namespace brx
