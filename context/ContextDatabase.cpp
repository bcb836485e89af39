/*
 * Wraps one in-memory SQLite connection. Opening copies the image into SQLite's own memory and
 * registers brx_fold, so queries can use it from the start. Each query then takes its statement
 * from the cache, binds, steps to the end and is reset by a guard, which leaves the cached
 * statement ready for the next caller. Errors become a Failure carrying the result code and a copy
 * of the message, taken before any cleanup can change or free it.
 */
#include "context/ContextDatabase.h"

#include "foundation/Text.h"

#include <cstring>
#include <sqlite3.h>

namespace brx {

// what_ is built by description(), which reads code and message, so both must stay declared before
// it in the class.
ContextDatabase::Failure::Failure(int c, QString m)
    : code(c), message(std::move(m)), what_(description().toStdString()) {}

QString ContextDatabase::Failure::description() const {
    return QStringLiteral("SQLite %1: %2").arg(code).arg(message);
}

namespace {

// brx_fold(text): the text folded as keys are (full lower-casing), for the
// names SQLite's own case folding (ASCII only) does not match.
void foldFunction(sqlite3_context* context, int, sqlite3_value** values) {
    // The text call comes before the byte count, since it may convert the value to UTF-8 and the
    // count must be of that form. NULL gives a null pointer and stays NULL.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    if (!bytes) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray folded = keyFold(QString::fromUtf8(bytes, sqlite3_value_bytes(values[0]))).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as the array dies on return.
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

std::unique_ptr<ContextDatabase> ContextDatabase::open(QByteArrayView image) {
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (opened != SQLITE_OK || !db) {
        // A failed open can still hand back a connection, which must be closed; its message is
        // copied first because the connection owns that text.
        QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("can't open");
        if (db) sqlite3_close_v2(db);
        throw Failure(opened, opened == SQLITE_OK ? QStringLiteral("can't open") : message);
    }
    unsigned char* buffer = nullptr;
    const sqlite3_int64 size = image.size();
    if (size > 0) {
        // The buffer must come from SQLite's allocator, because the flags below let SQLite grow it
        // and free it on close.
        buffer = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(size)));
        if (!buffer) {
            sqlite3_close_v2(db);
            throw Failure(SQLITE_NOMEM, QStringLiteral("no memory for the image"));
        }
        std::memcpy(buffer, image.data(), size_t(size));
    }
    // From here the buffer is SQLite's, also when the call fails.
    const int loaded = sqlite3_deserialize(db, "main", buffer, size, size,
                                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (loaded != SQLITE_OK) {
        QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        throw Failure(loaded, message);
    }
    sqlite3_create_function_v2(db, "brx_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               foldFunction, nullptr, nullptr, nullptr);
    return std::unique_ptr<ContextDatabase>(new ContextDatabase(db));
}

ContextDatabase::~ContextDatabase() {
    // Statements go before the connection: sqlite3_close_v2 would otherwise keep it alive until
    // the last one is finalized.
    for (auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close_v2(handle_);
}

void ContextDatabase::fail(int code) const { throw Failure(code, QString::fromUtf8(sqlite3_errmsg(handle_))); }

// Callers with the same text share one statement, so a row callback must not run the SQL it is
// being called from: that would rebind and reset the statement in mid-walk.
sqlite3_stmt* ContextDatabase::prepare(const char* sql) {
    if (auto found = statements_.find(std::string_view(sql)); found != statements_.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    const int result = sqlite3_prepare_v3(handle_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    if (result != SQLITE_OK || !statement) {
        if (statement) sqlite3_finalize(statement);
        fail(result);
    }
    statements_.emplace(std::string(sql), statement);
    return statement;
}

// Parameters count from 1. The statement must be freshly reset, as SQLite refuses to bind one in
// mid-run. Text is copied, because its UTF-8 form is a temporary.
void ContextDatabase::bind(const std::vector<Value>& values, sqlite3_stmt* statement) {
    int index = 0;
    for (const Value& value : values) {
        ++index;
        int result = SQLITE_OK;
        if (const auto* i = std::get_if<qint64>(&value))
            result = sqlite3_bind_int64(statement, index, *i);
        else if (const auto* d = std::get_if<double>(&value))
            result = sqlite3_bind_double(statement, index, *d);
        else if (const auto* t = std::get_if<QString>(&value))
            result = sqlite3_bind_text(statement, index, t->toUtf8().constData(), -1, SQLITE_TRANSIENT);
        else
            result = sqlite3_bind_null(statement, index);
        if (result != SQLITE_OK) fail(result);
    }
}

// A reset alone keeps the old bindings, which a later call with fewer values would inherit.
ContextDatabase::Reset::~Reset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

int ContextDatabase::step(sqlite3_stmt* statement) { return sqlite3_step(statement); }

QString ContextDatabase::text(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column)) : QString();
}

std::optional<double> ContextDatabase::real(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_double(statement, column);
}

// NULL reads as 0 here, unlike in real().
qint64 ContextDatabase::integer(sqlite3_stmt* statement, int column) { return sqlite3_column_int64(statement, column); }

void ContextDatabase::run(const char* sql, const std::vector<Value>& values) {
    sqlite3_stmt* statement = prepare(sql);
    Reset reset{statement};
    bind(values, statement);
    // Starts as SQLITE_ROW just to enter the loop; rows are discarded, and any end but SQLITE_DONE
    // is a failure.
    int result = SQLITE_ROW;
    while (result == SQLITE_ROW)
        result = sqlite3_step(statement);
    if (result != SQLITE_DONE) fail(result);
}

std::optional<qint64> ContextDatabase::scalar(const char* sql, const std::vector<Value>& values) {
    sqlite3_stmt* statement = prepare(sql);
    Reset reset{statement};
    bind(values, statement);
    std::optional<qint64> first;
    int result = SQLITE_ROW;
    // Steps on after the value is found, so that a failure in a later row still throws. Rows with
    // NULL are passed over: NULL then 7 gives 7.
    while ((result = sqlite3_step(statement)) == SQLITE_ROW)
        if (!first && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            first = sqlite3_column_int64(statement, 0);
    if (result != SQLITE_DONE) fail(result);
    return first;
}

// Statements that ran before the failing one keep their effect unless the script opened a
// transaction. The error text is SQLite's to free, so it is copied first.
void ContextDatabase::execute(const char* script) {
    char* error = nullptr;
    const int result = sqlite3_exec(handle_, script, nullptr, nullptr, &error);
    if (result == SQLITE_OK) return;
    QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(handle_));
    sqlite3_free(error);
    throw Failure(result, message);
}

} // namespace brx
