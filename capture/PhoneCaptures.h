#pragma once

// Phone capture: a shortcut on the phone sends a line to the service under a
// capture key, and this computer takes the waiting lines about once a minute
// and adds each one to the list as a captured line. Making the key switches
// the feature on; switching it off deletes the key on the service.
//
// The service is never told which lines were taken. Lines taken wait in a
// small sealed file until each has been added, so a quit while one is being
// added loses none of the rest; they are added before the next call. A file
// read before the local data key came is read again once it comes: the
// lines taken meanwhile follow the ones it holds, and a pending drop set or
// ended meanwhile wins over the file's.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <variant>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

// What making a capture key ends in.
struct CaptureKeyOutcome {
    // The service made a key; the feature is now on.
    struct Made {
        QString key;
        friend bool operator==(const Made&, const Made&) = default;
    };
    // No service session is stored.
    struct SignedOut {
        friend bool operator==(const SignedOut&, const SignedOut&) = default;
    };
    // The service answered 503: it does not offer capture.
    struct NotSwitchedOn {
        friend bool operator==(const NotSwitchedOn&, const NotSwitchedOn&) = default;
    };
    // Any other failure, described.
    struct Failed {
        QString description;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    // The request went and no answer came: the service may have made a key
    // in place of the old one.
    struct Unanswered {
        friend bool operator==(const Unanswered&, const Unanswered&) = default;
    };
    std::variant<Made, SignedOut, NotSwitchedOn, Failed, Unanswered> value;
    friend bool operator==(const CaptureKeyOutcome&, const CaptureKeyOutcome&) = default;
};

// Asks the service for a capture key (POST "api/capture/key"); once made, the
// preference `phoneCaptureOn` is switched on and saved. Any failure leaves the
// preference as it was.
QCoro::Task<CaptureKeyOutcome> makeCaptureKey(AppModel& model);

// The capture key's app-wide state, one per model: whether a key is being
// made (the service keeps only the last key it made, so two requests at once
// would leave whichever answer came last shown while it may be dead), and
// whether the old key still has to be dropped at the service.
class PhoneKeyState : public QObject {
    Q_OBJECT
  public:
    static PhoneKeyState& of(AppModel& model);

    bool making() const { return making_; }
    // Starts making a key unless one is being made; `made` then tells every
    // listener the outcome, once.
    void make();
    // True while the key of a switched-off capture still works at the
    // service: its delete has not gone through yet.
    bool dropPending() const { return dropPending_; }
    void setDropPending(bool pending);

  signals:
    void makingChanged();
    void made(const brx::capture::CaptureKeyOutcome& outcome);
    void dropPendingChanged();

  private:
    PhoneKeyState(AppModel& model);
    // The captures' file waited for its key: read now, and joined with
    // what was taken and set meanwhile.
    void readWhenKeyCame();
    AppModel& model_;
    bool making_ = false;
    bool dropPending_ = false;
    // The drop was set or ended while the file waited for its key.
    bool dropSetMeanwhile_ = false;
};

// Switches `phoneCaptureOn` off and saves it, then, when a session is stored,
// deletes the key on the service (DELETE "api/capture/key"). Until a delete
// goes through, the drop stays pending (kept in the captures' file) and each
// run of `takePhoneCaptures` tries it again; making a new key ends it.
QCoro::Task<> stopPhoneCapture(AppModel& model);

// The pending drop, tried once: true when the service dropped the key (or
// nothing was pending).
QCoro::Task<bool> dropOldCaptureKey(AppModel& model);

// One run: nothing while another runs, while the feature is off (but a
// pending drop of the old key is tried), in demo mode or without a session. Lines left from an earlier run are added first; then
// the waiting lines (GET "api/capture") are taken and added one after another
// in the answer's order. Every failure is silent: the next poll tries again.
QCoro::Task<> takePhoneCaptures(AppModel& model);

} // namespace brx::capture
