#pragma once

// Taking a toast's offer (day/ToastOffers.cpp).

namespace brx {
class AppModel;
class ToastOffer;
} // namespace brx

namespace brx::day {

// Does what the toast's offer offers; an offer whose operation shows no toast
// of its own takes the current toast away.
void acceptOffer(AppModel& model, const ToastOffer& offer);

} // namespace brx::day
