#pragma once

// The built-in to-do connectors as plain data: which MCP server to sign in
// to, which tool lists what is due and where its items sit in the answer,
// how to check an item off and put it back, where an item lives on the
// service's web site, and how to search the service by text. The code that
// connects, reads and writes a connector takes everything service-specific
// from its recipe. Everything here is pure and may run on any thread.

#include "foundation/Timestamp.h"
#include "foundation/Url.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace brx::connectors {

// One to-do a connector lists: the service's own id (as text), the title
// (trimmed, never empty) and when it is due.
struct ConnectorItem {
    QString id;
    QString title;
    std::optional<Timestamp> due;
    friend bool operator==(const ConnectorItem&, const ConnectorItem&) = default;
};

struct ConnectorRecipe {
    // One MCP tool call: the tool's name and the arguments sent as they stand.
    struct ToolCall {
        QString name;
        QJsonObject arguments;
    };
    // The members of one item that carry its id, title and due date, and the
    // members that leave it out when they hold the boolean true.
    struct Fields {
        QString id;
        QString title;
        std::optional<QString> due;
        QStringList skipIfTrue;
    };

    QString id;
    QString name;
    QString symbol;
    QString summary;
    QString server;
    ToolCall due;
    QString itemsKey;
    Fields fields;
    std::optional<QString> urlTemplate;
    std::optional<QString> complete;
    std::optional<QString> reopen;
    QString idsKey;
    std::optional<ToolCall> search;
    std::optional<QString> searchKey;

    // The built-in recipes in their order, built once.
    static const std::vector<ConnectorRecipe>& all();
    // The recipe with this id, or none.
    static const ConnectorRecipe* withId(const QString& id);

    // The items of a tool answer's structured part; none when it holds no
    // items array (a failed read), an empty list when the array is empty.
    std::optional<std::vector<ConnectorItem>> items(const std::optional<QJsonValue>& structured) const;
    // One element of the items array, or none when it is left out: not an
    // object, no usable id (a string as it stands, a number cut toward zero
    // and kept only inside the 64-bit range), no title, or a skip flag true.
    std::optional<ConnectorItem> item(const QJsonValue& element) const;
    // A due text: exactly 10 characters are a calendar date (the local start
    // of that day), else an ISO 8601 time, else "yyyy-MM-ddTHH:mm:ss" local.
    static std::optional<Timestamp> dueDate(QStringView text);
    // The web address of the item with this id; none without a template, for
    // an empty id, an id with a "." or ".." segment, or text that does not
    // form an address. The id is always percent-encoded ("/" kept).
    std::optional<Url> itemURL(const QString& id) const;
    // The arguments of a check-off or a put-back of the item `id`.
    QJsonObject writeArguments(const QString& id) const;
};

} // namespace brx::connectors
