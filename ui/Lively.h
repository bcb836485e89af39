#pragma once

// Liveliness of live drawing: a flag that turns on for a set length of time
// each time a stretch begins awake (its window in use and no reduced motion)
// and is never on otherwise. A stretch is the pair (awake, trigger): any
// change of it ends the stretch running and starts a new one. The length is
// waited on the clock's continuous time, on the injectable clock.
//   Lively { inUse: WindowWatch.inUse; reduceMotion: Appearance.reduceMotion
//            length: 16 }  -> lively

#include "foundation/Clock.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace brx {

class Lively : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool inUse READ inUse WRITE setInUse NOTIFY inputsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY inputsChanged)
    Q_PROPERTY(double length READ length WRITE setLength NOTIFY inputsChanged)
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY inputsChanged)
    Q_PROPERTY(bool lively READ lively NOTIFY livelyChanged)

  public:
    explicit Lively(QObject* parent = nullptr);

    // The clock of the waits (the system's unless a test sets another).
    void setClock(Clock& clock) { clock_ = &clock; }

    bool inUse() const { return inUse_; }
    void setInUse(bool inUse);
    bool reduceMotion() const { return reduceMotion_; }
    void setReduceMotion(bool reduceMotion);
    double length() const { return length_; }
    void setLength(double seconds);
    QVariant trigger() const { return trigger_; }
    void setTrigger(const QVariant& trigger);
    bool lively() const { return lively_; }

    bool awake() const { return inUse_ && !reduceMotion_; }

    // Starts the first stretch (made from C++ without QML, call it once the
    // inputs are set).
    void begin();

    void classBegin() override {}
    void componentComplete() override { begin(); }

  signals:
    void inputsChanged();
    void livelyChanged();

  private:
    // Starts a new stretch when (awake, trigger) differ from the last one.
    void stretchMayHaveChanged();
    void startStretch();
    void setLively(bool lively);

    Clock* clock_;
    bool inUse_ = false;
    bool reduceMotion_ = false;
    double length_ = 16;
    QVariant trigger_ = true;
    bool lively_ = false;
    bool begun_ = false;
    bool lastAwake_ = false;
    QVariant lastTrigger_;
    // Bumped with each stretch: the wait of an earlier one is cancelled.
    quint64 stretch_ = 0;
};

} // namespace brx
