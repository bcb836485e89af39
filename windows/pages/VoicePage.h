#pragma once

// The page of the Voice typing home (windows/qml/VoiceTypingPage.qml). Off, it
// is an introduction with the demo and "Turn on Voice typing". On, a sheet
// whose status says what is missing or that voice typing is ready, with the
// setup checklist while something is missing, the readiness line, a field
// to try it, the hold key, the user's words, the microphone switches and the
// recent dictations, and a menu of further actions. Made anew each time the
// page is shown: what is typed into the try-it field lives as long as it.

#include "foundation/SoonOnce.h"
#include "state/SettingsRecords.h"
#include "windows/pages/PageBlocks.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace brx {
class AppModel;
class ChangeHandler;
} // namespace brx

namespace brx::windows {

class Dictation;
struct DictationFields;
class VoiceDemoView;
class VoiceRecentView;
class VoiceSetupView;
class VoiceWordsState;
Q_MOC_INCLUDE("windows/pages/VoiceDemo.h")
Q_MOC_INCLUDE("windows/pages/VoiceRecent.h")
Q_MOC_INCLUDE("windows/pages/VoiceSetup.h")
Q_MOC_INCLUDE("windows/pages/VoiceWords.h")

// The sheet's status: the first thing missing, the download's progress,
// else "Ready".
DoorStatus voiceHeaderStatus(const DictationFields& fields);
// The try-it field's hint while it is empty.
QString voiceTryHint(const DictationFields& fields, DictationHoldKey key);

class VoicePageView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page frame")
    Q_PROPERTY(brx::windows::PageLookView* look READ look CONSTANT)
    Q_PROPERTY(brx::windows::VoiceSetupView* setup READ setup CONSTANT)
    Q_PROPERTY(brx::windows::VoiceWordsState* words READ words CONSTANT)
    Q_PROPERTY(brx::windows::VoiceRecentView* recent READ recent CONSTANT)
    Q_PROPERTY(brx::windows::VoiceDemoView* demo READ demo CONSTANT)
    // Voice typing is on: the sheet; off: the introduction.
    Q_PROPERTY(bool on READ on NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool statusOn READ statusOn NOTIFY changed)
    Q_PROPERTY(bool showsSetup READ showsSetup NOTIFY changed)
    Q_PROPERTY(QString tryIt READ tryIt WRITE setTryIt NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    Q_PROPERTY(bool showsHint READ showsHint NOTIFY changed)
    // The more menu: each {title, separator}; a pick comes back by index.
    Q_PROPERTY(QVariantList menuItems READ menuItems NOTIFY changed)
    Q_PROPERTY(bool askingClear READ askingClear WRITE setAskingClear NOTIFY changed)

    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString turnOnText READ turnOnText CONSTANT)
    Q_PROPERTY(QString explainer READ explainer CONSTANT)
    Q_PROPERTY(QString tryItHeading READ tryItHeading CONSTANT)
    Q_PROPERTY(QString clearTitle READ clearTitle CONSTANT)
    Q_PROPERTY(QString clearButton READ clearButton CONSTANT)
    Q_PROPERTY(QString cancelButton READ cancelButton CONSTANT)

  public:
    VoicePageView(AppModel& model, Dictation& dictation, QObject* parent = nullptr);
    ~VoicePageView() override;

    PageLookView* look() const { return look_; }
    VoiceSetupView* setup() const { return setup_; }
    VoiceWordsState* words() const { return words_; }
    VoiceRecentView* recent() const { return recent_; }
    VoiceDemoView* demo() const { return demo_; }
    bool on() const;
    QString statusText() const { return status_.text; }
    bool statusOn() const { return status_.on; }
    bool showsSetup() const;
    QString tryIt() const { return tryIt_; }
    void setTryIt(const QString& text);
    QString hint() const;
    bool showsHint() const { return tryIt_.isEmpty(); }
    QVariantList menuItems() const;
    // The menu's entries by what they do, in order.
    enum class MenuAction { copyLast, clear, licences, divider, turnOff };
    std::vector<MenuAction> menuActions() const;
    bool askingClear() const { return askingClear_; }
    void setAskingClear(bool asking);

    static QString title() { return QStringLiteral("Voice typing"); }
    static QString turnOnText() { return QStringLiteral("Turn on Voice typing"); }
    static QString explainer() {
        return QStringLiteral("Hold a key and talk, and your words are typed wherever you're writing. Fix a word once "
                              "and it's spelled right from then on.");
    }
    static QString tryItHeading() { return QStringLiteral("Try it"); }
    static QString clearTitle() { return QStringLiteral("Clear what you've said this week?"); }
    static QString clearButton() { return QStringLiteral("Clear"); }
    static QString cancelButton() { return QStringLiteral("Cancel"); }

    Q_INVOKABLE void turnOn();
    Q_INVOKABLE void turnOff();
    Q_INVOKABLE void chooseMenu(int index);
    // The confirmation's "Clear".
    Q_INVOKABLE void clearRecent();
    // Escape: back to Today.
    Q_INVOKABLE void back();

    // Seams. The speech model's licence notices, when installed.
    std::function<std::optional<QString>()> licenceFile;
    std::function<void(const QString&)> copyText;
    std::function<void(const QString&)> openFile;

  signals:
    void changed();

  private:
    void recompute();

    AppModel& model_;
    Dictation& dictation_;
    PageLookView* look_;
    VoiceSetupView* setup_;
    VoiceWordsState* words_;
    VoiceRecentView* recent_;
    VoiceDemoView* demo_;
    DoorStatus status_;
    QString tryIt_;
    bool askingClear_ = false;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce recomputeSoon_{this, [this] { recompute(); }};
};

} // namespace brx::windows
