#pragma once

// Notes the user sends to themself, taken as entries of the list.

#include "model/records/Person.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::triage {

// Whether a message in the user's Slack conversation with themself (its
// text made plain) is a note to take; `people` are the people the system
// knows.
bool isCaptureText(const QString& text, const std::vector<Person>& people);
// Takes one captured line into the list.
QCoro::Task<void> takeCapture(AppModel& model, QString text);

} // namespace brx::triage
