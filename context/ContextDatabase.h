#pragma once

// The one SQLite connection of the context index: an in-memory database
// filled from a saved image, its prepared statements kept for reuse, typed
// values bound to them, and every SQLite error turned into one failure value.
// It knows nothing of the schema. The context store owns it and alone uses
// it, on its own worker, so it does no locking of its own.

#include <QByteArrayView>
#include <QString>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace brx {

class ContextDatabase {
  public:
    // A value bound to one statement parameter.
    using Value = std::variant<qint64, double, QString, std::monostate>;

    // The wrapper's one error: SQLite's result code (extended codes kept) and
    // its message, or one of the wrapper's own ("can't open", "no memory for
    // the image").
    class Failure : public std::exception {
      public:
        Failure(int code, QString message);
        int code;
        QString message;
        // "SQLite <code>: <message>".
        QString description() const;
        const char* what() const noexcept override { return what_.c_str(); }

      private:
        std::string what_;
    };

    // Opens ":memory:" and loads "main" from `image` (copied into memory
    // that SQLite owns, frees on close and grows); no bytes give an empty
    // database. Throws Failure; no connection is left open then.
    static std::unique_ptr<ContextDatabase> open(QByteArrayView image = {});
    ~ContextDatabase();
    ContextDatabase(const ContextDatabase&) = delete;
    ContextDatabase& operator=(const ContextDatabase&) = delete;

    // The statement for `sql`, compiled once (persistent) and then kept,
    // keyed by the exact text. Throws Failure.
    sqlite3_stmt* prepare(const char* sql);
    // Binds `values` to ?1, ?2, … in order; text as UTF-8 up to its first
    // NUL. Throws Failure at the first that fails.
    void bind(const std::vector<Value>& values, sqlite3_stmt* statement);
    // Runs one statement for its effect; the statement is reset and its
    // bindings cleared afterwards, also when it failed. Throws Failure.
    void run(const char* sql, const std::vector<Value>& values = {});
    // As run, giving column 0 of the first row where it is not NULL.
    std::optional<qint64> scalar(const char* sql, const std::vector<Value>& values = {});
    // Runs one statement and hands each row to `row` (the statement stands
    // on it); reset and cleared afterwards as run does. Throws Failure.
    template <class F> void rows(const char* sql, const std::vector<Value>& values, F&& row) {
        sqlite3_stmt* statement = prepare(sql);
        Reset reset{statement};
        bind(values, statement);
        int result = 0;
        while ((result = step(statement)) == kRow)
            row(statement);
        if (result != kDone) fail(result);
    }
    // Column `column` of the row as text; NULL reads as empty.
    static QString text(sqlite3_stmt* statement, int column);
    // Column `column` of the row as a number; none for NULL.
    static std::optional<double> real(sqlite3_stmt* statement, int column);
    static qint64 integer(sqlite3_stmt* statement, int column);
    // Runs a script of one or more statements (not cached). Throws Failure.
    void execute(const char* script);

    // The connection, for the calls the wrapper does not wrap (the change
    // count, the last row id, serialising).
    sqlite3* handle() const { return handle_; }
    // Throws the connection's last error with `code`.
    [[noreturn]] void fail(int code) const;

    // Resets a statement and clears its bindings when it goes.
    struct Reset {
        sqlite3_stmt* statement;
        ~Reset();
    };

  private:
    static constexpr int kRow = 100;  // SQLITE_ROW
    static constexpr int kDone = 101; // SQLITE_DONE
    static int step(sqlite3_stmt* statement);
    explicit ContextDatabase(sqlite3* handle) : handle_(handle) {}
    sqlite3* handle_;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

} // namespace brx
