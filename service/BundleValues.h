#pragma once

// Values of the program's build information (its base address of the
// service, its version, ...), a URL query made from named values, and one URL
// path segment: the pieces the service client builds its addresses from.

#include <QString>
#include <QVariant>
#include <map>
#include <optional>

namespace brx {

// The build's information value under `key` ("BrenvixServer",
// "CFBundleShortVersionString", ...), trimmed; none when the build sets no
// text there or only blanks. Read each time; nothing is cached.
std::optional<QString> infoString(const QString& key);

// The same rule over a given table of information values: none when the key
// is missing or holds no text (a number, a flag), or only blanks.
std::optional<QString> infoString(const std::map<QString, QVariant>& info, const QString& key);

// The query text (without "?") of these values, pairs sorted by name, names
// and values percent-encoded ("+", "&" and "=" inside a value stay inside
// it); empty for no values.
QString queryString(const std::map<QString, QString>& values);

// `text` made safe to stand between two slashes of a URL path: letters, marks
// and digits of every script and "-", "_", ".", "~", ":" stay as they are;
// every other character becomes its UTF-8 bytes as %XX (upper-case hex).
QString pathSegment(const QString& text);

} // namespace brx
