#include "foundation/Url.h"

#include <QUrl>

namespace brx {

namespace {

bool isLowerLetterOrDigit(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'); }
bool isUnreserved(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
           c == u'_' || c == u'~';
}

// An address in the plainest form, which needs no parser to be sure of:
// http or https, a host of lower-case letter-digit-hyphen labels (no two
// hyphens together, the last one starting with a letter), then a path,
// a query and a fragment of unreserved characters and "/" (and "=" and "&" in
// the query). Anything else goes to the full parser.
bool isPlainWebAddress(QStringView text) {
    const char16_t* p = text.utf16();
    const char16_t* end = p + text.size();
    if (text.startsWith(u"https://"))
        p += 8;
    else if (text.startsWith(u"http://"))
        p += 7;
    else
        return false;
    const char16_t* host = p;
    const char16_t* label = p;
    while (true) {
        label = p;
        while (p < end && (isLowerLetterOrDigit(*p) || *p == u'-'))
            ++p;
        if (p == label || p - label > 63 || *label == u'-' || p[-1] == u'-')
            return false;
        // Two hyphens mark an encoded international label ("xn--"), which
        // the parser checks further.
        if (QStringView(label, p - label).contains(u"--"))
            return false;
        if (p < end && *p == u'.') {
            ++p;
            continue;
        }
        break;
    }
    // A last label that starts with a letter: never read as an IPv4 number.
    if (p - host > 253 || !(*label >= u'a' && *label <= u'z'))
        return false;
    auto run = [&](bool query) {
        while (p < end && (isUnreserved(*p) || *p == u'/' || (query && (*p == u'=' || *p == u'&'))))
            ++p;
    };
    if (p < end && *p == u'/')
        run(false);
    if (p < end && *p == u'?') {
        ++p;
        run(true);
    }
    if (p < end && *p == u'#') {
        ++p;
        run(false);
    }
    return p == end;
}

} // namespace

bool Url::isValidText(const QString& text) {
    if (text.isEmpty())
        return false;
    if (isPlainWebAddress(text))
        return true;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid();
}

} // namespace brx
