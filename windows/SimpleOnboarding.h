#pragma once

// The simple look's first run, for the welcome window: three pages (connect
// the sources, who comes first, when the day starts), the page on screen and
// how it was reached, resuming at the saved page, the footer's three
// buttons and their keys, usage events, and the finish that adds the login
// item, marks onboarding done and swaps the welcome window for the main
// window. The pages read and write the state through the properties below.

#include "windows/SetupGuide.h"
#include "windows/SetupPresenter.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class QWindow;

namespace brx {
class AppModel;
class UserDefaults;
} // namespace brx

namespace brx::windows {

// The numbers are those of the full first run's pages of the same names, so
// that Preferences::onboardingStep means the same in either run.
enum class SimpleOnboardingPage { connect = 7, people = 8, day = 9 };

// The start page a number chooses: below 8 connect, 8 people, above 8 day.
SimpleOnboardingPage simplePageChosenBy(qint64 number);
// What "BrenvixWelcomeStep" in the user defaults chooses; none when the key
// is absent. A value that is no whole number counts as 0.
std::optional<SimpleOnboardingPage> simpleWelcomeStep(const UserDefaults* defaults);
// "connect", "people", "day": what usage events and the views name.
QString simplePageName(SimpleOnboardingPage page);
// 0, 1 or 2.
int simplePageIndex(SimpleOnboardingPage page);

struct SimpleFooterButton {
    QString title;
    QString help;
    bool shown = false;
    bool disabled = false;
    friend bool operator==(const SimpleFooterButton&, const SimpleFooterButton&) = default;
};

// What the primary button does.
enum class SimpleFooterAction { advance, googleSignIn, googleSetup, addTypedPerson, askForNotifications };

// What the footer is decided from.
struct SimpleFooterInputs {
    SimpleOnboardingPage page = SimpleOnboardingPage::connect;
    bool somethingConnected = false;
    bool signingInToGoogle = false;
    // The service's own Google client is built in, and a service session.
    bool builtInClient = false;
    bool serviceSession = false;
    // Any Google client to sign in with (the user's own or the built-in one).
    bool googleClient = false;
    QString typedPerson;
    bool priorityPeopleEmpty = true;
    bool requestingNotifications = false;
    // The day-start time, as the primary button of the day page names it.
    QString planTime;
};

struct SimpleFooter {
    SimpleFooterButton back;
    SimpleFooterButton skip;
    SimpleFooterButton primary;
    SimpleFooterAction action = SimpleFooterAction::advance;
    friend bool operator==(const SimpleFooter&, const SimpleFooter&) = default;
};

SimpleFooter simpleFooter(const SimpleFooterInputs& in);

class SimpleOnboardingFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the window registry with the model")

    Q_PROPERTY(QString step READ stepName NOTIFY stepChanged)
    Q_PROPERTY(bool goingForward READ goingForward NOTIFY stepChanged)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY stepChanged)
    // The header's sun and light, and the shore's, from the page's place.
    Q_PROPERTY(double sunRise READ sunRise NOTIFY stepChanged)
    Q_PROPERTY(double daylight READ daylight NOTIFY stepChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY changed)

    Q_PROPERTY(QString typedPerson READ typedPerson WRITE setTypedPerson NOTIFY changed)
    Q_PROPERTY(bool personFieldFocused READ personFieldFocused WRITE setPersonFieldFocused NOTIFY changed)
    // The connection setup sheet on show, by case name; empty: none.
    Q_PROPERTY(QString setup READ setup WRITE setSetup NOTIFY changed)
    Q_PROPERTY(QString setupTitle READ setupTitle NOTIFY changed)
    Q_PROPERTY(QString setupText READ setupText NOTIFY changed)
    // The setup guide of a sheet that asks for a paste; none otherwise.
    Q_PROPERTY(brx::windows::SetupGuideModel* setupGuide READ setupGuide NOTIFY changed)
    // The coding agent whose hooks wait for a yes; empty: none.
    Q_PROPERTY(QString confirmingAgent READ confirmingAgent WRITE setConfirmingAgent NOTIFY changed)
    Q_PROPERTY(QString confirmingFile READ confirmingFile NOTIFY changed)
    Q_PROPERTY(bool requestingNotifications READ requestingNotifications NOTIFY changed)
    Q_PROPERTY(bool notificationsAnswered READ notificationsAnswered NOTIFY changed)

    // The footer's buttons, each as {title, help, shown, disabled}.
    Q_PROPERTY(QVariantMap back READ backButton NOTIFY changed)
    Q_PROPERTY(QVariantMap skip READ skipButton NOTIFY changed)
    Q_PROPERTY(QVariantMap primary READ primaryButton NOTIFY changed)

    // The window's layout (points): its size, the header and shore heights,
    // the page area's insets, the footer's insets and spacing, the page
    // moves (ms).
    Q_PROPERTY(int windowWidth READ windowWidth CONSTANT)
    Q_PROPERTY(int windowHeight READ windowHeight CONSTANT)
    Q_PROPERTY(int horizonHeight READ horizonHeight CONSTANT)
    Q_PROPERTY(int shoreHeight READ shoreHeight CONSTANT)
    Q_PROPERTY(int pageSide READ pageSide CONSTANT)
    Q_PROPERTY(int pageTop READ pageTop CONSTANT)
    Q_PROPERTY(int footerSide READ footerSide CONSTANT)
    Q_PROPERTY(int footerEdge READ footerEdge CONSTANT)
    Q_PROPERTY(int footerSpacing READ footerSpacing CONSTANT)
    Q_PROPERTY(int moveDuration READ moveDuration CONSTANT)
    Q_PROPERTY(int fadeDuration READ fadeDuration CONSTANT)
    // How long the sky and the shore take to follow a change of page (an
    // ease in and out; none under reduced motion).
    Q_PROPERTY(int sceneDuration READ sceneDuration CONSTANT)

  public:
    explicit SimpleOnboardingFlow(AppModel& model, QObject* parent = nullptr);

    AppModel& model() const { return model_; }

    SimpleOnboardingPage step() const { return step_; }
    QString stepName() const { return simplePageName(step_); }
    bool goingForward() const { return goingForward_; }
    SimpleOnboardingPage furthest() const { return furthest_; }
    int pageIndex() const { return simplePageIndex(step_); }
    double sunRise() const;
    double daylight() const;
    bool reduceMotion() const;

    QString typedPerson() const { return typedPerson_; }
    void setTypedPerson(const QString& text);
    bool personFieldFocused() const { return personFieldFocused_; }
    void setPersonFieldFocused(bool focused);
    QString setup() const { return setup_; }
    void setSetup(const QString& sheet);
    QString setupTitle() const;
    QString setupText() const;
    SetupGuideModel* setupGuide() const { return presenter_.guide(); }
    QString confirmingAgent() const { return confirmingAgent_; }
    void setConfirmingAgent(const QString& agent);
    // The hooks file of the agent asked about, as the user knows it.
    QString confirmingFile() const;
    bool requestingNotifications() const { return requestingNotifications_; }
    bool notificationsAnswered() const { return notificationsAnswered_; }

    SimpleFooter footer() const;
    QVariantMap backButton() const;
    QVariantMap skipButton() const;
    QVariantMap primaryButton() const;

    static int windowWidth() { return 560; }
    static int windowHeight() { return 540; }
    static int horizonHeight() { return 124; }
    static int shoreHeight() { return 40; }
    static int pageSide() { return 36; }
    static int pageTop() { return 14; }
    static int footerSide() { return 30; }
    static int footerEdge() { return 18; }
    static int footerSpacing() { return 8; }
    static int moveDuration() { return 300; }
    static int fadeDuration() { return 150; }
    static int sceneDuration() { return 900; }

    // Moving through the flow.
    void move(SimpleOnboardingPage page);
    Q_INVOKABLE void advance();
    Q_INVOKABLE void goBack();
    void finish();

    // The footer's buttons; each does nothing while hidden or disabled.
    Q_INVOKABLE void pressBack();
    Q_INVOKABLE void pressSkip();
    Q_INVOKABLE void pressPrimary();
    // "Add" in the question before an agent's hooks are written.
    Q_INVOKABLE void addAgentHooks(const QString& source);
    // Return, Escape and Ctrl+[ in the welcome window: true when a button
    // took the key. None while a sheet or a question is open over the page.
    bool pressKey(int key, Qt::KeyboardModifiers modifiers);

    // The window shows the flow: brought to the front, the first name taken
    // from the account when empty, the saved page resumed, the agents' hooks
    // read again, and the page reported.
    void appeared();
    // The window went away: a run that reached the day page and answered
    // nothing asks for notifications once.
    void disappeared();
    bool shown() const { return shown_; }

    // What the window does when the flow ends (close the welcome window,
    // open the main window), and how it comes to the front.
    std::function<void()> swapWindows;
    std::function<void()> bringToFront;

  signals:
    void stepChanged();
    void changed();

  private:
    void settingsChanged();
    void askForNotifications();

    AppModel& model_;
    bool shown_ = false;
    SimpleOnboardingPage step_ = SimpleOnboardingPage::connect;
    bool goingForward_ = true;
    SimpleOnboardingPage furthest_ = SimpleOnboardingPage::connect;
    QString typedPerson_;
    bool personFieldFocused_ = false;
    QString setup_;
    QString confirmingAgent_;
    bool notificationsAnswered_ = false;
    bool requestingNotifications_ = false;
    SetupPresenter presenter_{*this, [this] { setSetup(QString()); }};
};

// Gives the window's key presses to the footer before the focused item sees
// them.
void takeSimpleFooterKeys(QWindow& window, SimpleOnboardingFlow& flow);

} // namespace brx::windows
