#include "chat/CitedItems.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace brx::chat {

// The key split at its first ":" into at most two segments, empty ones
// dropped.
static std::pair<QStringView, std::optional<QStringView>> firstSplit(QStringView key) {
    const qsizetype colon = key.indexOf(u':');
    if (colon < 0) return {key, std::nullopt};
    const QStringView head = key.left(colon);
    const QStringView rest = key.mid(colon + 1);
    if (head.isEmpty()) return {rest, std::nullopt};
    if (rest.isEmpty()) return {head, std::nullopt};
    return {head, rest};
}

std::optional<ChatItemKey::Source> ChatItemKey::sourceOf(QStringView key) {
    const QString word = firstSplit(key).first.toString().toLower();
    struct Row {
        const char16_t* word;
        Source source;
    };
    static constexpr Row rows[] = {
        {u"gmail", Source::email},     {u"email", Source::email},    {u"cal", Source::calendar},
        {u"calendar", Source::calendar}, {u"gcal", Source::calendar}, {u"meeting", Source::meeting},
        {u"slack", Source::slack},     {u"card", Source::card},      {u"granola", Source::granola},
        {u"hubspot", Source::hubspot}, {u"sf", Source::salesforce},  {u"salesforce", Source::salesforce},
    };
    for (const Row& row : rows)
        if (word == QStringView(row.word)) return row.source;
    return std::nullopt;
}

ChatItemKey ChatItemKey::parse(QStringView key) {
    ChatItemKey parsed;
    parsed.source = sourceOf(key);
    const auto [head, second] = firstSplit(key);
    Q_UNUSED(head);
    const QStringView rest = second.value_or(QStringView());
    if (parsed.source == Source::email || parsed.source == Source::calendar) {
        const auto [account, id] = firstSplit(rest);
        if (id) {
            parsed.account = account.toString();
            parsed.id = id->toString();
            return parsed;
        }
    }
    parsed.id = rest.toString();
    return parsed;
}

std::optional<QString> ChatItemKey::linkFromRef(QStringView ref) {
    const QJsonDocument document = QJsonDocument::fromJson(ref.toUtf8());
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    for (const char* key : {"permalink", "url", "link", "htmlLink", "webLink"}) {
        const QJsonValue value = object.value(QLatin1String(key));
        if (!value.isString()) continue;
        const QUrl url(value.toString(), QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && !url.host().isEmpty() && (scheme == u"https" || scheme == u"http"))
            return value.toString();
    }
    return std::nullopt;
}

} // namespace brx::chat
