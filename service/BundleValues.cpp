/*
 * Looks up values fixed at build time and turns text into pieces of a URL. Lookups go through one
 * table made on first use; the single-key form hands it to the form that takes a table, so the
 * trimming and the rule for blanks live in one place. The two URL helpers share no state: one
 * passes pairs in the map's name order to percentEncodedQuery, the other encodes by itself, one
 * code point at a time.
 */
#include "service/BundleValues.h"

#include "foundation/HttpClient.h"
#include "foundation/TextCharacters.h"

#include "BuildConfig.h"

namespace brx {

namespace {

// The build's information values: set by the build's configuration (no key
// or secret is committed).
const std::map<QString, QVariant>& buildInfo() {
    static const std::map<QString, QVariant> info = {
        {QStringLiteral("BrenvixServer"), QStringLiteral(BRENVIX_SERVICE_URL)},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(BRENVIX_VERSION)},
        {QStringLiteral("BrenvixGoogleClientID"), QStringLiteral(BRENVIX_GOOGLE_CLIENT_ID)},
        {QStringLiteral("BrenvixGoogleClientSecret"), QStringLiteral(BRENVIX_GOOGLE_CLIENT_SECRET)},
    };
    return info;
}

bool staysPlain(char32_t c) {
    return isLetterMarkOrNumber(c) || c == U'-' || c == U'_' || c == U'.' || c == U'~' || c == U':';
}

} // namespace

std::optional<QString> infoString(const QString& key) { return infoString(buildInfo(), key); }

std::optional<QString> infoString(const std::map<QString, QVariant>& info, const QString& key) {
    const auto it = info.find(key);
    if (it == info.end() || it->second.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString trimmed = it->second.toString().trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

QString queryString(const std::map<QString, QString>& values) {
    QList<QPair<QString, QString>> items;
    for (const auto& [name, value] : values)
        items.append({name, value});
    return percentEncodedQuery(items);
}

QString pathSegment(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size());
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        // A surrogate pair is read as one code point, so it is encoded as one UTF-8 sequence; a
        // lone half is taken by itself and the loop still moves on.
        const char32_t c = QChar::isHighSurrogate(view[i].unicode()) && i + 1 < view.size() &&
                                   QChar::isLowSurrogate(view[i + 1].unicode())
                               ? QChar::surrogateToUcs4(view[i], view[i + 1])
                               : char32_t(view[i].unicode());
        const qsizetype width = c > 0xFFFF ? 2 : 1;
        if (staysPlain(c)) {
            out.append(view.mid(i, width));
        } else {
            for (const char byte : view.mid(i, width).toUtf8()) {
                const auto b = static_cast<unsigned char>(byte);
                // Example: "/" is byte 0x2F; its high half 2 and low half 15 pick "2" and "F",
                // giving %2F.
                out.append(QLatin1Char('%'));
                out.append(QLatin1Char(hex[b >> 4]));
                out.append(QLatin1Char(hex[b & 0xF]));
            }
        }
        i += width;
    }
    return out;
}

} // namespace brx
