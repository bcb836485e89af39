// Reading a to-do service's answer through the built-in recipe: which
// elements become items, their ids, titles and due dates (local days across
// the clock changes), and the items' web addresses.

#include "connectors/Recipe.h"
#include "foundation/Iso8601.h"
#include "model/records/UsageEvent.h"

#include "tests/support/ScopedTimeZone.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <gtest/gtest.h>

namespace brx::recipe_test {

using connectors::ConnectorItem;
using connectors::ConnectorRecipe;

namespace {

const ConnectorRecipe& todoist() { return *ConnectorRecipe::withId(QStringLiteral("todoist")); }

// The text is wrapped in an array so that a bare value such as "task" can be parsed too, since a
// JSON document here starts from an object or an array. Text that does not parse yields an
// undefined value, not an error, so a typo in a case shows up as an element left out.
QJsonValue json(const char* text) {
    const QByteArray wrapped = QByteArray("[") + text + "]";
    return QJsonDocument::fromJson(wrapped).array().at(0);
}

std::optional<Timestamp> utc(const char* text) { return parseISO8601Date(QString::fromLatin1(text)); }

} // namespace

TEST(Recipe, ElementsBecomeItemsOrAreLeftOut) {
    struct Case {
        const char* element;
        // The id is compared exactly, surrounding spaces included: " a " stays " a ". The title,
        // in contrast, is expected trimmed, and one that is blank after trimming drops the
        // element.
        std::optional<const char*> id; // none: left out
        const char* title = "Buy milk";
    };
    // Number ids are cut toward zero, so -7.5 gives "-7" and not "-8". 9007199254740993 is 2^53 +
    // 1, which a double would round to ...992, so whole numbers must be read as 64-bit integers.
    // The lowest 64-bit value still passes, while 1e19 and -9.3e18 lie outside the range and drop
    // the element. The flags count only as a real boolean true: the string "true" in isDeleted
    // leaves the item in.
    const Case cases[] = {
        {R"({"id":"abc","content":"Buy milk"})", "abc"},
        {R"({"id":" a ","content":"Buy milk"})", " a "},
        {R"({"id":123,"content":"Buy milk"})", "123"},
        {R"({"id":12.9,"content":"Buy milk"})", "12"},
        {R"({"id":-7.5,"content":"Buy milk"})", "-7"},
        {R"({"id":9007199254740993,"content":"Buy milk"})", "9007199254740993"},
        {R"({"id":-9223372036854775808,"content":"Buy milk"})", "-9223372036854775808"},
        {R"({"id":1e19,"content":"Buy milk"})", std::nullopt},
        {R"({"id":-9.3e18,"content":"Buy milk"})", std::nullopt},
        {R"({"id":true,"content":"Buy milk"})", std::nullopt},
        {R"({"content":"Buy milk"})", std::nullopt},
        {R"({"id":"1","content":"  Buy milk \n"})", "1"},
        {R"({"id":"1","content":"   "})", std::nullopt},
        {R"({"id":"1","content":5})", std::nullopt},
        {R"({"id":"1","content":"Buy milk","checked":true})", std::nullopt},
        {R"({"id":"1","content":"Buy milk","checked":false})", "1"},
        {R"({"id":"1","content":"Buy milk","isUncompletable":true})", std::nullopt},
        {R"({"id":"1","content":"Buy milk","isDeleted":"true"})", "1"},
        {R"({})", std::nullopt},
        {R"("task")", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ConnectorItem> item = todoist().item(json(c.element));
        // Stops the test on a mismatch, because the checks below read both optionals once the item
        // is known to exist.
        ASSERT_EQ(item.has_value(), c.id.has_value()) << c.element;
        if (!item)
            continue;
        EXPECT_EQ(item->id, QString::fromLatin1(*c.id)) << c.element;
        EXPECT_EQ(item->title, QString::fromLatin1(c.title)) << c.element;
    }
}

TEST(Recipe, AnItemsListOrNone) {
    struct Case {
        std::optional<const char*> structured;
        std::optional<std::size_t> items;
    };
    // An empty list and no list are different answers: an empty "tasks" array gives zero items,
    // while a missing "tasks", one that is not an array, or a bare array at the top gives none.
    // One bad element does not spoil the rest: of the three in the second case, the one with id
    // true is dropped and two remain.
    const Case cases[] = {
        {R"({"tasks":[]})", 0},
        {R"({"tasks":[{"id":"1","content":"A"},{"id":true,"content":"B"},{"id":"3","content":"C"}]})", 2},
        {R"({"tasks":{}})", std::nullopt},
        {R"({"tasks":"none"})", std::nullopt},
        {R"({"hasMore":false})", std::nullopt},
        {R"([{"id":"1","content":"A"}])", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto found =
            todoist().items(c.structured ? std::optional<QJsonValue>(json(*c.structured)) : std::nullopt);
        ASSERT_EQ(found.has_value(), c.items.has_value()) << c.structured.value_or("(none)");
        if (found) {
            EXPECT_EQ(found->size(), *c.items) << *c.structured;
        }
    }
    // Items keep the order of the answer. Id "3" comes before "1" here, so sorting by id would
    // fail.
    const auto kept = todoist().items(json(R"({"tasks":[{"id":"3","content":"C"},{"id":"1","content":"A"}]})"));
    ASSERT_TRUE(kept);
    EXPECT_EQ((*kept)[0].id, QStringLiteral("3"));
    EXPECT_EQ((*kept)[1].id, QStringLiteral("1"));
}

TEST(Recipe, DueTextsAcrossTheClockChanges) {
    struct Case {
        const char* zone;
        const char* text;
        std::optional<const char*> at; // UTC
    };
    // A bare day means its local midnight: in Berlin, one hour ahead of UTC in winter, 7 March
    // starts at 23:00Z on 6 March. A text with Z is the same instant in any zone, and one without
    // it is local time. On 30 March the clocks jump from 02:00 to 03:00 at 01:00Z, so 02:30
    // becomes 01:00Z, not 01:30Z. On 26 October 02:30 occurs at 00:30Z and again at 01:30Z, and
    // the first is taken. 30 February is refused, not rolled over into March.
    const Case cases[] = {
        {"Europe/Berlin", "2025-03-07", "2025-03-06T23:00:00Z"},
        // The days the clocks change: midnight is on the old offset.
        {"Europe/Berlin", "2025-03-30", "2025-03-29T23:00:00Z"},
        {"Europe/Berlin", "2025-10-26", "2025-10-25T22:00:00Z"},
        // Where the change skips midnight, the day starts at the next
        // existing time (01:00 there).
        {"America/Santiago", "2025-09-07", "2025-09-07T04:00:00Z"},
        {"Europe/Berlin", "2025-3-7", std::nullopt},
        {"Europe/Berlin", "2025-03-xx", std::nullopt},
        {"Europe/Berlin", "2025-02-30", std::nullopt},
        {"Europe/Berlin", "2025-03-07T09:30:00Z", "2025-03-07T09:30:00Z"},
        {"Europe/Berlin", "2025-03-07T09:30:00.250Z", "2025-03-07T09:30:00.250Z"},
        {"Europe/Berlin", "2025-03-07T09:30:00", "2025-03-07T08:30:00Z"},
        // A local time the change skips is taken at the next existing time; one
        // that happens twice at its first occurrence.
        {"Europe/Berlin", "2025-03-30T02:30:00", "2025-03-30T01:00:00Z"},
        {"Europe/Berlin", "2025-10-26T02:30:00", "2025-10-26T00:30:00Z"},
        {"Europe/Berlin", "tomorrow", std::nullopt},
    };
    for (const Case& c : cases) {
        // dueDate is given only the text and takes the zone from the process, so the zone has to
        // be set before the call and stay set until it returns.
        test::ScopedTimeZone zone(c.zone);
        const std::optional<Timestamp> due = ConnectorRecipe::dueDate(QString::fromLatin1(c.text));
        EXPECT_EQ(due, c.at ? utc(*c.at) : std::nullopt) << c.zone << " " << c.text;
    }
}

TEST(Recipe, ItemAddressesNeverUseTheRawId) {
    struct Case {
        const char* id;
        std::optional<const char*> url;
    };
    // Characters that would end the path are escaped, so "?" and "#" in an id cannot start a query
    // or a fragment. A slash is kept, so an id may span several path segments. For that reason
    // each segment matters: a "." or ".." would be resolved away and lead to a different page, and
    // "x/../y" is refused just like ".." alone.
    const Case cases[] = {
        {"123", "https://app.todoist.com/app/task/123"},
        {"a b", "https://app.todoist.com/app/task/a%20b"},
        {"x/y", "https://app.todoist.com/app/task/x/y"},
        {"a?b#c", "https://app.todoist.com/app/task/a%3Fb%23c"},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"x/../y", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Url> url = todoist().itemURL(QString::fromLatin1(c.id));
        ASSERT_EQ(url.has_value(), c.url.has_value()) << c.id;
        if (url) {
            EXPECT_EQ(url->text, QString::fromLatin1(*c.url)) << c.id;
        }
    }
}

TEST(Recipe, TheBuiltInTodoService) {
    const ConnectorRecipe& r = todoist();
    // Adding a built-in recipe means changing this count, and its id must also be in the "app"
    // vocabulary checked in the next test.
    EXPECT_EQ(ConnectorRecipe::all().size(), 1u);
    EXPECT_TRUE(r.server.startsWith(u"https://") && r.server.endsWith(u"/mcp"));
    // QJsonObject keeps its keys sorted, so the compact text is stable and can be compared whole.
    EXPECT_EQ(QJsonDocument(r.due.arguments).toJson(QJsonDocument::Compact),
              QByteArray(R"({"limit":50,"startDate":"today"})"));
    // The id is sent as a string inside a list, even when it looks like a number.
    EXPECT_EQ(QJsonDocument(r.writeArguments(QStringLiteral("42"))).toJson(QJsonDocument::Compact),
              QByteArray(R"({"ids":["42"]})"));
    ASSERT_TRUE(r.search);
    // This tool name and the argument key below are the ones the fake server answers to and
    // RecipeSearchTest expects in the request, so they have to change together.
    EXPECT_EQ(r.search->name, QStringLiteral("find-tasks"));
    EXPECT_EQ(r.searchKey, QStringLiteral("searchText"));
}

// A connection event names a built-in connector by its id: each one is a
// fixed text the usage events let through.
TEST(Recipe, EveryBuiltInIdIsAFixedUsageText) {
    const std::vector<QString>& apps = UsageEvent::vocabularyOf(QStringLiteral("app"));
    for (const ConnectorRecipe& r : ConnectorRecipe::all())
        EXPECT_NE(std::find(apps.begin(), apps.end(), r.id), apps.end()) << r.id.toStdString();
}

} // namespace brx::recipe_test
