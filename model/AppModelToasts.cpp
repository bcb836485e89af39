#include "day/Booking.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "platform/LinkOpener.h"
#include "sending/FewerFrom.h"
#include "sending/StopWaiting.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QUrl>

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
    if (!model.openWebLink || !model.openWebLink(parsed)) qCWarning(lcToasts) << "Brenvix: could not open a link";
}

} // namespace

bool AppModel::openWebLinkWithDesktop(const QUrl& url) {
    return isOpenableLink(url) && linkHandler()(url);
}

bool AppModel::toastVisible(Timestamp t) const {
    const std::optional<Toast>& shown = core().toast();
    return shown && brx::toastVisible(*shown, t);
}

void AppModel::showToast(Toast next) {
    // A toast without an undo never pushes away one whose undo is still on offer.
    const std::optional<Toast>& current = core().toast();
    if (!next.canUndo() && current && current->canUndo() && brx::toastVisible(*current, core().exactNow))
        return;
    core().setToast(std::move(next));
}

void AppModel::acceptOffer(const ToastOffer& offer) {
    // The offer may be the current toast's own: copy what is needed before a
    // new toast replaces it.
    switch (offer.kind()) {
    case ToastOffer::Case::stopWaitingLike: {
        const ToastOffer::StopWaitingLike like = *offer.as<ToastOffer::StopWaitingLike>();
        sending::acceptStopWaitingLike(*this, like.pattern, like.ids);
        return;
    }
    case ToastOffer::Case::open: {
        const Url url = offer.as<ToastOffer::Open>()->url;
        openLink(url, *this);
        core().setToast(std::nullopt);
        return;
    }
    case ToastOffer::Case::fewerFrom: {
        const ToastOffer::FewerFrom fewer = *offer.as<ToastOffer::FewerFrom>();
        sending::acceptFewerFrom(*this, fewer.person, fewer.name);
        return;
    }
    case ToastOffer::Case::sendInvite: {
        const ToastOffer::SendInvite invite = *offer.as<ToastOffer::SendInvite>();
        day::book(*this, invite.card, invite.slot);
        return;
    }
    case ToastOffer::Case::cancelInvite: {
        const QString card = offer.as<ToastOffer::CancelInvite>()->card;
        day::cancelBooking(*this, card);
        core().setToast(std::nullopt);
        return;
    }
    }
}

} // namespace brx
