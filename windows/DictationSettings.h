#pragma once

// The voice typing rows of the settings window's General tab: the switch
// (named after the hold key), while it is on the state of dictation (its
// setup note, "Ready…", or the button that gets it ready), the microphone
// and learning switches and the speech model's licences; the call notes
// switch while the preview key is set; and, once something was dictated,
// copying the last dictation and clearing the recent ones.
//
// A switch acts when the user flips it, not when the rows first show: each
// change of a setting runs the hot keys' registration (which starts or
// stops the dictation key watch), and turning one on gets speech ready.

#include "state/Preferences.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class Dictation;

class DictationSettingsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(bool dictationOn READ dictationOn NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString statusButton READ statusButton NOTIFY changed)
    Q_PROPERTY(bool avoidsBluetooth READ avoidsBluetooth NOTIFY changed)
    Q_PROPERTY(bool learnsFixes READ learnsFixes NOTIFY changed)
    Q_PROPERTY(bool licencesShown READ licencesShown NOTIFY changed)
    Q_PROPERTY(bool callNotesShown READ callNotesShown NOTIFY changed)
    Q_PROPERTY(bool meetingNotes READ meetingNotes NOTIFY changed)
    Q_PROPERTY(QString callNotesNote READ callNotesNote NOTIFY changed)
    Q_PROPERTY(bool historyShown READ historyShown NOTIFY changed)
    Q_PROPERTY(int gap READ gap CONSTANT)

  public:
    explicit DictationSettingsView(QObject* parent = nullptr);
    ~DictationSettingsView() override;

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model and the dictation, without a
    // settings window (by default the process's dictation).
    void setModel(AppModel& model, Dictation& dictation);

    int gap() const { return 8; }
    // The rows' words: the switch labels (with the hold key's name) and
    // their hover help, the buttons.
    QVariantMap texts() const;
    bool dictationOn() const;
    // The status line while voice typing is on: the setup note, else the
    // ready line; empty when a button stands in its place.
    QString status() const;
    // "Get the speech model…" (the key is watched, the model missing) or
    // "Start watching the key…" (it is not watched); empty when a status
    // line shows or voice typing is off.
    QString statusButton() const;
    bool avoidsBluetooth() const;
    bool learnsFixes() const;
    bool licencesShown() const;
    bool callNotesShown() const;
    bool meetingNotes() const;
    // Under the call notes switch: the setup note, while call notes are on
    // and voice typing is off.
    QString callNotesNote() const;
    bool historyShown() const;

    // A switch by its key: "dictation", "avoidsBluetooth", "learnsFixes",
    // "meetingNotes".
    Q_INVOKABLE void setSwitch(const QString& key, bool on);
    // The status button: gets dictation ready.
    Q_INVOKABLE void setUp();
    Q_INVOKABLE void openLicences();
    Q_INVOKABLE void copyLast();
    Q_INVOKABLE void clearRecent();

    // Seams: the licences file (by default the installed one), opening a
    // file, putting text on the clipboard.
    std::function<std::optional<QString>()> licenceFile;
    std::function<void(const QString& path)> openFile;
    std::function<void(const QString& text)> copyText;

  signals:
    void changed();

  private:
    void follow(AppModel* model, Dictation* dictation);
    void getReady(bool forTyping);
    DictationHoldKey holdKey() const;
    std::optional<QString> setupNote() const;

    SettingsView* view_ = nullptr;
    AppModel* model_ = nullptr;
    QPointer<Dictation> dictation_;
    std::vector<QMetaObject::Connection> watching_;
};

} // namespace brx::windows
