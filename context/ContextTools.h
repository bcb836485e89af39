#pragma once

// The three read-only tools that let an agent reach the user's context:
// search_context, get_context and read_item. Here are what an agent sees of
// them (their catalogue entries) and how the arguments of a call are checked,
// defaulted and turned into what their handlers take.

#include "agents/ToolServer.h"
#include "context/ContextEntities.h"
#include "context/ContextRecords.h"
#include "context/ContextSearching.h"
#include "foundation/Timestamp.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <set>
#include <utility>
#include <vector>

namespace brx::context {

// What search_context asks for (empty sources: every source): the context
// search's own request.
using brx::ContextSearchRequest;

// Whom or what get_context is about.
struct ContextSubject {
    QString name;
    ContextEntity::Kind kind = ContextEntity::Kind::person;
    friend bool operator==(const ContextSubject&, const ContextSubject&) = default;
};

// What read_item reads: the id as sent and the character to start at.
struct ItemRead {
    QString id;
    std::int64_t offset = 0;
    friend bool operator==(const ItemRead&, const ItemRead&) = default;
};

// The names an agent may put in search_context's "sources", in their order,
// each with the sources it stands for.
const std::vector<std::pair<QString, std::vector<ContextItem::Source>>>& contextSourceNames();

// The entries of search_context, get_context and read_item, in that order,
// each only when its flag is set.
std::vector<QJsonObject> contextToolEntries(bool search, bool context, bool read);

// The member `key` when `arguments` is an object holding a string there
// whose text, trimmed, is not empty: that trimmed text.
std::optional<QString> toolText(const QJsonValue& arguments, const char* key);

// A date an agent sent: a full ISO 8601 timestamp as it stands, or a day
// "2026-11-01" as its local midnight, or with `endOfDay` the next day's.
std::optional<Timestamp> toolDate(QStringView text, bool endOfDay);

// search_context's arguments as a request, or the sentence that tells the
// agent what to send instead.
std::expected<ContextSearchRequest, QString> searchRequest(const QJsonValue& arguments);

// get_context's subject: the person, else the company, else the deal.
std::optional<ContextSubject> contextSubject(const QJsonValue& arguments);

// read_item's arguments, or the sentence asking for a usable id. An offset
// that is not a number reads as 0; one that is not finite, or lies outside
// what a 64-bit count holds, is refused like a missing id.
std::expected<ItemRead, QString> itemRead(const QJsonValue& arguments);

// The three handlers behind the tools; each answers text and never fails.
struct ContextToolHandlers {
    std::function<QCoro::Task<QString>(ContextSearchRequest)> search;
    std::function<QCoro::Task<QString>(ContextSubject)> context;
    std::function<QCoro::Task<QString>(ItemRead)> read;
};

// The handlers as the tool server offers them: each tool's call, which reads
// the arguments and answers a refusal as an error, and the tools' entries.
void offerContextTools(MCPToolHandlers& offered, ContextToolHandlers handlers);

} // namespace brx::context
