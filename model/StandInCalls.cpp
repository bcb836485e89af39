/*
 * Keeps each model's calls in a named child object of the model, so the log is deleted with it.
 * The first record creates the log; reading never does and gives an empty list instead.
 */
#include "model/StandInCalls.h"

#include "model/ModelParts.h"

#include <QObject>
#include <vector>

namespace brx {

namespace {

// The calls of one model, a child object of it.
class StandInCallLog : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    std::vector<StandInCall> calls;
};

const QString kLogName = QStringLiteral("brenvix.standInCalls");

// The typed search tells classes apart by their meta-object, which is why the log class carries
// Q_OBJECT and the moc output is included at the end.
StandInCallLog* findLog(const AppModel& model) {
    return modelObject(model)->findChild<StandInCallLog*>(kLogName, Qt::FindDirectChildrenOnly);
}

} // namespace

void recordStandInCall(AppModel& model, const QString& operation, const QStringList& arguments) {
    StandInCallLog* log = findLog(model);
    if (!log) {
        log = new StandInCallLog(modelObject(model));
        log->setObjectName(kLogName);
    }
    log->calls.push_back({operation, arguments});
}

std::vector<StandInCall> standInCalls(const AppModel& model) {
    const StandInCallLog* log = findLog(model);
    return log ? log->calls : std::vector<StandInCall>{};
}

} // namespace brx

#include "StandInCalls.moc"
