#pragma once

#include <QString>
#include <cstring>

namespace brx {

// True when every UTF-16 unit is below 0x80.
bool isAscii(QStringView s);

bool textEqualsCanonically(QStringView a, QStringView b);

// Text equality by Unicode canonical equivalence: equal raw text is equal; two
// texts that are not both ASCII are compared again in NFC.
inline bool textEquals(QStringView a, QStringView b) {
    if (a.size() == b.size() &&
        (a.utf16() == b.utf16() || std::memcmp(a.utf16(), b.utf16(), size_t(a.size()) * 2) == 0))
        return true;
    return textEqualsCanonically(a, b);
}

// The NFC form used for hashing; ASCII text comes back unchanged.
QString canonicalText(const QString& s);

// A space separator (Unicode category Zs) or a tab; not a line break.
inline bool isSpaceOrTab(char16_t c) {
    return c == u'\t' || c == u' ' || (c >= 0x80 && QChar::category(c) == QChar::Separator_Space);
}

// Spaces and tabs (isSpaceOrTab) removed from both ends; line breaks stay.
QStringView trimSpacesAndTabs(QStringView s);

// White space and line breaks trimmed from both ends (Unicode White_Space).
QString trimmedText(QStringView s);

// The value of a hexadecimal digit (either case), or -1.
constexpr int hexDigitValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// Full Unicode lowercase mapping.
QString lowercased(QStringView s);

} // namespace brx
