#pragma once

#include "foundation/Timestamp.h"
#include "model/records/Meeting.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::day {

// Carrying out a booking (day/Booking.cpp): the invitation
// sent or the meeting moved.
QCoro::Task<> completeBooking(AppModel& model, QString card, DateInterval slot,
                              std::optional<Meeting> moving);

// Booking a time (day/Booking.cpp).
void book(AppModel& model, const QString& card, const DateInterval& slot);
void cancelBooking(AppModel& model, const QString& card);

} // namespace brx::day
