#pragma once

// What each Google request costs and the token buckets that pace them, per
// account and per API. Google counts Gmail in "quota units" per user and
// per minute (a full message read costs far more than a list page);
// Calendar and Drive count requests. The buckets keep one account below
// those limits however many readers run at once.

#include <QUrl>

namespace brx {

struct HttpRequest;

namespace GoogleQuota {

// The APIs paced apart; a map key.
enum class API { gmail, calendar, drive };

// One API's token bucket. The balance may go below zero: a request admitted
// on credit, which the requests after it queue behind.
struct Budget {
    // Refill rate, in cost units per minute.
    double perMinute = 0;
    // The bucket's capacity, in cost units.
    double burst = 0;
    // Units available now (negative: the debt).
    double balance = 0;
    // On the continuous clock: the instant the balance has been brought up
    // to; during a pause, when the API may be used again.
    double resumesAt = 0;

    // The standard budget of `api`, full at `now`.
    static Budget standard(API api, double now);

    // Refills up to `now`, charges `cost` and gives the instant (continuous
    // clock) at which that request may go.
    double reserve(double now, double cost);
};

// The API and cost of one request.
struct Charge {
    API api = API::calendar;
    double cost = 1;
    friend bool operator==(const Charge&, const Charge&) = default;
};

// Whether `url` is on the scheme, host and port of `base` (the scheme's
// default port when none is written).
bool onOriginOf(const QUrl& url, const QUrl& base);

// What `url` costs. `gmailBase` is the configured Gmail API base: a request
// counts as Gmail only on its scheme, host and port and under "/gmail/"; a
// path beginning "/drive/" is Drive on any host, and every other Google
// request counts against Calendar.
Charge classify(const QUrl& url, const QUrl& gmailBase);
Charge classify(const HttpRequest& request, const QUrl& gmailBase);

} // namespace GoogleQuota

} // namespace brx
