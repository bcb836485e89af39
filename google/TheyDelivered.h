#pragma once

// Whether a message delivers what the user waits on from its writer: the
// plain follow-up cards waiting on that person close when it does.

#include "foundation/Timestamp.h"
#include "model/records/Person.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::google {

// `person` wrote `text` at `at` in `source` ("Slack"); `messageKey` names
// the message (channel + ":" + ts), so each card is asked about it once.
// Reports nothing back and never fails.
QCoro::Task<void> checkTheyDelivered(AppModel& model, Person person, QString text, QString source, Timestamp at,
                                     QString messageKey);

} // namespace brx::google
