#include "day/Booking.h"

#include "model/AppModel.h"
#include "model/FieldIds.h"

#include <QLoggingCategory>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcBooking, "brenvix.day")

} // namespace

void day::book(AppModel&, const QString& card, const DateInterval& slot) {
    Q_UNUSED(card);
    Q_UNUSED(slot);
    // Still missing: booking a time and sending the invitation are not built
    // yet; nothing is put on the calendar.
    qCInfo(lcBooking) << "Brenvix: booking a time is not built yet";
}

void day::cancelBooking(AppModel&, const QString& card) {
    Q_UNUSED(card);
    // Still missing: pending bookings are not built yet, so there is none to
    // stop.
    qCInfo(lcBooking) << "Brenvix: booking a time is not built yet";
}

// Still missing: carrying out a booking (checking that the slot is still
// free, then sending the invitation or moving the meeting, with their
// notices); until then nothing is put on the calendar.
QCoro::Task<> day::completeBooking(AppModel&, QString card, DateInterval slot,
                                   std::optional<Meeting> moving) {
    Q_UNUSED(slot);
    Q_UNUSED(moving);
    qCInfo(lcBooking).noquote() << "Brenvix: booking a time is not built yet; card" << card << "was not booked";
    co_return;
}

} // namespace brx
