#pragma once

// The three pages of the simple look's first run, for their views: the
// connect page (Gmail, Slack and the coding agents, the reading line, the
// terms line), the people page (the field, the people put first and the
// people of the week to tap) and the day page (the mock morning notification
// with the name and the day-start time, which both edit the settings).

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "service/AgentPrompts.h"
#include "windows/PersonChipRows.h"
#include "windows/SimpleOnboarding.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <memory>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Person;
} // namespace brx

namespace brx::windows {

Q_MOC_INCLUDE("windows/SimpleOnboarding.h")

// What the connect page's Gmail row shows, and its title line.
struct SimpleGmailFacts {
    // Preferences::serverGmail: the service reads these addresses.
    std::vector<QString> serverGmail;
    // The first connected account's address ("" for one without); none
    // while no account is connected.
    std::optional<QString> account;
    bool somethingConnected = false;
    bool builtInClient = false;
    bool serviceSession = false;
    bool googleClient = false;
};

enum class SimpleGmailTrailing { connected, none, signIn, setUp };

struct SimpleGmailRow {
    QString title;
    QString detail;
    SimpleGmailTrailing trailing = SimpleGmailTrailing::none;
    QString buttonTitle;
    QString buttonHelp;
    friend bool operator==(const SimpleGmailRow&, const SimpleGmailRow&) = default;
};
SimpleGmailRow simpleGmailRow(const SimpleGmailFacts& facts);
// "By continuing, …", "By signing in with Google, …" or "By connecting
// Google, you agree to Brenvix's".
QString simpleTermsOpening(const SimpleGmailFacts& facts);
// The page's title: welcome back when the service reads Gmail, else the
// newcomer's.
QString simpleConnectTitle(const AppModel& model);

// A page's model base: the flow it belongs to, and one `changed` when the
// flow, the settings or the sources change.
class SimpleOnboardingPageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(brx::windows::SimpleOnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)

  public:
    explicit SimpleOnboardingPageModel(QObject* parent = nullptr);
    ~SimpleOnboardingPageModel() override;

    SimpleOnboardingFlow* flow() const { return flow_; }
    void setFlow(SimpleOnboardingFlow* flow);

  signals:
    void flowChanged();
    void changed();

  protected:
    AppModel* model() const;
    // Reads the page's state again; then `changed` goes out.
    virtual void refresh() {}

  private:
    void again();

    QPointer<SimpleOnboardingFlow> flow_;
    std::vector<QMetaObject::Connection> watching_;
};

class SimpleOnboardingConnect : public SimpleOnboardingPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString gmailTitle READ gmailTitle NOTIFY changed)
    Q_PROPERTY(QString gmailDetail READ gmailDetail NOTIFY changed)
    // "connected", "none", "signIn" or "setUp".
    Q_PROPERTY(QString gmailTrailing READ gmailTrailing NOTIFY changed)
    Q_PROPERTY(QString gmailButtonTitle READ gmailButtonTitle NOTIFY changed)
    Q_PROPERTY(QString gmailButtonHelp READ gmailButtonHelp NOTIFY changed)
    Q_PROPERTY(bool slackConnected READ slackConnected NOTIFY changed)
    // The set-up button's help, and whether it works in this build.
    Q_PROPERTY(QString slackHelp READ slackHelp NOTIFY changed)
    Q_PROPERTY(bool slackEnabled READ slackEnabled NOTIFY changed)
    // [{source, name, setUp, help, enabled}], Claude Code then Codex.
    Q_PROPERTY(QVariantList agents READ agents NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(brx::AgentSetupNoteView* noteView READ noteView CONSTANT)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(QString statusSymbol READ statusSymbol NOTIFY changed)
    Q_PROPERTY(bool statusFound READ statusFound NOTIFY changed)
    Q_PROPERTY(QString termsOpening READ termsOpening NOTIFY changed)
    Q_PROPERTY(QString termsTitle READ termsTitle CONSTANT)
    Q_PROPERTY(QString termsHelp READ termsHelp CONSTANT)
    Q_PROPERTY(QString andWord READ andWord CONSTANT)
    Q_PROPERTY(QString privacyTitle READ privacyTitle CONSTANT)
    Q_PROPERTY(QString privacyHelp READ privacyHelp CONSTANT)
    Q_PROPERTY(QString connectedTitle READ connectedTitle CONSTANT)
    Q_PROPERTY(QString setUpTitle READ setUpTitle CONSTANT)
    Q_PROPERTY(QString slackTitle READ slackTitle CONSTANT)
    Q_PROPERTY(QString agentsTitle READ agentsTitle CONSTANT)
    // Layout numbers (points).
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(int lineSpacing READ lineSpacing CONSTANT)

  public:
    explicit SimpleOnboardingConnect(QObject* parent = nullptr);

    QString title() const { return title_; }
    QString gmailTitle() const { return gmail_.title; }
    QString gmailDetail() const { return gmail_.detail; }
    QString gmailTrailing() const;
    QString gmailButtonTitle() const { return gmail_.buttonTitle; }
    QString gmailButtonHelp() const { return gmail_.buttonHelp; }
    bool slackConnected() const { return slackConnected_; }
    QString slackHelp() const { return slackHelp_; }
    bool slackEnabled() const { return slackEnabled_; }
    QVariantList agents() const { return agents_; }
    QString note() const { return note_; }
    AgentSetupNoteView* noteView() const { return noteView_; }
    QString statusText() const { return statusText_; }
    QString statusSymbol() const { return statusSymbol_; }
    bool statusFound() const { return statusFound_; }
    QString termsOpening() const { return termsOpening_; }
    QString termsTitle() const { return QStringLiteral("Terms"); }
    QString termsHelp() const { return QStringLiteral("Read Brenvix's Terms in your browser"); }
    QString andWord() const { return QStringLiteral("and"); }
    QString privacyTitle() const { return QStringLiteral("Privacy Policy"); }
    QString privacyHelp() const { return QStringLiteral("Read Brenvix's Privacy Policy in your browser"); }
    QString connectedTitle() const { return QStringLiteral("Connected"); }
    QString setUpTitle() const { return QStringLiteral("Set up"); }
    QString slackTitle() const { return QStringLiteral("Slack"); }
    QString agentsTitle() const { return QStringLiteral("Coding agents"); }
    int spacing() const { return 18; }
    int rowSpacing() const { return 8; }
    int lineSpacing() const { return 6; }

    Q_INVOKABLE void pressGmail();
    Q_INVOKABLE void pressSlack();
    Q_INVOKABLE void pressAgent(const QString& source);
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openPrivacy();

  protected:
    void refresh() override;

  private:
    QString title_;
    SimpleGmailRow gmail_;
    bool slackConnected_ = false;
    QString slackHelp_;
    bool slackEnabled_ = true;
    QVariantList agents_;
    QString note_;
    AgentSetupNoteView* noteView_ = nullptr;
    QString statusText_;
    QString statusSymbol_;
    bool statusFound_ = false;
    QString termsOpening_;
};

class SimpleOnboardingPeople : public SimpleOnboardingPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString placeholder READ placeholder CONSTANT)
    Q_PROPERTY(QString fieldLabel READ fieldLabel CONSTANT)
    // The people put first, in order, and the people of the week to tap.
    Q_PROPERTY(brx::windows::PersonChipRows* chosen READ chosen CONSTANT)
    Q_PROPERTY(brx::windows::PersonChipRows* suggestions READ suggestions CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int chipSpacing READ chipSpacing CONSTANT)
    Q_PROPERTY(int fieldPaddingX READ fieldPaddingX CONSTANT)
    Q_PROPERTY(int fieldPaddingY READ fieldPaddingY CONSTANT)
    Q_PROPERTY(int fieldRadius READ fieldRadius CONSTANT)
    // A fixed size, which does not follow the desktop's text size.
    Q_PROPERTY(double fieldTextSize READ fieldTextSize CONSTANT)
    Q_PROPERTY(bool fieldTextScales READ fieldTextScales CONSTANT)

  public:
    explicit SimpleOnboardingPeople(QObject* parent = nullptr);

    QString title() const { return QStringLiteral("Whose messages should always come first?"); }
    QString placeholder() const { return QStringLiteral("A name, an email, or @acme.com"); }
    QString fieldLabel() const { return QStringLiteral("Someone whose messages come first"); }
    PersonChipRows* chosen() const { return chosen_; }
    PersonChipRows* suggestions() const { return suggestions_; }
    int spacing() const { return 18; }
    int chipSpacing() const { return 6; }
    int fieldPaddingX() const { return 12; }
    int fieldPaddingY() const { return 9; }
    int fieldRadius() const { return 14; }
    double fieldTextSize() const { return 15; }
    static bool fieldTextScales() { return false; }

    // Takes the person put first under `key` out again.
    Q_INVOKABLE void takeOut(const QString& key);
    // Puts the suggested person at `index` (a chip's pick) first.
    Q_INVOKABLE void putFirst(int index);

  protected:
    void refresh() override;

  private:
    std::vector<Person> suggested_;
    PersonChipRows* chosen_;
    PersonChipRows* suggestions_;
};

class SimpleOnboardingDay : public SimpleOnboardingPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(QString greeting READ greeting CONSTANT)
    Q_PROPERTY(QString firstName READ firstName NOTIFY changed)
    Q_PROPERTY(QString namePrompt READ namePrompt CONSTANT)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(int morningHour READ morningHour NOTIFY changed)
    Q_PROPERTY(int morningMinute READ morningMinute NOTIFY changed)
    Q_PROPERTY(QString timeTitle READ timeTitle CONSTANT)
    Q_PROPERTY(QString timeHelp READ timeHelp CONSTANT)
    Q_PROPERTY(int firstHour READ firstHour CONSTANT)
    Q_PROPERTY(int lastHour READ lastHour CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)

  public:
    explicit SimpleOnboardingDay(QObject* parent = nullptr);

    QString title() const { return QStringLiteral("When does your day start?"); }
    QString message() const { return message_; }
    QString greeting() const { return QStringLiteral("Good morning, "); }
    QString firstName() const;
    QString namePrompt() const { return QStringLiteral("your name"); }
    QString nameLabel() const { return QStringLiteral("Your first name"); }
    int morningHour() const;
    int morningMinute() const;
    QString timeTitle() const { return QStringLiteral("Your plan"); }
    QString timeHelp() const { return QStringLiteral("When your plan for the day is ready"); }
    int firstHour() const { return 4; }
    int lastHour() const { return 11; }
    int spacing() const { return 22; }

    Q_INVOKABLE void setFirstName(const QString& name);
    Q_INVOKABLE void pickTime(int hour, int minute);

  protected:
    void refresh() override;

  private:
    // The day's summary hears what it is read from (the meetings, the
    // calendar's read, the cards) and tells the view when its words move.
    void follow();
    QString message_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce followSoon_{this, [this] { follow(); }};
};

} // namespace brx::windows
