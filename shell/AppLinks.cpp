#include "shell/AppLinks.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelServices.h"
#include "model/TickGate.h"
#include "service/PendingHandoff.h"

#include <QLoggingCategory>
#include <QUrl>
#include <optional>

namespace brx::shell {

Q_LOGGING_CATEGORY(lcLinks, "brenvix.links")

namespace {

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The percent-encoded path decoded as UTF-8; none when a "%" is not followed
// by two hex digits or the bytes are not UTF-8.
std::optional<QString> decodedPath(const QString& encoded) {
    for (qsizetype i = 0; i < encoded.size(); ++i)
        if (encoded[i] == u'%' && (i + 2 >= encoded.size() || !isHex(encoded[i + 1]) || !isHex(encoded[i + 2])))
            return std::nullopt;
    return strictUtf8(QByteArray::fromPercentEncoding(encoded.toLatin1()));
}

std::optional<AppLink> refuse(QString* why, const QString& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

} // namespace

std::optional<AppLink> parseAppLink(const QString& text, QString* why) {
    if (text.size() > kAppLinkMaxLength) return refuse(why, QStringLiteral("longer than %1 characters").arg(kAppLinkMaxLength));
    if (!text.startsWith(QLatin1String("brenvix:"))) return refuse(why, QStringLiteral("not of the brenvix scheme"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("brenvix"))
        return refuse(why, QStringLiteral("not a well-formed link"));

    AppLink link;
    link.text = text;
    const QString host = url.host(QUrl::FullyEncoded);
    if (host == QLatin1String("card")) {
        QString encoded = url.path(QUrl::FullyEncoded);
        while (encoded.startsWith(u'/')) encoded.remove(0, 1);
        while (encoded.endsWith(u'/')) encoded.chop(1);
        if (encoded.isEmpty()) return refuse(why, QStringLiteral("a card link without an id"));
        // The id is one segment, its own slashes encoded: "card/a/b" could
        // name "a/b" or "b" under "a".
        if (encoded.contains(u'/')) return refuse(why, QStringLiteral("a card link of more than one segment"));
        const std::optional<QString> id = decodedPath(encoded);
        if (!id) return refuse(why, QStringLiteral("a card id with bad percent-encoding"));
        for (QChar c : *id)
            if (c.category() == QChar::Other_Control) return refuse(why, QStringLiteral("a card id with control characters"));
        for (QStringView segment : QStringView(*id).split(u'/'))
            if (segment == u"." || segment == u"..") return refuse(why, QStringLiteral("a card id with a dot segment"));
        link.kind = AppLink::Kind::card;
        link.cardId = *id;
    } else if (host == QLatin1String("open")) {
        link.kind = AppLink::Kind::open;
    } else if (host == QLatin1String("signin")) {
        link.kind = AppLink::Kind::signIn;
    } else {
        link.kind = AppLink::Kind::other;
    }
    return link;
}

void openLink(AppModel& model, const QString& text) {
    QString why;
    const std::optional<AppLink> link = parseAppLink(text, &why);
    if (!link) {
        qCWarning(lcLinks).noquote() << "Brenvix: refused a link:" << why;
        return;
    }
    // The link's code is a credential: it goes to the service and nowhere
    // else (no log line names it).
    if (const std::optional<QString> code = service::signInLinkCode(QUrl(text, QUrl::StrictMode))) {
        handOff(service::receiveSignInLink(model, *code), "a sign-in link");
        return;
    }
    if (link->kind != AppLink::Kind::card) return;
    for (const Loop& loop : coreState(model).loops()) {
        if (loop.id != link->cardId) continue;
        if (loop.status != LoopStatus::done) showItemFromSimpleLook(model, loop.id);
        return;
    }
}

} // namespace brx::shell
