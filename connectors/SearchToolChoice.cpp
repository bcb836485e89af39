/*
 * Picks from a server's tool list the one tool to search with and the argument that takes the
 * query. chooseSearchTool has rateTool judge each tool: it turns away tools that may write, that
 * concern the server itself or that need more than a query, and grades the rest by name through
 * scoreOf. The outcome rests on the word lists and the order of the checks, so a change to either
 * needs a new kSearchToolRulesVersion for earlier choices to be made again.
 */
#include "connectors/SearchToolChoice.h"

#include <QStringView>
#include <array>

namespace brx::connectors {

namespace {

using namespace Qt::StringLiterals;

// Words in a tool's name that rule it out: tools about the server itself,
// its documentation, its agents or memories.
const QSet<QString>& avoidWords() {
    static const QSet<QString> words{u"documentation"_s, u"docs"_s,   u"doc"_s,      u"help"_s,     u"tool"_s,
                                     u"tools"_s,         u"emoji"_s,  u"emojis"_s,   u"memory"_s,   u"memories"_s,
                                     u"session"_s,       u"sessions"_s, u"agent"_s,  u"agents"_s,   u"schema"_s};
    return words;
}

// Argument names that take a query, most preferred first.
constexpr std::array<QStringView, 13> kQueryParameterNames{
    u"query", u"q", u"search", u"searchText", u"search_text", u"searchString", u"searchQuery",
    u"search_query", u"natural_language_query", u"text", u"term", u"keyword", u"keywords"};

// Looked for in a tool's name and description.
constexpr std::array<QStringView, 5> kSearchWords{u"search", u"find", u"query", u"lookup", u"look up"};

// Tool names that are plain searches.
constexpr std::array<QStringView, 4> kExactSearchNames{u"search", u"query", u"find", u"search_all"};

// A name about items scores 1, one about people 2.
constexpr std::array<QStringView, 13> kItemWords{u"issue",   u"page",    u"document",     u"message", u"task",
                                                 u"meeting", u"note",    u"conversation", u"ticket",  u"object",
                                                 u"record",  u"content", u"mail"};
constexpr std::array<QStringView, 6> kPeopleWords{u"user", u"people", u"person", u"contact", u"member", u"owner"};

// Matches anywhere in the text, not just whole words, so "issue" also finds "issues". The text
// must already be lower-case, as the lists are.
template <std::size_t N> bool containsAny(const QString& text, const std::array<QStringView, N>& words) {
    for (QStringView word : words)
        if (text.contains(word))
            return true;
    return false;
}

// The first rule that fits wins: "wiki-search" scores 0, "find_user_notes" 1 because items are
// looked for before people, "find_user" 2 and "lookup" 3.
int scoreOf(const QString& lowerName) {
    for (QStringView exact : kExactSearchNames)
        if (lowerName == exact)
            return 0;
    if (lowerName.endsWith(u"-search") || lowerName.endsWith(u"_search"))
        return 0;
    if (containsAny(lowerName, kItemWords))
        return 1;
    if (containsAny(lowerName, kPeopleWords))
        return 2;
    return 3;
}

} // namespace

QSet<QString> nameWords(const QString& name) {
    QSet<QString> words;
    QString current;
    char32_t last = 0;
    const auto end = [&] {
        if (!current.isEmpty())
            words.insert(current.toLower());
        current.clear();
        last = 0;
    };
    // Walking whole code points keeps letters outside the 16-bit range from being split into two
    // halves that count as no letter.
    for (const char32_t c : name.toUcs4()) {
        if (!QChar::isLetterOrNumber(c)) {
            end();
            continue;
        }
        // Only a step from lower to upper case splits. A digit is not lower-case, so "page2Search"
        // stays the single word "page2search".
        if (QChar::isUpper(c) && last != 0 && QChar::isLower(last))
            end();
        current.append(QString::fromUcs4(&c, 1));
        last = c;
    }
    end();
    return words;
}

std::optional<ToolCandidate> rateTool(const MCPClient::Tool& tool) {
    if (!tool.readOnly || tool.destructive)
        return std::nullopt;
    // Whole words count here, so "search_docs" is ruled out while "search_documents" is not.
    for (const QString& word : nameWords(tool.name))
        if (avoidWords().contains(word))
            return std::nullopt;
    const QString lowerName = tool.name.toLower();
    const QString searchText = (lowerName + u' ' + tool.description).toLower();
    const bool speaksOfSearch = containsAny(searchText, kSearchWords);
    const auto isText = [&](const QString& name) {
        const auto it = tool.parameters.constFind(name);
        return it != tool.parameters.constEnd() && *it == u"string";
    };
    std::optional<QString> argument;
    // The list's order decides, not the tool's: a tool with text arguments "text" and "query" gets
    // "query".
    for (QStringView name : kQueryParameterNames)
        if (isText(name.toString())) {
            argument = name.toString();
            break;
        }
    // A list or get tool may pass without any search word, but only with a known query argument:
    // "list_pages" taking a text "query" stays, one taking just "cursor" goes.
    const bool listOrGet = lowerName.startsWith(u"list") || lowerName.startsWith(u"get");
    if (!argument && !speaksOfSearch)
        return std::nullopt;
    if (!listOrGet && !speaksOfSearch)
        return std::nullopt;
    if (!argument) {
        // The one required text argument takes the query.
        if (tool.required.size() != 1 || !isText(tool.required.first()))
            return std::nullopt;
        argument = tool.required.first();
    }
    // The choice names a single argument, so a tool that also requires, say, "workspace" could not
    // be called with it. Optional arguments do no harm.
    for (const QString& required : tool.required)
        if (required != *argument)
            return std::nullopt;
    return ToolCandidate{tool.name, *argument, scoreOf(lowerName), tool.parameters.size()};
}

std::optional<std::pair<QString, QString>> chooseSearchTool(const QList<MCPClient::Tool>& tools) {
    std::optional<ToolCandidate> best;
    for (const MCPClient::Tool& tool : tools) {
        std::optional<ToolCandidate> rated = rateTool(tool);
        if (!rated)
            continue;
        // Both comparisons are strict, so a full tie keeps the earlier tool. With score and
        // argument count 1/2, 0/5 and 0/3 in turn, the third wins.
        if (!best || rated->score < best->score ||
            (rated->score == best->score && rated->parameterCount < best->parameterCount))
            best = std::move(rated);
    }
    if (!best)
        return std::nullopt;
    return std::pair{best->tool, best->parameter};
}

} // namespace brx::connectors
