#include "context/ContextKeys.h"

#include "foundation/Text.h"

#include <unicode/uchar.h>

namespace brx::context {

namespace {

bool isWhiteSpace(char32_t c) { return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE); }

bool holdsWhiteSpace(QStringView s) {
    for (const char32_t c : s.toUcs4())
        if (isWhiteSpace(c))
            return true;
    return false;
}

// The text without any of the characters `strip` takes at both ends.
template <class Pred> QStringView trimmedBy(QStringView s, Pred strip) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e) {
        const qsizetype n = s[b].isHighSurrogate() && b + 1 < e ? 2 : 1;
        if (!strip(QStringView(s).mid(b, n).toUcs4().value(0)))
            break;
        b += n;
    }
    while (e > b) {
        const qsizetype n = s[e - 1].isLowSurrogate() && e - 2 >= b ? 2 : 1;
        if (!strip(QStringView(s).mid(e - n, n).toUcs4().value(0)))
            break;
        e -= n;
    }
    return s.mid(b, e - b);
}

} // namespace

std::optional<QString> normalizedEmail(QStringView raw) {
    QString text = keyFold(trimmedText(raw));
    QStringView s(text);
    if (s.startsWith(u"mailto:"))
        s = s.mid(7);
    if (s.size() >= 2 && s.startsWith(u'<') && s.endsWith(u'>'))
        s = s.mid(1, s.size() - 2);
    const QList<QStringView> parts = s.split(u'@');
    if (parts.size() != 2 || parts[0].isEmpty())
        return std::nullopt;
    const QStringView domain = parts[1];
    if (!domain.contains(u'.') || domain.startsWith(u'.') || domain.endsWith(u'.'))
        return std::nullopt;
    if (holdsWhiteSpace(s))
        return std::nullopt;
    return s.toString();
}

QString canonicalGmailAddress(QStringView address) {
    const qsizetype at = address.lastIndexOf(u'@');
    if (at < 0)
        return address.toString();
    const QStringView domain = address.mid(at + 1);
    if (domain != kPrimaryConsumerMailDomain && domain != kOtherConsumerMailDomain)
        return address.toString();
    QStringView local = address.first(at);
    if (const qsizetype plus = local.indexOf(u'+'); plus >= 0)
        local = local.first(plus);
    QString canonical = local.toString();
    canonical.remove(u'.');
    return canonical + u'@' + kPrimaryConsumerMailDomain.toString();
}

std::vector<QString> emailIdentityKeys(QStringView raw) {
    const std::optional<QString> address = normalizedEmail(raw);
    if (!address)
        return {};
    const QString canonical = canonicalGmailAddress(*address);
    if (canonical == *address)
        return {QStringLiteral("email:") + *address};
    return {QStringLiteral("email:") + canonical, QStringLiteral("email:") + *address};
}

QString domainIdentityKey(QStringView raw) {
    const QString folded = keyFold(trimmedText(raw));
    return QStringLiteral("domain:") + trimmedBy(folded, [](char32_t c) { return c == U'@' || c == U'.'; }).toString();
}

std::optional<QString> normalizedPersonName(const std::optional<QString>& raw) {
    if (!raw)
        return std::nullopt;
    const QStringView trimmed =
        trimmedBy(QStringView(*raw), [](char32_t c) { return isWhiteSpace(c) || c == U'"' || c == U'\''; });
    QString joined;
    qsizetype start = -1;
    const auto flush = [&](qsizetype end) {
        if (start < 0)
            return;
        if (!joined.isEmpty())
            joined += u' ';
        joined += trimmed.mid(start, end - start);
        start = -1;
    };
    for (qsizetype i = 0; i < trimmed.size();) {
        const qsizetype n = trimmed[i].isHighSurrogate() && i + 1 < trimmed.size() ? 2 : 1;
        if (isWhiteSpace(trimmed.mid(i, n).toUcs4().value(0)))
            flush(i);
        else if (start < 0)
            start = i;
        i += n;
    }
    flush(trimmed.size());
    if (joined.isEmpty() || joined.contains(u'@'))
        return std::nullopt;
    return joined;
}

std::vector<QString> identityKeys(QStringView raw) {
    const QString text = trimmedText(raw);
    const QStringView s(text);
    if (s.startsWith(u"email:"))
        return emailIdentityKeys(s.mid(6));
    if (s.startsWith(u"name:")) {
        const std::optional<QString> name = normalizedPersonName(s.mid(5).toString());
        if (!name)
            return {};
        return {QStringLiteral("name:") + keyFold(*name)};
    }
    if (s.startsWith(u"domain:"))
        return {domainIdentityKey(s.mid(7))};
    if (s.contains(u':') && !s.endsWith(u':'))
        return {text};
    return {};
}

} // namespace brx::context
