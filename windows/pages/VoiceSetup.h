#pragma once

// What voice typing needs and whether it is ready: the checklist of the
// microphone, the hold key's watch and the speech model, each with its
// button while it is missing; the line that says the engine is warming up
// or ready; the hold-key row with its key cap and menu; and the microphone
// section's two switches (windows/qml/VoiceSetup.qml, VoiceReadiness.qml,
// VoiceHoldKey.qml, VoiceMicrophone.qml, KeyCap.qml). Everything follows
// the dictation and the settings live.

#include "foundation/SoonOnce.h"
#include "speech/DictationKeyWatcher.h"
#include "state/SettingsRecords.h"
#include "windows/pages/VoiceDictation.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

namespace brx {
class AppModel;
class ChangeHandler;
struct Preferences;
} // namespace brx

namespace brx::windows {

// A fraction as a whole percentage: not finite gives 0; otherwise clamped to
// 0…1, times 100, rounded down (0.427 gives 42, 0.999 gives 99).
int wholePercent(double fraction);

using speech::holdKeyLongLabel;
using speech::holdKeyShortLabel;

// One step of the checklist.
struct VoiceSetupStep {
    enum class Kind { microphone, accessibility, speechModel };
    Kind kind = Kind::microphone;
    QString title;
    bool done = false;
    // The button while the step is missing; empty for none.
    QString button;
    // A line under the title; empty for none.
    QString note;
    // While the speech model downloads: the bar's fraction and "42%".
    bool downloading = false;
    double progress = 0;
    QString percent;
    // "Microphone, needed".
    QString accessibleName;
    friend bool operator==(const VoiceSetupStep&, const VoiceSetupStep&) = default;
};
// The checklist; the Accessibility step only when the dictation types into
// other applications (`typing`).
std::vector<VoiceSetupStep> voiceSetupSteps(const DictationFields& fields, bool typing);

// The readiness line: nothing until everything is set up, then the warming
// line until the engine is warm, then the ready line for the first three
// dictations typed.
enum class VoiceReadiness { none, warming, ready };
VoiceReadiness voiceReadiness(const DictationFields& fields, qint64 dictationsTyped);

class VoiceSetupView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the voice typing page")
    // The checklist's rows: each {title, done, button, note, downloading,
    // progress, percent, accessibleName}.
    Q_PROPERTY(QVariantList steps READ steps NOTIFY changed)
    // The readiness line: shown, warming (a spinner) or ready (the check),
    // its title and note.
    Q_PROPERTY(bool readinessShown READ readinessShown NOTIFY changed)
    Q_PROPERTY(bool warming READ warming NOTIFY changed)
    Q_PROPERTY(QString readinessTitle READ readinessTitle NOTIFY changed)
    Q_PROPERTY(QString readinessNote READ readinessNote NOTIFY changed)
    // The hold key: the key cap's label, the menu's keys and the chosen one.
    Q_PROPERTY(QString keyCapLabel READ keyCapLabel NOTIFY changed)
    Q_PROPERTY(QStringList keyLabels READ keyLabels CONSTANT)
    Q_PROPERTY(int chosenKey READ chosenKey NOTIFY changed)
    Q_PROPERTY(QString handsFreeHelp READ handsFreeHelp NOTIFY changed)
    // The microphone section's switches.
    Q_PROPERTY(bool avoidsBluetooth READ avoidsBluetooth NOTIFY changed)
    Q_PROPERTY(bool softSounds READ softSounds NOTIFY changed)

    // Fixed words and numbers.
    Q_PROPERTY(QString holdText READ holdText CONSTANT)
    Q_PROPERTY(QString keyMenuHelp READ keyMenuHelp CONSTANT)
    Q_PROPERTY(QString keyMenuTitle READ keyMenuTitle CONSTANT)
    Q_PROPERTY(QString handsFreeText READ handsFreeText CONSTANT)
    Q_PROPERTY(QString microphoneHeading READ microphoneHeading CONSTANT)
    Q_PROPERTY(QString bluetoothTitle READ bluetoothTitle CONSTANT)
    Q_PROPERTY(QString bluetoothHelp READ bluetoothHelp CONSTANT)
    Q_PROPERTY(QString softSoundsTitle READ softSoundsTitle CONSTANT)
    // The done green, and the deeper one that reads on light paper.
    Q_PROPERTY(QColor doneGreen READ doneGreen CONSTANT)
    Q_PROPERTY(QColor doneGreenOnLight READ doneGreenOnLight CONSTANT)
    Q_PROPERTY(double stepSpacing READ stepSpacing CONSTANT)
    Q_PROPERTY(double barWidth READ barWidth CONSTANT)
    Q_PROPERTY(double percentGap READ percentGap CONSTANT)
    Q_PROPERTY(double holdRowHeight READ holdRowHeight CONSTANT)

  public:
    VoiceSetupView(AppModel& model, Dictation& dictation, bool typing, QObject* parent = nullptr);
    ~VoiceSetupView() override;

    // The steps as records (for tests: the view reads `steps`).
    const std::vector<VoiceSetupStep>& stepList() const { return steps_; }
    QVariantList steps() const;
    VoiceReadiness readiness() const { return readiness_; }
    bool readinessShown() const { return readiness_ != VoiceReadiness::none; }
    bool warming() const { return readiness_ == VoiceReadiness::warming; }
    QString readinessTitle() const;
    QString readinessNote() const;
    QString keyCapLabel() const;
    static QStringList keyLabels();
    int chosenKey() const;
    QString handsFreeHelp() const;
    bool avoidsBluetooth() const;
    bool softSounds() const;

    static QString holdText() { return QStringLiteral("Hold"); }
    static QString keyMenuHelp() { return QStringLiteral("Choose which key to hold"); }
    static QString keyMenuTitle() { return QStringLiteral("Key to hold"); }
    static QString handsFreeText() { return QStringLiteral("Double-tap for hands-free"); }
    static QString microphoneHeading() { return QStringLiteral("Microphone"); }
    static QString bluetoothTitle() {
        return QStringLiteral("Use this computer's microphone with Bluetooth headphones");
    }
    static QString bluetoothHelp() {
        return QStringLiteral("Headphones like AirPods switch to call quality while their microphone is on.");
    }
    static QString softSoundsTitle() { return QStringLiteral("Soft sounds"); }
    static QColor doneGreen() { return QColor::fromRgbF(0.18f, 0.64f, 0.48f); }
    static QColor doneGreenOnLight() { return QColor::fromRgbF(0.11f, 0.47f, 0.35f); }
    static double stepSpacing() { return 12; }
    static double barWidth() { return 120; }
    static double percentGap() { return 10; }
    static double holdRowHeight() { return 54; }

    // A step's button (by its row in `steps`).
    Q_INVOKABLE void act(int row);
    // The key menu: the key at `index` in `keyLabels`.
    Q_INVOKABLE void chooseKey(int index);
    Q_INVOKABLE void setAvoidsBluetooth(bool on);
    Q_INVOKABLE void setSoftSounds(bool on);
    // The checklist came on screen, or the application became active.
    Q_INVOKABLE void refreshMicrophone();

  signals:
    void changed();

  private:
    void recompute();

    AppModel& model_;
    Dictation& dictation_;
    bool typing_;
    std::vector<VoiceSetupStep> steps_;
    VoiceReadiness readiness_ = VoiceReadiness::none;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

// Changes the settings through the model and asks for their save soon.
void changeVoiceSettings(AppModel& model, const std::function<void(Preferences&)>& change);

} // namespace brx::windows
