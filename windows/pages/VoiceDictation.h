#pragma once

// The dictation as the Voice typing pages see it: what it knows of its setup
// (a microphone, the hold key being watched, the speech model and its
// download, whether the engine is warm), the recent dictations, and the
// setup operations the pages call. One object serves the process; tests make
// their own and set its fields.
//
// Linux has no prompts for these: the microphone counts as allowed when an
// input device exists, and the hold key is watched by the X11 key watcher,
// which never runs on Wayland.
//
// The process's object follows the dictation controller (speech/Dictation):
// its fields, the hold key's watch, getting speech ready and the history are
// the controller's. A build that names a speech model to download fetches
// it there, its progress shown; otherwise the model comes with the
// pocketsphinx-en-us package.

#include "foundation/Timestamp.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::speech {
class Dictation;
}

namespace brx::windows {

// The setup fields the pages read, as one value.
struct DictationFields {
    bool hasMicrophone = false;
    bool isListeningForKey = false;
    // The fraction of a running speech-model download; none while none runs.
    std::optional<double> downloadProgress = std::nullopt;
    // The last setup message; one that begins with "Couldn't" marks a
    // failed attempt to get the speech model.
    std::optional<QString> setupNote = std::nullopt;
    bool isWarm = false;
    bool modelIsPresent = false;
    // Wayland: the hold key cannot be watched there.
    bool onWayland = false;
    friend bool operator==(const DictationFields&, const DictationFields&) = default;
};

// The speech model's licence notices installed with the program
// ("SpeechNotices.txt" among its data), or none.
std::optional<QString> installedSpeechLicences();

// Whether the setup note marks a failed attempt to get the speech model.
bool setupFailed(const DictationFields& fields);

// One dictation typed, with the application it went into (its desktop id).
struct DictationEntry {
    Timestamp at;
    QString text;
    std::optional<QString> app = std::nullopt;
    friend bool operator==(const DictationEntry&, const DictationEntry&) = default;
};

class Dictation : public QObject {
    Q_OBJECT
  public:
    explicit Dictation(QObject* parent = nullptr);
    ~Dictation() override;

    static Dictation& shared();
    // Shows `controller`'s fields and history from now on, and hands it the
    // key watch, getting speech ready and clearing the history.
    void follow(speech::Dictation& controller);

    const DictationFields& fields() const { return fields_; }
    void setFields(const DictationFields& fields);
    // The recent dictations, oldest first.
    const std::vector<DictationEntry>& history() const { return history_; }
    void setHistory(std::vector<DictationEntry> history);

    // The microphone step: reads again whether an input device exists.
    void askForMicrophone();
    // Re-reads the input devices and writes `hasMicrophone` when it differs.
    void refreshMicrophone();
    // The Accessibility step: starts watching the hold key when it is not
    // watched yet (never on Wayland).
    void askForAccessibility();
    // Dictation turned on or off: watches the hold key or stops.
    void applySetting(bool on);
    // Gets the speech model when it is missing. The download counts as
    // running from the call on, before anything is awaited, so a second call
    // meanwhile returns at once and one download is made.
    QCoro::Task<> getSpeechReady();
    // Gets ready for a start that lacked the speech model or the microphone
    // (the meeting notes'): reads the input devices again and, when one
    // exists, gets the speech model ready. Returns at once.
    void prepare();
    // Empties the recent dictations.
    void clearHistory();
    // The name of the application `app` (from its desktop file); none when
    // it is not known.
    std::optional<QString> appName(const std::optional<QString>& app) const;

    // Seams. Whether an input device exists (by default: the sound system
    // lists a capture device).
    std::function<bool()> inputDeviceExists;
    // Starts watching the hold key; true when it is watched (by default the
    // X11 key watcher).
    std::function<bool()> startKeyWatch;
    std::function<void()> stopKeyWatch;
    // Fetches the speech model, reporting its progress as a fraction; true
    // when the model is in place.
    std::function<QCoro::Task<bool>(std::function<void(double)> progress)> fetchSpeechModel;

  signals:
    void changed();

  private:
    DictationFields fields_;
    std::vector<DictationEntry> history_;
    void mirror();

    QPointer<speech::Dictation> controller_;
};

} // namespace brx::windows
