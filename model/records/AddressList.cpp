/*
 * Reads mail address headers leniently or strictly and works out where a reply goes. Both readers
 * cut the text with the same quote- and bracket-aware splitter. The lenient one turns each
 * non-blank piece into an address, while the strict one gives back the whole trimmed header as
 * soon as one piece fails. The reply step takes the strict result, then filters, lowercases and
 * joins it. Nothing is remembered between calls.
 */
#include "model/records/AddressList.h"

#include "foundation/Text.h"

#include <QList>

#include <unicode/uchar.h>

namespace brx {

namespace {

bool isAddressSpecial(char32_t c) {
    switch (c) {
    case U'"': case U'<': case U'>': case U',': case U';': case U':': case U'@':
    case U'(': case U')': case U'[': case U']': case U'\\':
        return true;
    default:
        return false;
    }
}

// Cuts the text at commas outside double quotes and angle brackets; the
// pieces as they stand (untrimmed, empty ones kept).
QList<QStringView> topLevelPieces(QStringView text) {
    QList<QStringView> pieces;
    bool inQuotes = false, inAngle = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u'<')
            inAngle = true;
        else if (c == u'>')
            inAngle = false;
        else if (c == u',' && !inQuotes && !inAngle) {
            // Each piece is a view into the caller's text, so that text must outlive the list.
            pieces.append(text.sliced(start, i - start));
            start = i + 1;
            inQuotes = inAngle = false;
        }
    }
    // The rest after the last comma is added even when empty, so there is at least one piece:
    // "a,b," gives "a", "b" and "".
    pieces.append(text.sliced(start));
    return pieces;
}

// Counts code points, not UTF-16 units: codePointAt reports through w how far the loop must step.
qsizetype scalarCount(QStringView text) {
    qsizetype count = 0;
    for (qsizetype i = 0, w = 1; i < text.size(); i += w, ++count)
        codePointAt(text, i, &w);
    return count;
}

} // namespace

std::optional<EmailAddress> parseAddress(QStringView entry) {
    const QString trimmed = trimmedText(entry);
    if (trimmed.isEmpty())
        return std::nullopt;
    // The last "<" and ">" are taken, so brackets earlier in the name do not hide the address at
    // the end.
    const qsizetype lt = trimmed.lastIndexOf(u'<');
    const qsizetype gt = trimmed.lastIndexOf(u'>');
    if (lt >= 0 && gt > lt) {
        const QString candidate = trimmedText(QStringView(trimmed).sliced(lt + 1, gt - lt - 1));
        if (isWellFormedAddress(candidate)) {
            QString name = trimmedText(QStringView(trimmed).first(lt));
            // Narrows the range [a, b) from both ends; the a < b tests stop a name made only of
            // quotes from running past itself and leave it empty.
            qsizetype a = 0, b = name.size();
            while (a < b && name[a] == u'"')
                ++a;
            while (b > a && name[b - 1] == u'"')
                --b;
            return EmailAddress{name.sliced(a, b - a), candidate};
        }
    }
    // Without a well-formed address in brackets, the whole entry, brackets included, becomes the
    // address and the name stays empty.
    return EmailAddress{QString(), trimmed};
}

std::vector<EmailAddress> parseAddressList(QStringView text) {
    std::vector<EmailAddress> out;
    for (QStringView piece : topLevelPieces(text))
        if (std::optional<EmailAddress> address = parseAddress(piece))
            out.push_back(std::move(*address));
    return out;
}

TextList splitTopLevelCommas(QStringView text) {
    TextList out;
    for (QStringView piece : topLevelPieces(text)) {
        QString entry = trimHeaderSpace(piece);
        if (!entry.isEmpty())
            out.push_back(std::move(entry));
    }
    return out;
}

std::optional<std::vector<EmailAddress>> parseBracketedAddressList(QStringView text) {
    if (scalarCount(text) < 2 || !text.startsWith(u'<') || !text.endsWith(u'>'))
        return std::nullopt;
    const QStringView inner = text.sliced(1, text.size() - 2);
    if (inner.contains(u'<') || inner.contains(u'>') || !inner.contains(u','))
        return std::nullopt;
    const std::optional<TextList> entries = splitAddressList(inner);
    if (!entries || entries->size() < 2)
        return std::nullopt;
    std::vector<EmailAddress> out;
    for (const QString& entry : *entries)
        out.push_back({QString(), entry});
    return out;
}

std::optional<QString> unquoteDisplayName(QStringView quoted) {
    // A lone quote mark both starts and ends the text; the length test refuses it before the slice
    // below would get a negative length.
    if (scalarCount(quoted) < 2 || !quoted.startsWith(u'"') || !quoted.endsWith(u'"'))
        return std::nullopt;
    const QStringView inner = quoted.sliced(1, quoted.size() - 2);
    QString out;
    out.reserve(inner.size());
    for (qsizetype i = 0, w = 1; i < inner.size(); i += w) {
        char32_t c = codePointAt(inner, i, &w);
        // An unescaped quote inside means more than one quoted string, as in "A" "B".
        if (c == U'"')
            return std::nullopt;
        // Steps over the backslash and reads the width of the character after it, so that a
        // surrogate pair is copied whole. A backslash with nothing after it refuses the name.
        if (c == U'\\') {
            i += w;
            if (i >= inner.size())
                return std::nullopt;
            codePointAt(inner, i, &w);
        }
        out.append(inner.sliced(i, w));
    }
    return out;
}

std::optional<EmailAddress> parseStrictAddress(QStringView entry) {
    const QString text = trimHeaderSpace(entry);
    if (isWellFormedAddress(text))
        return EmailAddress{QString(), text};
    const qsizetype lt = text.indexOf(u'<');
    // Exactly one "<" may occur in the whole entry, quoted name included. With ">" as the last
    // character, the slice below cannot have a negative length.
    if (!text.endsWith(u'>') || lt < 0 || lt != text.lastIndexOf(u'<'))
        return std::nullopt;
    QString email = trimHeaderSpace(QStringView(text).sliced(lt + 1, text.size() - lt - 2));
    if (!isWellFormedAddress(email))
        return std::nullopt;
    const QString name = trimHeaderSpace(QStringView(text).first(lt));
    if (name.isEmpty())
        return EmailAddress{QString(), std::move(email)};
    if (!name.startsWith(u'"')) {
        if (hasAddressSpecials(name))
            return std::nullopt;
        return EmailAddress{name, std::move(email)};
    }
    std::optional<QString> unquoted = unquoteDisplayName(name);
    if (!unquoted)
        return std::nullopt;
    return EmailAddress{std::move(*unquoted), std::move(email)};
}

std::optional<AddressHeaderParse> parseAddressHeader(QStringView text) {
    const QString trimmed = trimHeaderSpace(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    if (std::optional<std::vector<EmailAddress>> bracketed = parseBracketedAddressList(trimmed))
        return AddressHeaderParse{std::move(*bracketed)};
    const TextList segments = splitTopLevelCommas(trimmed);
    // A header of commas only has no segments; it goes back as text, so that a returned list is
    // never empty.
    if (segments.empty())
        return AddressHeaderParse{trimmed};
    std::vector<EmailAddress> out;
    for (const QString& segment : segments) {
        std::optional<EmailAddress> address = parseStrictAddress(segment);
        // One unreadable segment discards the addresses already gathered; a partial list is never
        // returned.
        if (!address)
            return AddressHeaderParse{trimmed};
        out.push_back(std::move(*address));
    }
    return AddressHeaderParse{std::move(out)};
}

bool hasAddressSpecials(QStringView text) {
    for (qsizetype i = 0, w = 1; i < text.size(); i += w)
        if (isAddressSpecial(codePointAt(text, i, &w)))
            return true;
    return false;
}

bool isUnusableDisplayName(QStringView text) {
    // One bit per Unicode general category, tested below against the bit of each character's
    // category.
    static const uint32_t invisible = U_MASK(U_CONTROL_CHAR) | U_MASK(U_FORMAT_CHAR) | U_MASK(U_SPACE_SEPARATOR) |
                                      U_MASK(U_LINE_SEPARATOR) | U_MASK(U_PARAGRAPH_SEPARATOR) |
                                      U_MASK(U_NON_SPACING_MARK) | U_MASK(U_COMBINING_SPACING_MARK) |
                                      U_MASK(U_ENCLOSING_MARK);
    for (qsizetype i = 0, w = 1; i < text.size(); i += w) {
        const char32_t c = codePointAt(text, i, &w);
        if (c == U'@')
            return true;
        // The plain space is itself in the space separator category, so it is exempted by value.
        if (c != U' ' && (U_MASK(u_charType(UChar32(c))) & invisible) != 0)
            return true;
    }
    return false;
}

std::optional<TextList> splitAddressList(QStringView text) {
    TextList entries;
    for (QStringView piece : text.split(u',', Qt::SkipEmptyParts)) {
        QString entry = trimHeaderSpace(piece);
        // SkipEmptyParts drops only zero-length parts; a part of nothing but spaces becomes empty
        // after trimming and is dropped here.
        if (entry.isEmpty())
            continue;
        if (!isWellFormedAddress(entry))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    if (entries.empty())
        return std::nullopt;
    return entries;
}

ReplyTargets replyTargets(const std::optional<QString>& header, const QString& fallback, const TextSet& excluded) {
    if (!header)
        return {fallback, std::nullopt};
    const std::optional<AddressHeaderParse> parsed = parseAddressHeader(*header);
    if (!parsed)
        return {fallback, std::nullopt};
    if (const QString* raw = parsed->raw())
        return {*raw, std::nullopt};
    TextSet skip;
    for (const QString& e : excluded)
        skip.insert(lowercased(e));
    TextList emails, names;
    bool anyName = false;
    for (const EmailAddress& address : *parsed->list()) {
        const QString email = lowercased(address.email);
        if (skip.contains(email))
            continue;
        skip.insert(email);
        QString name = trimHeaderSpace(address.name);
        if (isUnusableDisplayName(name))
            name.clear();
        anyName = anyName || !name.isEmpty();
        emails.push_back(email);
        // An empty name is stored too, which keeps names and emails the same length and matched by
        // index.
        names.push_back(std::move(name));
    }
    QStringList joined(emails.begin(), emails.end());
    // When every address was skipped, the text is empty rather than the fallback.
    return {joined.join(QStringLiteral(", ")), anyName ? std::optional<TextList>(std::move(names)) : std::nullopt};
}

} // namespace brx
