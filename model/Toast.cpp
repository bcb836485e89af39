/*
 * Builds the follow-up offers a toast can carry, words their button and help text, and answers
 * whether a toast is equal to another, can be undone or is still up. Each factory stores one
 * alternative in the offer's variant; the two text functions switch on kind() and then read that
 * same alternative through as<>(). The offer also feeds back into timing, since its presence alone
 * picks the longer lifetime that toastVisible measures against.
 */
#include "model/Toast.h"

#include "model/records/SlotStartText.h"
#include "foundation/CodecImpl.h"

#include <QUrl>
#include <QUuid>

namespace brx {

BRX_RECORD_IMPL(ToastOffer::StopWaitingLike, BRX_TOASTOFFER_STOPWAITINGLIKE_FIELDS)
BRX_RECORD_IMPL(ToastOffer::Open, BRX_TOASTOFFER_OPEN_FIELDS)
BRX_RECORD_IMPL(ToastOffer::FewerFrom, BRX_TOASTOFFER_FEWERFROM_FIELDS)
BRX_RECORD_IMPL(ToastOffer::SendInvite, BRX_TOASTOFFER_SENDINVITE_FIELDS)
BRX_RECORD_IMPL(ToastOffer::CancelInvite, BRX_TOASTOFFER_CANCELINVITE_FIELDS)
BRX_RECORD_IMPL(BroughtBack, BRX_BROUGHTBACK_FIELDS)

namespace {

constexpr double kPlainLifetime = 5;
constexpr double kOfferLifetime = 8;

// True when the link's host is Linear's web domain or one of its subdomains
// ("notlinear.app" is not).
bool opensInLinear(const Url& url) {
    // The host is lowercased before the comparison, and a link without one, such as a mailto link,
    // counts as the browser's.
    const QString host = QUrl(url.text).host().toLower();
    if (host.isEmpty()) return false;
    const QString domain = QString::fromUtf16(kLinearWebDomain);
    // The dot is part of the suffix, so "team.linear.app" matches while a longer name that merely
    // ends in the same letters does not.
    return host == domain || host.endsWith(QLatin1Char('.') + domain);
}

} // namespace

// Found by the codec's equality of an optional offer, field by field.
static bool fieldEquals(const ToastOffer& a, const ToastOffer& b) {
    return a == b;
}

ToastOffer ToastOffer::stopWaitingLike(QString pattern, TextList ids) {
    return StopWaitingLike{std::move(pattern), std::move(ids)};
}

ToastOffer ToastOffer::open(QString title, Url url) {
    return Open{std::move(title), std::move(url)};
}

ToastOffer ToastOffer::fewerFrom(QString person, QString name) {
    return FewerFrom{std::move(person), std::move(name)};
}

ToastOffer ToastOffer::sendInvite(QString card, DateInterval slot) {
    return SendInvite{std::move(card), slot};
}

ToastOffer ToastOffer::cancelInvite(QString card) {
    return CancelInvite{std::move(card)};
}

QString ToastOffer::buttonText() const {
    // The pointers from as<>() are used unchecked, which holds because kind() casts the variant's
    // index: reordering Case or Payload alone would make them null.
    switch (kind()) {
    case Case::stopWaitingLike:
        return QStringLiteral("Stop ") + QString::number(as<StopWaitingLike>()->ids.size()) +
               QStringLiteral(" like it");
    case Case::open:
        return as<Open>()->title;
    case Case::fewerFrom:
        return QStringLiteral("Fewer from ") + as<FewerFrom>()->name;
    case Case::sendInvite:
        return QStringLiteral("Send the invite");
    case Case::cancelInvite:
        return QStringLiteral("Undo");
    }
    return {};
}

QString ToastOffer::helpText() const {
    switch (kind()) {
    case Case::stopWaitingLike:
        return QStringLiteral("Stop waiting on others that start the same way, and future ones");
    case Case::open:
        return QStringLiteral("Open it in ") +
               (opensInLinear(as<Open>()->url) ? QStringLiteral("Linear") : QStringLiteral("your browser"));
    case Case::fewerFrom:
        return QStringLiteral("From now on, show only ") + as<FewerFrom>()->name + QStringLiteral("'s clearest asks");
    case Case::sendInvite:
        // The 8 seconds is literal text, so a change to kOfferLifetime does not reach it.
        return QStringLiteral("Put ") + slotStartText(as<SendInvite>()->slot) +
               QStringLiteral(" on your calendar with them invited, with 8 seconds to undo");
    case Case::cancelInvite:
        return QStringLiteral("Stop the invite before it goes");
    }
    return {};
}

bool operator==(const ToastOffer& a, const ToastOffer& b) {
    return a.payload_ == b.payload_;
}

// In each initializer the outer name is the member and the inner one the parameter.
Toast::Toast(QString id, QString text, Timestamp at) : id(std::move(id)), text(std::move(text)), at(at) {}

Toast Toast::plain(QString text, Timestamp at) {
    // The fresh id makes two plain toasts unequal even with the same text and time.
    return Toast(QUuid::createUuid().toString(QUuid::WithoutBraces), std::move(text), at);
}

double Toast::lifetime() const {
    return offer ? kOfferLifetime : kPlainLifetime;
}

// One payload from this list is enough; a toast holding only undoRule, undoNext or
// firstThingBefore, for example, gives false.
bool Toast::canUndo() const {
    return undo.has_value() || !undoAlso.empty() || undoAdded.has_value() || undoHold.has_value() ||
           !undoCalendar.empty() || !undoMoves.empty() || undoTaught.has_value() || undoLinear.has_value() ||
           undoJoin.has_value() || undoBroughtBack.has_value();
}

// Each field expands to one && term after the leading true, so a field added to BRX_TOAST_FIELDS
// joins the comparison by itself.
#define BRX_TOAST_FIELD_EQUALS(Type, name, ...) &&codec::fieldEquals(a.name, b.name)

bool operator==(const Toast& a, const Toast& b) {
    return true BRX_TOAST_FIELDS(BRX_TOAST_FIELD_EQUALS);
}

#undef BRX_TOAST_FIELD_EQUALS

bool toastVisible(const Toast& toast, Timestamp t) {
    const Timestamp start = toast.shownFrom.value_or(toast.at);
    // The bound is strict: with a start of 100, a plain toast is up at 104.9 and gone at 105, and
    // one with an offer is gone at 108.
    return t - start < toast.lifetime();
}

} // namespace brx
