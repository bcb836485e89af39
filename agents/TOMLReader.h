#pragma once

// A small reader of TOML text, for looking up a few settings in another
// program's configuration file. It checks the syntax of the whole text and
// keeps every value under its full key path; only strings and Booleans keep
// their content, any other value (numbers, dates, arrays) is only present.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <expected>
#include <map>
#include <variant>

namespace brx::agents::TOMLReader {

// A value that is neither a string nor a Boolean.
struct Other {
    friend bool operator==(const Other&, const Other&) = default;
};
using Value = std::variant<QString, bool, Other>;

// Where reading stopped: an index in Unicode scalars from the start of the
// text.
struct ParseError {
    qint64 offset = 0;
    friend bool operator==(const ParseError&, const ParseError&) = default;
};

// Key path (table names and key, quotes removed, escapes applied) to value.
// Array-of-tables elements are the parts "[0]", "[1]", …
using Document = std::map<QStringList, Value>;

std::expected<Document, ParseError> parse(const QString& text);

} // namespace brx::agents::TOMLReader
