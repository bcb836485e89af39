#pragma once

// Taking a toast's offer (sending/AppModelToastOffers.cpp).

namespace brx {
class AppModel;
class ToastOffer;
} // namespace brx

namespace brx::sending {

// Does what the toast's offer offers; an offer whose operation shows no toast
// of its own takes the current toast away.
void acceptOffer(AppModel& model, const ToastOffer& offer);

} // namespace brx::sending
