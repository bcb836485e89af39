// Which tool of a server's list is asked for context, and with which
// argument.

#include "connectors/SearchToolChoice.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace brx::toolchoice_test {

using connectors::chooseSearchTool;
using connectors::nameWords;
using connectors::rateTool;
using Tool = MCPClient::Tool;

namespace {

// A read-only tool with these text arguments (all required when `required`).
Tool tool(const char* name, QStringList texts = {"query"}, QStringList required = {}, const char* description = "") {
    // The required names are stored as given and are not checked against the text arguments. A
    // case can therefore require an argument that it adds afterwards with another type, as the
    // integer "id" below does.
    Tool t;
    t.name = QString::fromUtf8(name);
    t.description = QString::fromUtf8(description);
    t.readOnly = true;
    for (const QString& p : texts)
        t.parameters.insert(p, QStringLiteral("string"));
    t.required = std::move(required);
    return t;
}

} // namespace

TEST(SearchToolChoice, NameWords) {
    // Words come out in lower case, split at "-", "_" and where a capital follows a small letter.
    // A run of capitals is not split, nor is a capital after a digit, so "HTTPServer" and
    // "v2Search" each stay one word. Doubled separators and an empty name add no empty words.
    const std::pair<const char*, QSet<QString>> cases[] = {
        {"searchPages", {"search", "pages"}}, {"list-docs", {"list", "docs"}},
        {"HTTPServer", {"httpserver"}},       {"v2Search", {"v2search"}},
        {"notes__search", {"notes", "search"}}, {"", {}},
    };
    for (const auto& [name, words] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(nameWords(QString::fromUtf8(name)), words);
    }
}

// One tool at a time: whether it qualifies, with which argument and score.
TEST(SearchToolChoice, RatesOneTool) {
    struct Case {
        const char* what;
        Tool tool;
        std::optional<connectors::ToolCandidate> rated;
    };
    // This tool and the next differ from a plain "search", which qualifies, by one flag each, so a
    // refusal can only come from that flag.
    Tool writable = tool("search");
    writable.readOnly = false;
    Tool destructive = tool("search");
    destructive.destructive = true;
    Tool twoRequired = tool("search", {"query", "space"}, {"query", "space"});
    Tool nullable = tool("find_pages");
    // The type goes through schemaType instead of being written as "string", so the case also
    // covers how a list of types is reduced to one.
    nullable.parameters[QStringLiteral("query")] = MCPClient::schemaType(
        QJsonObject{{"type", QJsonArray{"null", "string"}}});
    Tool numberOnly = tool("get-item", {}, {"id"}, "Look up an item");
    numberOnly.parameters.insert(QStringLiteral("id"), QStringLiteral("integer"));
    // A candidate holds the tool's name, the argument to fill, a score where lower is better, and
    // the number of arguments. In these cases "search", "users-search" and "Search_All" score 0,
    // names with pages or issues 1, "search-users" 2 and the others 3. "query" and "q" are used
    // even when optional. Another name, such as "id" or "Query", serves only as the one required
    // text. A second required argument rules the tool out, since the search would have nothing to
    // put in it.
    const Case cases[] = {
        {"not read-only", writable, std::nullopt},
        {"destructive", destructive, std::nullopt},
        {"search-docs", tool("search-docs"), std::nullopt},
        {"get-memory", tool("get-memory"), std::nullopt},
        {"agent-search", tool("agent-search"), std::nullopt},
        {"toolSearch", tool("toolSearch"), std::nullopt},
        {"searchdocs is one word", tool("searchdocs"), connectors::ToolCandidate{"searchdocs", "query", 3, 1}},
        {"list-pages needs no search word", tool("list-pages"), connectors::ToolCandidate{"list-pages", "query", 1, 1}},
        {"fetch-page without a search word", tool("fetch-page"), std::nullopt},
        {"fetch-page that finds", tool("fetch-page", {"query"}, {}, "Find a page"),
         connectors::ToolCandidate{"fetch-page", "query", 1, 1}},
        {"get-item through its one required text",
         tool("get-item", {"id"}, {"id"}, "Look up an item"), connectors::ToolCandidate{"get-item", "id", 3, 1}},
        {"get-item whose one required is a number", numberOnly, std::nullopt},
        {"get-item without a search word", tool("get-item", {"id"}, {"id"}), std::nullopt},
        {"query plus another required", twoRequired, std::nullopt},
        {"Query is no preferred name", tool("lookup", {"Query"}, {"Query"}),
         connectors::ToolCandidate{"lookup", "Query", 3, 1}},
        {"Query not required", tool("lookup", {"Query"}), std::nullopt},
        {"null or string counts as text", nullable, connectors::ToolCandidate{"find_pages", "query", 1, 1}},
        {"preferred order", tool("search", {"text", "q"}), connectors::ToolCandidate{"search", "q", 0, 2}},
        {"search-issues", tool("search-issues"), connectors::ToolCandidate{"search-issues", "query", 1, 1}},
        {"search-users", tool("search-users"), connectors::ToolCandidate{"search-users", "query", 2, 1}},
        {"users-search", tool("users-search"), connectors::ToolCandidate{"users-search", "query", 0, 1}},
        {"search_all", tool("Search_All"), connectors::ToolCandidate{"Search_All", "query", 0, 1}},
    };
    // Whole words decide the refusals: "search-docs" is turned down for its separate word "docs",
    // while "searchdocs" is a single word and passes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rateTool(c.tool), c.rated);
    }
}

TEST(SearchToolChoice, ChoosesTheBest) {
    using Choice = std::optional<std::pair<QString, QString>>;
    struct Case {
        const char* what;
        QList<Tool> tools;
        // The tool's name and the argument that takes the search text, or nothing when no tool
        // qualifies.
        Choice chosen;
    };
    // The score is compared first, then the number of arguments, then the place in the list.
    // "search" and "notes-search" both score 0, so one argument beats three. "users-search" wins
    // with two arguments over "search-pages" with one, because its score is lower and the count
    // matters only in a tie. A list whose tools are all refused gives the same result as an empty
    // one.
    const Case cases[] = {
        {"fewer arguments win a tie of scores",
         {tool("search", {"query", "limit", "cursor"}), tool("notes-search")}, std::pair{"notes-search", "query"}},
        {"the server's order breaks a full tie", {tool("a-search"), tool("b-search")}, std::pair{"a-search", "query"}},
        {"a lower score wins", {tool("search-pages"), tool("users-search", {"q", "limit"})},
         std::pair{"users-search", "q"}},
        {"nothing qualifies", {tool("create-page"), tool("search-docs")}, std::nullopt},
        {"no tools", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(chooseSearchTool(c.tools), c.chosen);
    }
}

} // namespace brx::toolchoice_test
