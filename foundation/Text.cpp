#include "foundation/Text.h"

#include <cstring>
#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace brx {

bool isAscii(QStringView s) {
    const char16_t* p = s.utf16();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

bool textEqualsCanonically(QStringView a, QStringView b) {
    if (isAscii(a) && isAscii(b))
        return false;
    return a.toString().normalized(QString::NormalizationForm_C) ==
           b.toString().normalized(QString::NormalizationForm_C);
}

QString canonicalText(const QString& s) {
    if (isAscii(s))
        return s;
    return s.normalized(QString::NormalizationForm_C);
}

QStringView trimSpacesAndTabs(QStringView s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end && isSpaceOrTab(s[begin].unicode()))
        ++begin;
    while (end > begin && isSpaceOrTab(s[end - 1].unicode()))
        --end;
    return s.sliced(begin, end - begin);
}

static bool isWhite(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }

QString trimmedText(QStringView s) {
    qsizetype begin = 0, end = s.size();
    while (begin < end) {
        char32_t c = s[begin].unicode();
        qsizetype w = 1;
        if (QChar::isHighSurrogate(c) && begin + 1 < end && s[begin + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[begin], s[begin + 1]);
            w = 2;
        }
        if (!isWhite(c))
            break;
        begin += w;
    }
    while (end > begin) {
        char32_t c = s[end - 1].unicode();
        qsizetype w = 1;
        if (QChar::isLowSurrogate(c) && end - 2 >= begin && s[end - 2].isHighSurrogate()) {
            c = QChar::surrogateToUcs4(s[end - 2], s[end - 1]);
            w = 2;
        }
        if (!isWhite(c))
            break;
        end -= w;
    }
    return s.mid(begin, end - begin).toString();
}

QString lowercased(QStringView s) {
    if (isAscii(s))
        return s.toString().toLower();
    icu::UnicodeString u(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
    u.toLower(icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(u.getBuffer()), u.length());
}

} // namespace brx
