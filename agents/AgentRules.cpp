/*
 * Picks which of a coding agent's suggested permission rules may be offered as a standing
 * permission, and puts rules into words. A suggestion goes through nested checks: the suggestion
 * itself, then each of its rules, then the pattern of a "Bash" rule, and one failure anywhere
 * rejects the whole suggestion. The wording functions read the same JSON separately and judge
 * nothing, so a rule that reads well is not thereby one that may be offered. No function keeps
 * state between calls.
 */
#include "agents/AgentRules.h"

#include "agents/CommandSafety.h"
#include "ai/DraftingBlocks.h"
#include "foundation/Text.h"
#include "model/Loop.h"
#include "ui/CardSources.h"

#include <QStringList>

namespace brx::ClaudeHooks {

namespace {

std::optional<QString> stringMember(const JSONValue& value, const char* key) {
    const JSONValue* member = value.find(QString::fromLatin1(key));
    return member ? member->asString() : std::nullopt;
}

// The reference points into `value`, or to one shared empty vector when the member is missing or
// no array, so callers can loop without a check but must not keep it longer than `value`.
const std::vector<JSONValue>& arrayMember(const JSONValue& value, const char* key) {
    static const std::vector<JSONValue> none;
    const JSONValue* member = value.find(QString::fromLatin1(key));
    const std::vector<JSONValue>* array = member ? member->asArray() : nullptr;
    return array ? *array : none;
}

// What a "Bash" rule's pattern may be followed by: the prefix alone, then
// arguments that turn a harmless-looking prefix into a dangerous command (a
// wrapper running rm, git's -c, a push, a gh delete, find's -delete).
const char* const kBashProbes[] = {"", "rm -r src", "-c x", "push", "delete x", ". -delete"};

// Turns the pattern into a command prefix ending in a blank and tries it with each probe: "npm:*"
// becomes "npm ", then "npm rm -r src", "npm -c x", "npm push" and so on. A pattern without a
// final "*" covers one command, so only the empty probe runs.
bool isSafeBashPattern(const QString& content) {
    QString prefix = content;
    prefix.replace(QStringLiteral(":*"), QStringLiteral(" "));
    if (prefix.endsWith(u'*'))
        prefix.back() = u' ';
    // Asks `content`, not `prefix`, because the star has already been replaced by a blank there.
    const qsizetype probes = content.endsWith(u'*') ? qsizetype(std::size(kBashProbes)) : 1;
    for (qsizetype i = 0; i < probes; ++i)
        if (isDangerous(prefix + QString::fromLatin1(kBashProbes[i])))
            return false;
    return true;
}

} // namespace

std::optional<JSONValue> alwaysSuggestion(const std::optional<std::vector<JSONValue>>& suggestions,
                                          const std::optional<QString>& toolName,
                                          const std::optional<JSONValue>& toolInput) {
    // Comes before the suggestions are looked at, so a dangerous command gets no offer even when a
    // suggested rule would pass by itself.
    if (toolName == QLatin1String("Bash") && toolInput)
        if (const std::optional<QString> command = stringMember(*toolInput, "command"); command && isDangerous(*command))
            return std::nullopt;
    if (!suggestions)
        return std::nullopt;
    for (const JSONValue& suggestion : *suggestions) {
        if (!isSafeSuggestion(suggestion))
            continue;
        // Works on a copy: the caller's list stays as it was, and members other than the
        // destination are kept for the way back to the agent.
        JSONValue offered = suggestion;
        offered.setMember(QStringLiteral("destination"), JSONValue::string(QStringLiteral("localSettings")));
        return offered;
    }
    return std::nullopt;
}

bool isSafeSuggestion(const JSONValue& suggestion) {
    if (!suggestion.asObject())
        return false;
    if (stringMember(suggestion, "type") != QLatin1String("addRules"))
        return false;
    if (stringMember(suggestion, "behavior") != QLatin1String("allow"))
        return false;
    // A missing destination becomes the empty text, which matches neither allowed value and so is
    // refused.
    const QString destination = stringMember(suggestion, "destination").value_or(QString());
    if (destination != u"localSettings" && destination != u"projectSettings")
        return false;
    const std::vector<JSONValue>& rules = arrayMember(suggestion, "rules");
    // Without this check an empty list would pass the loop below, as no rule in it could fail.
    if (rules.empty())
        return false;
    for (const JSONValue& rule : rules)
        if (!isSafeRule(rule))
            return false;
    return true;
}

bool isSafeRule(const JSONValue& rule) {
    const std::optional<QString> tool = rule.asObject() ? stringMember(rule, "toolName") : std::nullopt;
    if (!tool || tool->startsWith(QLatin1String("mcp__")))
        return false;
    const std::optional<QString> content = stringMember(rule, "ruleContent");
    // Content is required here although ruleDescription can word a rule without it: such a rule
    // would put no limit on the tool.
    if (!content || content->isEmpty())
        return false;
    return *tool != u"Bash" || isSafeBashPattern(*content);
}

std::optional<QString> ruleDescription(const JSONValue& rule) {
    const std::optional<QString> tool = stringMember(rule, "toolName");
    if (!tool)
        return std::nullopt;
    const QString content = trimmedText(stringMember(rule, "ruleContent").value_or(QString()));
    if (content.isEmpty())
        return *tool;
    if (*tool == u"Bash") {
        // One trailing ":*", blank-then-"*" or "*" is the pattern's wildcard.
        QStringView prefix = content;
        // Cuts one wildcard only: "npm test:*" and "npm test *" lose two characters, "npm*" loses
        // one. The size check keeps the look at the second-last character in range for a lone "*".
        if (prefix.endsWith(u":*") || (prefix.endsWith(u'*') && prefix.size() >= 2 && prefix.at(prefix.size() - 2).isSpace()))
            prefix.chop(2);
        else if (prefix.endsWith(u'*'))
            prefix.chop(1);
        return trimmedText(prefix);
    }
    if (*tool == u"Edit" || *tool == u"MultiEdit" || *tool == u"Write" || *tool == u"NotebookEdit")
        return QStringLiteral("edits to ") + content;
    if (*tool == u"Read")
        return QStringLiteral("reading ") + content;
    if (*tool == u"WebFetch") {
        static const QLatin1String domain("domain:");
        return QStringLiteral("fetching from ") + (content.startsWith(domain) ? content.mid(domain.size()) : content);
    }
    return *tool + QStringLiteral(" on ") + content;
}

std::optional<QString> alwaysDescription(const JSONValue& suggestion, const QLocale& locale) {
    TextList descriptions;
    for (const JSONValue& rule : arrayMember(suggestion, "rules"))
        if (std::optional<QString> d = ruleDescription(rule))
            descriptions.push_back(std::move(*d));
    if (descriptions.empty())
        return std::nullopt;
    return drafting::andList(descriptions, locale);
}

TextList ruleTexts(const JSONValue& suggestion) {
    TextList texts;
    for (const JSONValue& rule : arrayMember(suggestion, "rules")) {
        const std::optional<QString> tool = rule.asObject() ? stringMember(rule, "toolName") : std::nullopt;
        if (!tool)
            continue;
        const std::optional<QString> content = stringMember(rule, "ruleContent");
        // The content goes in as it came, neither trimmed nor shortened, unlike in
        // ruleDescription.
        texts.push_back(content ? *tool + QLatin1Char('(') + *content + QLatin1Char(')') : *tool);
    }
    return texts;
}

QString rulesText(const JSONValue& suggestion) {
    QStringList texts;
    for (const QString& text : ruleTexts(suggestion))
        texts.append(text);
    return texts.join(QStringLiteral(", "));
}

} // namespace brx::ClaudeHooks

namespace brx::agents {

std::optional<QString> alwaysAllowLabel(const Loop& card, const QLocale& locale) {
    // The order matters: `card.agent` must be known to be set before its `always` is read.
    if (card.kind != Loop::Kind::approval || card.status != Loop::Status::open ||
        card.source != Loop::Source::claudeCode || !card.agent || !card.agent->always)
        return std::nullopt;
    // None when no rule names a tool; the label is then dropped, since it would have nothing
    // between "Always allow" and the folder.
    const std::optional<QString> allowed = ClaudeHooks::alwaysDescription(*card.agent->always, locale);
    if (!allowed)
        return std::nullopt;
    QString folder = ui::lastComponent(card.agent->cwd);
    if (folder.isEmpty())
        folder = QStringLiteral("this project");
    return QStringLiteral("Always allow ") + *allowed + QStringLiteral(" in ") + folder;
}

} // namespace brx::agents
