#pragma once

// The operations of areas not built yet that were asked for: their least
// versions note each call here (the operation's name and the card's id), so
// that the tests of the callers can see that the call was made. Kept on the
// model for the run only; nothing is saved.

#include <QObject>
#include <QString>
#include <vector>

namespace brx {

class AppModel;

struct StandInCall {
    QString operation;
    QString id;
    friend bool operator==(const StandInCall&, const StandInCall&) = default;
};

class StandInCalls : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    // The calls of `model`, made with it on first use.
    static StandInCalls& of(AppModel& model);
    void note(QString operation, QString id) { calls_.push_back({std::move(operation), std::move(id)}); }
    const std::vector<StandInCall>& calls() const { return calls_; }

  private:
    std::vector<StandInCall> calls_;
};

} // namespace brx
