#pragma once

#include <QCoro/QCoroTask>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Phone answers (agents/PhoneAnswersTick.cpp): expired questions
// dropped, the phone's answers taken every 2 s while one was relayed.
void phoneAnswersTick(AppModel& model);
QCoro::Task<> takePhoneAnswers(AppModel& model);

} // namespace brx::agents
