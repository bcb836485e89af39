/*
 * Turns addresses, domains, names and ready-made identity strings into the texts by which the
 * graph matches entities. `identityKeys` picks the path by scheme; an address passes through
 * `normalizedEmail` and then `canonicalGmailAddress`, and the order matters because the latter
 * compares domains in lower case. Input that does not normalise gives no key instead of a doubtful
 * one, except that a blank domain still gives its bare scheme. Changing a rule here changes which
 * sightings meet.
 */
#include "context/ContextKeys.h"

#include "foundation/Text.h"

#include <unicode/uchar.h>

namespace brx::context {

namespace {

bool isWhiteSpace(char32_t c) {
    // In ASCII: tab to carriage return, and space.
    if (c < 0x80)
        return c == U' ' || (c >= U'\t' && c <= U'\r');
    return u_hasBinaryProperty(UChar32(c), UCHAR_WHITE_SPACE);
}

bool holdsWhiteSpace(QStringView s) {
    // `codePointAt` sets `width` to the units it read, so a surrogate pair is tested once, as one
    // character.
    for (qsizetype i = 0, width = 1; i < s.size(); i += width)
        if (isWhiteSpace(codePointAt(s, i, &width)))
            return true;
    return false;
}

} // namespace

std::optional<QString> normalizedEmail(QStringView raw) {
    QString text = keyFold(trimmedWhere(raw, isWhiteSpace));
    QStringView s(text);
    if (s.startsWith(u"mailto:"))
        s = s.mid(7);
    if (s.size() >= 2 && s.startsWith(u'<') && s.endsWith(u'>'))
        s = s.mid(1, s.size() - 2);
    const qsizetype at = s.indexOf(u'@');
    // Position 0 means an empty local part, and a second "@" makes the address ambiguous; both
    // give none.
    if (at <= 0 || s.indexOf(u'@', at + 1) >= 0)
        return std::nullopt;
    const QStringView domain = s.sliced(at + 1);
    // An empty domain fails here too, as it holds no dot.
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
    return addressIdentityKeys(*address);
}

std::vector<QString> addressIdentityKeys(const QString& address) {
    const QString canonical = canonicalGmailAddress(address);
    if (canonical == address)
        return {QStringLiteral("email:") + address};
    return {QStringLiteral("email:") + canonical, QStringLiteral("email:") + address};
}

QString domainIdentityKey(QStringView raw) {
    const QString folded = keyFold(trimmedWhere(raw, isWhiteSpace));
    // White space goes before the signs, so " @Example.com. " gives "domain:example.com".
    return QStringLiteral("domain:") + trimmedWhere(folded, [](char32_t c) { return c == U'@' || c == U'.'; }).toString();
}

std::optional<QString> normalizedPersonName(const std::optional<QString>& raw) {
    if (!raw)
        return std::nullopt;
    const QStringView trimmed =
        trimmedWhere(QStringView(*raw), [](char32_t c) { return isWhiteSpace(c) || c == U'"' || c == U'\''; });
    QString joined;
    // The start of the open word, or -1 between words; `flush` closes a word and does nothing when
    // none is open, so a run of spaces adds one space.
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
        // A high surrogate takes the next unit along, paired or not.
        const qsizetype n = trimmed[i].isHighSurrogate() && i + 1 < trimmed.size() ? 2 : 1;
        qsizetype width = 1;
        if (isWhiteSpace(codePointAt(trimmed, i, &width)))
            flush(i);
        else if (start < 0)
            start = i;
        i += n;
    }
    flush(trimmed.size());
    // A text with "@" is taken for an address, not a name.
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
    // "crm:42" is kept as it is, while "crm:" has no value and gives nothing.
    if (s.contains(u':') && !s.endsWith(u':'))
        return {text};
    return {};
}

} // namespace brx::context
