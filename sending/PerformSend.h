#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// Sending a card whose undo window has ended (sending/PerformSend.cpp).
QCoro::Task<> performSend(AppModel& model, QString id);

} // namespace brx::sending
