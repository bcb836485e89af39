#pragma once

#include <QString>

namespace brx {

// True when every UTF-16 unit is below 0x80.
bool isAscii(QStringView s);

// Text equality by Unicode canonical equivalence: equal raw text is equal; two
// texts that are not both ASCII are compared again in NFC.
bool textEquals(QStringView a, QStringView b);

// The NFC form used for hashing; ASCII text comes back unchanged.
QString canonicalText(const QString& s);

// White space and line breaks trimmed from both ends (Unicode White_Space).
QString trimmedText(QStringView s);

// Full Unicode lowercase mapping.
QString lowercased(QStringView s);

} // namespace brx
