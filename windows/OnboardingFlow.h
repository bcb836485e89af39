#pragma once

// One run through the first-run flow of the full look, for the welcome
// window: the page on screen and the pages of this run, moving between them,
// the state the pages share, resuming at the saved page, usage events and
// the finish that swaps the welcome window for the main window. The pages
// read and write the state through the properties below; only go, advance
// and goBack change the page.

#include "windows/OnboardingPage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <utility>

namespace brx {
class AppModel;
class UserDefaults;
} // namespace brx

namespace brx::windows {

// What both first runs share in handling their pages.
//
// "BrenvixWelcomeStep" in the user defaults, which chooses the first page:
// whether the key is there, and its value when that is a whole number. Each
// run reads the number as its own pages go.
struct WelcomeStepKey {
    bool present = false;
    std::optional<qint64> number;
};
WelcomeStepKey welcomeStepKey(const UserDefaults* defaults);
// The first name taken from the account's full name while the settings have
// none.
void takeFirstNameFromAccount(AppModel& model);
// The page on screen, by its case name, in the usage events.
void reportOnboardingStep(AppModel& model, const QString& page);
// A move to the page of stored number `number`: kept as the page to resume
// at, and reported.
void keepOnboardingStep(AppModel& model, qint64 number, const QString& page);
// Sets `field` to `value`; true when that changed it.
template <class Field, class Value> bool changeField(Field& field, Value&& value) {
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    return true;
}

class OnboardingFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window registry with the model")

    // The page on screen, by case name, and the direction of the last move.
    Q_PROPERTY(QString step READ stepName NOTIFY stepChanged)
    Q_PROPERTY(bool goingForward READ goingForward NOTIFY stepChanged)
    Q_PROPERTY(QString furthest READ furthestName NOTIFY stepChanged)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)

    // The look and motion the window is drawn in.
    Q_PROPERTY(bool glass READ glass NOTIFY changed)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)

    // The state the pages share.
    Q_PROPERTY(bool openAtLogin READ openAtLogin WRITE setOpenAtLogin NOTIFY changed)
    Q_PROPERTY(QStringList picked READ picked NOTIFY changed)
    Q_PROPERTY(bool placesTouched READ placesTouched NOTIFY changed)
    Q_PROPERTY(bool sampleSent READ sampleSent WRITE setSampleSent NOTIFY changed)
    // Null until the desktop answered the notification request.
    Q_PROPERTY(QVariant notificationsOn READ notificationsOnValue NOTIFY changed)
    Q_PROPERTY(bool notificationsAnswered READ notificationsAnswered WRITE setNotificationsAnswered NOTIFY changed)
    Q_PROPERTY(bool requestingNotifications READ requestingNotifications NOTIFY changed)
    Q_PROPERTY(bool shortcutTried READ shortcutTried WRITE setShortcutTried NOTIFY changed)
    Q_PROPERTY(bool iconHidden READ iconHidden WRITE setIconHidden NOTIFY changed)
    Q_PROPERTY(bool showMoreConnections READ showMoreConnections WRITE setShowMoreConnections NOTIFY changed)
    // What the user types on the people page.
    Q_PROPERTY(QString typedPerson READ typedPerson WRITE setTypedPerson NOTIFY changed)
    Q_PROPERTY(bool personFieldFocused READ personFieldFocused WRITE setPersonFieldFocused NOTIFY changed)
    // The coding agent ("claude", "codex", …) whose hooks wait for a yes; empty: none.
    Q_PROPERTY(QString confirmingAgent READ confirmingAgent WRITE setConfirmingAgent NOTIFY changed)
    Q_PROPERTY(QString confirmingFile READ confirmingFile NOTIFY changed)
    // The connection setup sheet on show, by case name; empty: none.
    Q_PROPERTY(QString setup READ setup WRITE setSetup NOTIFY changed)

    Q_PROPERTY(bool quickFirstRun READ quickFirstRun NOTIFY changed)
    Q_PROPERTY(bool gmailConnected READ gmailConnected NOTIFY changed)

  public:
    explicit OnboardingFlow(AppModel& model, QObject* parent = nullptr);
    ~OnboardingFlow() override;

    AppModel& model() const { return model_; }

    OnboardingPage step() const { return step_; }
    QString stepName() const { return pageName(step_); }
    bool goingForward() const { return goingForward_; }
    OnboardingPage furthest() const { return furthest_; }
    QString furthestName() const { return pageName(furthest_); }
    std::vector<OnboardingPage> shown() const;
    int pageIndex() const;
    int pageCount() const;
    double progress() const;

    bool glass() const;
    bool reduceMotion() const;

    bool openAtLogin() const { return openAtLogin_; }
    void setOpenAtLogin(bool on);
    QStringList picked() const { return picked_; }
    void setPicked(const QStringList& keys);
    bool placesTouched() const { return placesTouched_; }
    void setPlacesTouched(bool touched);
    bool sampleSent() const { return sampleSent_; }
    void setSampleSent(bool sent);
    std::optional<bool> notificationsOn() const { return notificationsOn_; }
    QVariant notificationsOnValue() const { return notificationsOn_ ? QVariant(*notificationsOn_) : QVariant(); }
    void setNotificationsOn(std::optional<bool> on);
    bool notificationsAnswered() const { return notificationsAnswered_; }
    void setNotificationsAnswered(bool answered);
    bool requestingNotifications() const { return requestingNotifications_; }
    void setRequestingNotifications(bool requesting);
    bool shortcutTried() const { return shortcutTried_; }
    void setShortcutTried(bool tried);
    bool iconHidden() const { return iconHidden_; }
    void setIconHidden(bool hidden);
    bool showMoreConnections() const { return showMoreConnections_; }
    void setShowMoreConnections(bool more);
    QString typedPerson() const { return typedPerson_; }
    void setTypedPerson(const QString& text);
    bool personFieldFocused() const { return personFieldFocused_; }
    void setPersonFieldFocused(bool focused);
    QString confirmingAgent() const { return confirmingAgent_; }
    void setConfirmingAgent(const QString& agent);
    // The hooks file of the agent asked about, as the user knows it.
    QString confirmingFile() const;
    QString setup() const { return setup_; }
    void setSetup(const QString& sheet);

    bool quickFirstRun() const;
    bool gmailConnected() const;

    // Moving through the flow.
    Q_INVOKABLE void go(const QString& page);
    void go(OnboardingPage page);
    Q_INVOKABLE void advance();
    Q_INVOKABLE void goBack();
    // "Add" in the question before an agent's hooks are written.
    Q_INVOKABLE void addAgentHooks(const QString& source);
    void finish();

    // The window shows the flow (every time it is shown): brought to the
    // front, the name and places taken from the settings, the saved page
    // resumed, and the page reported.
    void appeared();
    // The window went away: no more practice of the shortcut, and a run that
    // reached the notifications page unanswered asks for notifications once.
    void disappeared();
    // The window is visible and not minimised; the shortcut is practised
    // only then, on the home page.
    void setOnScreen(bool onScreen);
    bool onScreen() const { return onScreen_; }

    // Asks the desktop whether notifications may be sent and takes its
    // answer (a notification server answers: on).
    void requestNotifications();

    // What the window does when the flow ends: close the welcome window, open
    // the main window and bring it forward. And how it comes to the front.
    std::function<void()> swapWindows;
    std::function<void()> bringToFront;

    // The problem recorded when the login item cannot be changed.
    static QString loginItemProblem();

  signals:
    void stepChanged();
    void changed();

  private:
    // The saved page, the name and the places, read again from the settings.
    void takeSettings();
    void afterStepChange();
    void settingsChanged();
    void leaveCurrentPage();
    void closeSentSample();
    void updatePractising();
    void save();

    AppModel& model_;
    // Between appearing and disappearing: every change of the settings is
    // saved then.
    bool visible_ = false;
    bool onScreen_ = false;
    bool practising_ = false;
    // What the settings said when last looked at, to tell their changes.
    QStringList seenSources_;
    bool seenServerReads_ = false;
    OnboardingPage step_ = OnboardingPage::welcome;
    bool goingForward_ = true;
    OnboardingPage furthest_ = OnboardingPage::welcome;
    bool openAtLogin_ = true;
    QStringList picked_;
    bool placesTouched_ = false;
    bool sampleSent_ = false;
    std::optional<bool> notificationsOn_;
    bool notificationsAnswered_ = false;
    bool requestingNotifications_ = false;
    bool shortcutTried_ = false;
    bool iconHidden_ = false;
    bool showMoreConnections_ = false;
    QString typedPerson_;
    bool personFieldFocused_ = false;
    QString confirmingAgent_;
    QString setup_;
};

} // namespace brx::windows
