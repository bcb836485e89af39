/*
 * Builds a Gmail compose link by collecting key and value pairs, encoding each value and joining
 * them into a query. One value that cannot be encoded, or a finished text that is no valid link,
 * gives no link at all rather than a partial one.
 */
#include "model/records/GmailCompose.h"

#include "foundation/Text.h"
#include "model/EmailAddress.h"

namespace brx {

namespace {

// Unicode letters, marks and numbers, and "-._~".
bool staysAsItIs(char32_t c) {
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == u'-' || c == u'.' || c == u'_' || c == u'~';
}

} // namespace

std::optional<QString> composeLinkValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    // width is 2 for a character stored as a surrogate pair, so the step never lands in the middle
    // of one.
    for (qsizetype i = 0, width = 1; i < value.size(); i += width) {
        const char32_t c = codePointAt(value, i, &width);
        if (QChar::isSurrogate(c))
            return std::nullopt;
        if (staysAsItIs(c)) {
            out += QStringView(value).sliced(i, width);
            continue;
        }
        // Encoding goes byte by byte over the UTF-8 form: "€" becomes %E2%82%AC, and a line feed
        // is padded to %0A. The quint8 cast keeps bytes above 127 from turning negative.
        const QByteArray bytes = QString::fromUcs4(&c, 1).toUtf8();
        for (const char byte : bytes)
            out += u'%' + QString::number(quint8(byte), 16).rightJustified(2, u'0').toUpper();
    }
    return out;
}

std::optional<Url> gmailComposeURL(const QString& to, const QString& subject, const QString& body,
                                   const std::optional<QString>& account) {
    QList<QPair<QString, QString>> items;
    if (account)
        items.append({QStringLiteral("authuser"), *account});
    items.append({QStringLiteral("view"), QStringLiteral("cm")});
    items.append({QStringLiteral("fs"), QStringLiteral("1")});
    items.append({QStringLiteral("to"), to});
    items.append({QStringLiteral("su"), subject});
    if (!body.isEmpty())
        items.append({QStringLiteral("body"), body});

    QStringList query;
    for (const auto& [key, value] : items) {
        const std::optional<QString> text = composeLinkValue(value);
        if (!text)
            return std::nullopt;
        // Keys are plain ASCII and go in as they are; an "&" or "=" inside a value is already
        // encoded, so it cannot split the query.
        query << key + u'=' + *text;
    }
    const QString text =
        QStringLiteral("https://") + QLatin1String(kGmailWebHost) + QStringLiteral("/mail/?") + query.join(u'&');
    if (!Url::isValidText(text))
        return std::nullopt;
    return Url(text);
}

} // namespace brx
