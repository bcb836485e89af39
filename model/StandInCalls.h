#pragma once

// What the least versions of operations not built yet were asked to do, kept
// per model so that the tests of their callers can see each call: the
// operation's name and its arguments as text, in the order of the calls.

#include <QString>
#include <QStringList>
#include <vector>

namespace brx {

class AppModel;

struct StandInCall {
    QString operation;
    QStringList arguments;
    friend bool operator==(const StandInCall&, const StandInCall&) = default;
};

// Notes one call of the stand-in `operation`.
void recordStandInCall(AppModel& model, const QString& operation, const QStringList& arguments);
// The calls noted so far, oldest first.
std::vector<StandInCall> standInCalls(const AppModel& model);

} // namespace brx
