// Taking a toast's offer (day::acceptOffer, declared in day/ToastOffers.h):
// the offers stop waiting, show fewer from a sender, book or cancel a time,
// or open a link.

#include "day/ToastOffers.h"
#include "day/Booking.h"
#include "foundation/Url.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/Toast.h"
#include "sending/FewerFrom.h"
#include "sending/StopWaiting.h"

#include <QLoggingCategory>
#include <QUrl>
#include <optional>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcToasts, "brenvix.toasts")

// A toast offers web pages only; anything else is refused and logged.
void openLink(const Url& url, AppModel& model) {
    const QUrl parsed(url.text, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qCWarning(lcToasts) << "Brenvix: refused to open a link that is not a web link";
        return;
    }
    if (!openWebLink(model) || !openWebLink(model)(parsed))
        qCWarning(lcToasts) << "Brenvix: could not open a link";
}

} // namespace

void day::acceptOffer(AppModel& model, const ToastOffer& offer) {
    // The offer may be the current toast's own: copy what is needed before a
    // new toast replaces it.
    switch (offer.kind()) {
    case ToastOffer::Case::stopWaitingLike: {
        const ToastOffer::StopWaitingLike like = *offer.as<ToastOffer::StopWaitingLike>();
        sending::acceptStopWaitingLike(model, like.pattern, like.ids);
        return;
    }
    case ToastOffer::Case::open: {
        const Url url = offer.as<ToastOffer::Open>()->url;
        openLink(url, model);
        coreState(model).setToast(std::nullopt);
        return;
    }
    case ToastOffer::Case::fewerFrom: {
        const ToastOffer::FewerFrom fewer = *offer.as<ToastOffer::FewerFrom>();
        sending::acceptFewerFrom(model, fewer.person, fewer.name);
        return;
    }
    case ToastOffer::Case::sendInvite: {
        const ToastOffer::SendInvite invite = *offer.as<ToastOffer::SendInvite>();
        day::book(model, invite.card, invite.slot);
        return;
    }
    case ToastOffer::Case::cancelInvite: {
        const QString card = offer.as<ToastOffer::CancelInvite>()->card;
        day::cancelBooking(model, card);
        coreState(model).setToast(std::nullopt);
        return;
    }
    }
}

} // namespace brx
