#pragma once

// Bytes written in a named character set (as mail declares it) read as text.

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace brx {

// `bytes` in the character set `charset` (a MIME or IANA name, any case):
// UTF-8, US-ASCII, an empty name and any name no converter knows are read as
// UTF-8 with each invalid sequence replaced by U+FFFD; ISO-8859-1 is read as
// Windows-1252 (its superset, which is what such mail means), GB2312 and GBK
// as GB18030; every other name goes through ICU's converter of that name,
// bytes that do not convert becoming U+FFFD. Never fails.
QString decodeCharset(QByteArrayView bytes, QStringView charset);

} // namespace brx
