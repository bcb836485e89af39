/*
 * Turns what a service lists into ConnectorItem values, and turns an item's id back into a web
 * address or tool arguments. A tool answer enters through items(), which passes each array element
 * to item(); that checks the id, title and skip flags and hands the due text to dueDate(), where
 * the format picks one of three parsers. Member and tool names come from the recipe, so the
 * parsing code holds nothing specific to one service. The recipes are built on first use and don't
 * change afterwards.
 */
#include "connectors/Recipe.h"

#include "foundation/Iso8601.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "model/records/LocalTime.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QTimeZone>
#include <QUrl>
#include <cmath>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcRecipes, "brenvix.connectors")

// Todoist's MCP endpoint and its web app's task page.
const QString kTodoistServer = QStringLiteral("https://ai.todoist.net/mcp");
const QString kTodoistTask = QStringLiteral("https://app.todoist.com/app/task/{id}");

std::vector<connectors::ConnectorRecipe> builtIn() {
    connectors::ConnectorRecipe todoist;
    todoist.id = QStringLiteral("todoist");
    todoist.name = QStringLiteral("Todoist");
    todoist.symbol = QStringLiteral("checkmark.circle");
    todoist.summary = QStringLiteral("What's due or overdue joins your list; Done checks it off");
    todoist.server = kTodoistServer;
    todoist.due = {QStringLiteral("find-tasks-by-date"),
                   QJsonObject{{QStringLiteral("startDate"), QStringLiteral("today")}, {QStringLiteral("limit"), 50}}};
    todoist.itemsKey = QStringLiteral("tasks");
    // Filled by position: id, title, due, then the skip flags, so the order here has to match the
    // struct Fields.
    todoist.fields = {QStringLiteral("id"), QStringLiteral("content"), QStringLiteral("dueDate"),
                      {QStringLiteral("checked"), QStringLiteral("isUncompletable"), QStringLiteral("isDeleted")}};
    todoist.urlTemplate = kTodoistTask;
    todoist.complete = QStringLiteral("complete-tasks");
    todoist.reopen = QStringLiteral("uncomplete-tasks");
    todoist.idsKey = QStringLiteral("ids");
    todoist.search =
        connectors::ConnectorRecipe::ToolCall{QStringLiteral("find-tasks"), QJsonObject{{QStringLiteral("limit"), 5}}};
    todoist.searchKey = QStringLiteral("searchText");
    return {std::move(todoist)};
}

// A JSON number as a whole number cut toward zero; none outside the range
// of a signed 64-bit number (or not finite).
std::optional<qint64> wholeNumber(const QJsonValue& value) {
    // Integers the parser kept exactly are taken as they are.
    const qint64 exact = value.toInteger(0);
    // The two calls differ in their fallback alone, so equal results mean the value really was an
    // integer. For 3.7 they give 0 and 1, and the code goes on to the double, which is cut to 3.
    if (exact == value.toInteger(1))
        return exact;
    const double d = std::trunc(value.toDouble());
    // -2^63 is representable; 2^63 is the first value past the range.
    if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(d);
}

// A run of decimal digits as a number; none for anything else.
std::optional<int> decimal(QStringView part) {
    // Nine digits at most keep the sum within an int: 999999999 fits, while some ten-digit numbers
    // do not.
    if (part.isEmpty() || part.size() > 9)
        return std::nullopt;
    int n = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Splits at the dashes and lets QDate judge the three numbers: "2025-02-30" splits well but is no
// valid day, so the result is none. In "2025-ab-01" the middle part is dropped and the count of
// three fails.
std::optional<Timestamp> calendarDay(QStringView text) {
    std::vector<int> numbers;
    for (const QStringView part : text.split(u'-', Qt::SkipEmptyParts))
        if (const std::optional<int> n = decimal(part))
            numbers.push_back(*n);
    if (numbers.size() != 3)
        return std::nullopt;
    const QDate day(numbers[0], numbers[1], numbers[2]);
    if (!day.isValid())
        return std::nullopt;
    return localMoment(day, QTime(0, 0), QTimeZone::systemTimeZone());
}

// "yyyy-MM-ddTHH:mm:ss" in the local zone, by the rule for the days when
// the clocks change.
std::optional<Timestamp> localDateTime(QStringView text) {
    // Ten characters of date, the T and eight of time make 19; the check also guards the fixed
    // positions read below.
    if (text.size() != 19 || text[10] != u'T')
        return std::nullopt;
    const QDate day = QDate::fromString(text.first(10).toString(), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(text.sliced(11).toString(), QStringLiteral("HH:mm:ss"));
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    return localMoment(day, time, QTimeZone::systemTimeZone());
}

// Compares whole segments, so "a..b" passes and "a/../b" does not. The encoding in itemURL()
// leaves dots and slashes as they are, so such an id could otherwise lead to another path than the
// template's.
bool hasDotSegment(const QString& id) {
    for (const QStringView segment : QStringView(id).split(u'/'))
        if (segment == u"." || segment == u"..")
            return true;
    return false;
}

} // namespace

const std::vector<connectors::ConnectorRecipe>& connectors::ConnectorRecipe::all() {
    // Built once and kept until the program ends, so the pointers withId() hands out stay valid
    // across a coroutine's waits.
    static const std::vector<ConnectorRecipe> recipes = builtIn();
    return recipes;
}

const connectors::ConnectorRecipe* connectors::ConnectorRecipe::withId(const QString& id) {
    for (const ConnectorRecipe& recipe : all())
        if (recipe.id == id)
            return &recipe;
    return nullptr;
}

std::optional<std::vector<connectors::ConnectorItem>>
connectors::ConnectorRecipe::items(const std::optional<QJsonValue>& structured) const {
    // The two kinds of nothing matter to readConnector(): none becomes a recorded problem, while
    // an empty list is applied and may close cards.
    if (!structured || !structured->isObject())
        return std::nullopt;
    const QJsonValue array = structured->toObject().value(itemsKey);
    if (!array.isArray())
        return std::nullopt;
    std::vector<ConnectorItem> found;
    for (const QJsonValue& element : array.toArray())
        if (std::optional<ConnectorItem> one = item(element))
            found.push_back(std::move(*one));
    return found;
}

std::optional<connectors::ConnectorItem> connectors::ConnectorRecipe::item(const QJsonValue& element) const {
    const QJsonObject o = element.toObject();
    if (!element.isObject() || o.isEmpty())
        return std::nullopt;
    ConnectorItem found;
    const QJsonValue id = o.value(fields.id);
    if (id.isString()) {
        found.id = id.toString();
    } else if (id.isDouble()) {
        const std::optional<qint64> n = wholeNumber(id);
        if (!n) {
            qCDebug(lcRecipes) << "Brenvix: left out an item of" << name << "whose id is out of range";
            return std::nullopt;
        }
        found.id = QString::number(*n);
    } else {
        return std::nullopt;
    }
    const QJsonValue title = o.value(fields.title);
    if (!title.isString())
        return std::nullopt;
    found.title = trimmedText(title.toString());
    if (found.title.isEmpty())
        return std::nullopt;
    // Just the boolean true leaves an item out; a missing flag, a false or the text "true" does
    // not match.
    for (const QString& flag : fields.skipIfTrue)
        if (o.value(flag) == QJsonValue(true))
            return std::nullopt;
    // A due text that can't be read leaves the item listed without a due time.
    if (fields.due)
        if (const QJsonValue due = o.value(*fields.due); due.isString())
            found.due = dueDate(due.toString());
    return found;
}

std::optional<Timestamp> connectors::ConnectorRecipe::dueDate(QStringView text) {
    // Length alone picks this branch, so a ten-character text that is no date gives none and is
    // not tried as a time.
    if (characterCount(text) == 10)
        return calendarDay(text);
    if (std::optional<Timestamp> at = parseISO8601Date(text))
        return at;
    return localDateTime(text);
}

std::optional<Url> connectors::ConnectorRecipe::itemURL(const QString& id) const {
    if (!urlTemplate || id.isEmpty() || hasDotSegment(id))
        return std::nullopt;
    // "?" and "#" are not among the kept characters, so an id can't begin a query or a fragment:
    // "a b?c" becomes "a%20b%3Fc".
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(id, "/!$&'()*+,;=:@"));
    QString text = *urlTemplate;
    text.replace(QStringLiteral("{id}"), encoded);
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return std::nullopt;
    return Url(text);
}

QJsonObject connectors::ConnectorRecipe::writeArguments(const QString& id) const {
    return QJsonObject{{idsKey, QJsonArray{id}}};
}

} // namespace brx
