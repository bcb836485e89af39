/*
 * Prices Google requests and tells when each may go. classify picks the API and cost from the URL
 * alone, and a Budget for that API takes the cost through reserve, which answers with an instant
 * instead of waiting. The caller has to hold the request until then, since the cost is charged at
 * once.
 */
#include "model/records/GoogleQuota.h"

#include "foundation/HttpClient.h"

#include <QStringList>
#include <QUrlQuery>
#include <algorithm>

namespace brx {

namespace {

// A message or thread read is heavy unless it asks for less than the whole
// message: "format" missing, empty, "full" or "raw".
bool isHeavyRead(const QUrl& url) {
    const QUrlQuery query(url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded))
        if (name == u"format")
            return value.isEmpty() || value == u"full" || value == u"raw";
    return true;
}

} // namespace

bool GoogleQuota::onOriginOf(const QUrl& url, const QUrl& base) {
    // Filling in the default port makes an https address with :443 equal to one without a port.
    const auto port = [](const QUrl& u) { return u.port(u.scheme() == u"https" ? 443 : 80); };
    return !base.isEmpty() && url.scheme() == base.scheme() && url.host() == base.host() && port(url) == port(base);
}

GoogleQuota::Budget GoogleQuota::Budget::standard(API api, double now) {
    Budget b;
    switch (api) {
    case API::gmail:
        // 4800 a minute refills 80 units a second, so an emptied bucket of 600 is full again after
        // 7.5 seconds.
        b.perMinute = 4800;
        b.burst = 600;
        break;
    case API::calendar:
    case API::drive:
        b.perMinute = 480;
        b.burst = 60;
        break;
    }
    b.balance = b.burst;
    b.resumesAt = now;
    return b;
}

double GoogleQuota::Budget::reserve(double now, double cost) {
    const double perSecond = perMinute / 60;
    // While resumesAt lies ahead, nothing is refilled and the wait is counted from that later
    // instant.
    if (now > resumesAt) {
        balance = std::min(burst, balance + (now - resumesAt) * perSecond);
        resumesAt = now;
    }
    balance -= cost;
    // The debt sets the wait. At 80 units a second, a balance of 20 charged 100 falls to -80 and
    // waits 1 second; another 100 straight after makes it -180 and waits 2.25 seconds.
    return resumesAt + std::max(0.0, -balance) / perSecond;
}

GoogleQuota::Charge GoogleQuota::classify(const QUrl& url, const QUrl& gmailBase) {
    const QString path = url.path(QUrl::FullyDecoded);
    if (path.startsWith(u"/drive/"))
        return {API::drive, 1};
    // An empty gmailBase matches no URL, so Gmail paths are then charged to Calendar.
    if (url.isEmpty() || !onOriginOf(url, gmailBase) || !path.startsWith(u"/gmail/"))
        return {API::calendar, 1};
    // "/gmail/v1/users/me/…": what follows the API, its version and the user.
    QStringList rest = path.split(u'/', Qt::SkipEmptyParts);
    // "/gmail/v1/users/me/messages/abc" leaves "messages" and "abc". A shorter path leaves
    // nothing, first is then empty, and the request gets the closing default of 10.
    rest.remove(0, std::min<qsizetype>(4, rest.size()));
    const QString first = rest.value(0);
    const bool more = rest.size() > 1;
    if (first == u"profile" || first == u"settings")
        return {API::gmail, 1};
    if (first == u"history")
        return {API::gmail, 2};
    if (first == u"messages") {
        if (!more)
            return {API::gmail, 5};
        if (rest[1] == u"send")
            return {API::gmail, 100};
        return {API::gmail, isHeavyRead(url) ? 60.0 : 20.0};
    }
    if (first == u"threads") {
        if (!more)
            return {API::gmail, 10};
        return {API::gmail, isHeavyRead(url) ? 120.0 : 40.0};
    }
    return {API::gmail, 10};
}

GoogleQuota::Charge GoogleQuota::classify(const HttpRequest& request, const QUrl& gmailBase) {
    return classify(request.url, gmailBase);
}

} // namespace brx
