#pragma once

// The connect page of the first run: which of its three layouts shows, the
// places it offers in which order, whether the Google sign-in is the page's
// main action, one row per place, the agreement and problem lines, and the
// line that follows the first read of the inbox.

#include "model/LoopEnums.h"
#include "model/ReadingProgress.h"
#include "service/AgentPrompts.h"
#include "ui/Theme.h"

#include "windows/OnboardingFlow.h"
#include "windows/SetupGuide.h"
#include "windows/SetupPresenter.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::windows {


// The places in their fixed order: "email", "slack", "meetings", "github",
// "linear", "agents".
const QStringList& placeKeys();

// The places offered first (the picked ones, else Gmail alone) and the rest,
// each in the fixed order.
struct ConnectPlaces {
    QStringList first;
    QStringList rest;
};
ConnectPlaces connectPlaces(const QStringList& picked);

enum class ConnectLayout { serverGmail, quick, places };
// The service reads Gmail: its own layout; else the quick first run's; else
// the places.
ConnectLayout connectLayout(bool serviceReadsGmail, bool quickFirstRun);

// What the Google rows and texts are decided from.
struct GoogleFacts {
    bool glass = false;
    // No source is connected yet.
    bool nothingConnected = true;
    // A sign-in client is at hand (the user's own, else the built-in one).
    bool client = false;
    bool builtInClient = false;
    bool serviceSession = false;
    // The first connected account's address ("" for one without); none
    // while no account is connected.
    std::optional<QString> account;
};
GoogleFacts googleFacts(const AppModel& model, bool glass);

// Signing in with Google would also sign in to the service: the texts speak
// of signing in, not connecting.
bool firstServiceSignIn(const GoogleFacts& facts);
bool signsInWithGoogle(const GoogleFacts& facts, const QStringList& picked);
// The connect page's main action is the Google sign-in.
bool signsInWithGoogle(const OnboardingFlow& flow);
// Records the consent and starts a Google sign-in with the service's, or
// opens the Google setup sheet when no sign-in client is at hand. A press
// while an attempt waits in the browser starts a new one, which closes the
// waiting one's listener.
void startGoogleSignIn(OnboardingFlow& flow);
// The sign-in itself: the consent recorded first, then the browser sign-in,
// which also signs in to the service.
void signInWithGoogle(AppModel& model);

QString gmailRowDetail(const GoogleFacts& facts);
enum class GmailTrailing { connected, none, signIn, setUp };
GmailTrailing gmailRowTrailing(const GoogleFacts& facts, bool signsIn);
// "Other ways to connect" under the Gmail row: the setup.
bool offersOtherWaysToConnect(const GoogleFacts& facts);

// The help of the page's "Set up Gmail" (the bar's, the simple footer's):
// the setup's walk-through.
QString gmailSetupHelp();

// "By signing in, you agree to Brenvix's" or "By connecting, …".
QString agreementOpening(bool signingIn);

// The cards that need the user, in their order, that are not samples.
std::vector<Loop> realNeedsYou(AppModel& model);

// The line under the page while the inbox is read, or once it found cards;
// an empty text: no line.
struct ReadingLine {
    QString text;
    QString symbol;
    // The good-news look (cards found) rather than the quiet one.
    bool found = false;
    bool operator==(const ReadingLine&) const = default;
};
ReadingLine inboxReadingLine(const std::optional<ReadingProgress>& progress, bool accounts, std::size_t realCards);
ReadingLine inboxReadingLine(AppModel& model);

// The failed Google sign-in's text, while no sign-in runs and no account is
// connected; none otherwise.
std::optional<QString> googleSignInProblem(const AppModel& model);

// The agent's hook settings file, the home folder written "~".
QString agentSettingsPath(LoopSource agent);

// Records the consent and signs in to the meeting-notes service.
void connectGranola(OnboardingFlow& flow);

// One place's row: symbol, title, detail, and at its end either the
// Connected label or the one action that connects the place.
class ConnectRowView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the connect page")
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString symbol READ symbol CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    // "connected", "none", "button", "agents" or "switch".
    Q_PROPERTY(QString trailing READ trailing NOTIFY changed)
    Q_PROPERTY(QString buttonTitle READ buttonTitle NOTIFY changed)
    Q_PROPERTY(QString buttonHelp READ buttonHelp NOTIFY changed)
    Q_PROPERTY(bool buttonPrimary READ buttonPrimary NOTIFY changed)
    Q_PROPERTY(bool buttonEnabled READ buttonEnabled NOTIFY changed)
    Q_PROPERTY(bool otherWays READ otherWays NOTIFY changed)
    Q_PROPERTY(QString otherWaysTitle READ otherWaysTitle CONSTANT)
    Q_PROPERTY(QString otherWaysHelp READ otherWaysHelp CONSTANT)
    Q_PROPERTY(QString connectedTitle READ connectedTitle CONSTANT)
    // The coding agents: [{source, name, setUp, help}].
    Q_PROPERTY(QVariantList agents READ agents NOTIFY changed)
    // The outcome of the last hook set-up, under the agents row.
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(brx::AgentSetupNoteView* noteView READ noteView CONSTANT)
    Q_PROPERTY(bool switchOn READ switchOn NOTIFY changed)
    Q_PROPERTY(QString switchHelp READ switchHelp CONSTANT)
    // Layout numbers (points): the row's padding and corner, the gap between
    // its parts, the symbol's square, and the text steps (GlassType), which
    // follow the desktop's text size.
    Q_PROPERTY(int padding READ padding CONSTANT)
    Q_PROPERTY(int radius READ radius CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int symbolBox READ symbolBox CONSTANT)
    Q_PROPERTY(int symbolRadius READ symbolRadius CONSTANT)
    Q_PROPERTY(int symbolType READ symbolType CONSTANT)
    Q_PROPERTY(int titleType READ titleType CONSTANT)
    Q_PROPERTY(int connectedType READ connectedType CONSTANT)
    Q_PROPERTY(int agentType READ agentType CONSTANT)

  public:
    ConnectRowView(OnboardingFlow& flow, QString key, QObject* parent);

    QString key() const { return key_; }
    QString symbol() const;
    QString title() const;
    QString detail() const { return detail_; }
    QString trailing() const { return trailing_; }
    QString buttonTitle() const { return buttonTitle_; }
    QString buttonHelp() const { return buttonHelp_; }
    bool buttonPrimary() const { return buttonPrimary_; }
    bool buttonEnabled() const { return buttonEnabled_; }
    bool otherWays() const { return otherWays_; }
    QString otherWaysTitle() const { return QStringLiteral("Other ways to connect"); }
    QString otherWaysHelp() const { return QStringLiteral("Connect Gmail without signing in with Google"); }
    QString connectedTitle() const { return QStringLiteral("Connected"); }
    QVariantList agents() const { return agents_; }
    QString note() const { return note_; }
    AgentSetupNoteView* noteView() const { return noteView_; }
    bool switchOn() const;
    QString switchHelp() const { return QStringLiteral("A small card in the app you're in, saying what needs you there"); }

    int padding() const { return 12; }
    int radius() const { return 14; }
    int spacing() const { return 12; }
    int symbolBox() const { return 32; }
    int symbolRadius() const { return 9; }
    static int symbolType() { return int(GlassType::fill); }
    static int titleType() { return int(GlassType::body); }
    static int connectedType() { return int(GlassType::row); }
    static int agentType() { return int(GlassType::footnote); }

    // Reads the row's state again.
    void refresh();

    Q_INVOKABLE void press();
    Q_INVOKABLE void pressOtherWays();
    Q_INVOKABLE void pressAgent(const QString& source);
    Q_INVOKABLE void setSwitch(bool on);

  signals:
    void changed();

  private:
    OnboardingFlow& flow_;
    QString key_;
    QString detail_;
    QString trailing_;
    QString buttonTitle_;
    QString buttonHelp_;
    bool buttonPrimary_ = false;
    bool buttonEnabled_ = true;
    bool otherWays_ = false;
    QVariantList agents_;
    QString note_;
    bool noteSucceeded_ = false;
    AgentSetupNoteView* noteView_ = nullptr;
};

// The page's texts, rows and actions for the view.
class ConnectPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(brx::windows::OnboardingFlow* flow READ flow WRITE setFlow NOTIFY flowChanged)
    // "serverGmail", "quick" or "places".
    Q_PROPERTY(QString layout READ layout NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString detail READ detail NOTIFY changed)
    Q_PROPERTY(QList<QObject*> firstRows READ firstRows NOTIFY rowsChanged)
    Q_PROPERTY(QList<QObject*> restRows READ restRows NOTIFY rowsChanged)
    Q_PROPERTY(QList<QObject*> serverRows READ serverRows NOTIFY rowsChanged)
    // The Gmail row alone, for the quick layout.
    Q_PROPERTY(QList<QObject*> quickRows READ quickRows NOTIFY rowsChanged)
    Q_PROPERTY(bool offersMore READ offersMore NOTIFY rowsChanged)
    Q_PROPERTY(QString moreTitle READ moreTitle NOTIFY changed)
    Q_PROPERTY(QString moreSymbol READ moreSymbol NOTIFY changed)
    Q_PROPERTY(QString moreHelp READ moreHelp NOTIFY changed)
    Q_PROPERTY(QString sendLine READ sendLine CONSTANT)
    Q_PROPERTY(QString agreement READ agreement NOTIFY changed)
    Q_PROPERTY(QString termsTitle READ termsTitle CONSTANT)
    Q_PROPERTY(QString termsHelp READ termsHelp CONSTANT)
    Q_PROPERTY(QString andWord READ andWord CONSTANT)
    Q_PROPERTY(QString privacyTitle READ privacyTitle CONSTANT)
    Q_PROPERTY(QString privacyHelp READ privacyHelp CONSTANT)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(bool offersTryAgain READ offersTryAgain NOTIFY changed)
    Q_PROPERTY(QString tryAgainTitle READ tryAgainTitle CONSTANT)
    Q_PROPERTY(QString tryAgainHelp READ tryAgainHelp CONSTANT)
    Q_PROPERTY(QString readingText READ readingText NOTIFY changed)
    Q_PROPERTY(QString readingSymbol READ readingSymbol NOTIFY changed)
    Q_PROPERTY(bool readingFound READ readingFound NOTIFY changed)
    // GitHub's sign-in sheet while the flow shows it, and the token guide
    // that "Use a token instead" shows in its place.
    Q_PROPERTY(brx::windows::GitHubSheetModel* gitHubSheet READ gitHubSheet NOTIFY changed)
    Q_PROPERTY(brx::windows::SetupGuideModel* tokenGuide READ tokenGuide NOTIFY changed)
    // Layout numbers (points).
    Q_PROPERTY(int rowSpacing READ rowSpacing CONSTANT)
    Q_PROPERTY(int footerSpacing READ footerSpacing CONSTANT)
    Q_PROPERTY(int problemSpacing READ problemSpacing CONSTANT)
    // Between the items of the quick layout, a composed page.
    Q_PROPERTY(int composedSpacing READ composedSpacing CONSTANT)

  public:
    explicit ConnectPage(QObject* parent = nullptr);
    ~ConnectPage() override;

    OnboardingFlow* flow() const { return flow_; }
    void setFlow(OnboardingFlow* flow);

    QString layout() const;
    QString title() const;
    QString detail() const;
    QList<QObject*> firstRows() const { return firstRows_; }
    QList<QObject*> restRows() const { return restRows_; }
    QList<QObject*> serverRows() const { return serverRows_; }
    QList<QObject*> quickRows() const { return quickRows_; }
    bool offersMore() const { return offersMore_; }
    QString moreTitle() const;
    QString moreSymbol() const;
    QString moreHelp() const;
    QString sendLine() const { return QStringLiteral("Nothing goes out unless you press Send."); }
    QString agreement() const;
    QString termsTitle() const { return QStringLiteral("Terms"); }
    QString termsHelp() const { return QStringLiteral("Read Brenvix's Terms in your browser"); }
    QString andWord() const { return QStringLiteral("and"); }
    QString privacyTitle() const { return QStringLiteral("Privacy Policy"); }
    QString privacyHelp() const { return QStringLiteral("Read Brenvix's Privacy Policy in your browser"); }
    QString problem() const;
    bool offersTryAgain() const;
    QString tryAgainTitle() const { return QStringLiteral("Try again"); }
    QString tryAgainHelp() const { return QStringLiteral("Sign in with Google again, in your browser"); }
    QString readingText() const { return reading_.text; }
    QString readingSymbol() const { return reading_.symbol; }
    bool readingFound() const { return reading_.found; }
    // The GitHub sheet's status line while it shows (empty otherwise).
    QString setupText() const;
    GitHubSheetModel* gitHubSheet() const { return gitHubSheets_.gitHubSheet(); }
    SetupGuideModel* tokenGuide() const { return gitHubSheets_.guide(); }
    int rowSpacing() const { return 8; }
    int footerSpacing() const { return 3; }
    int problemSpacing() const { return 6; }
    int composedSpacing() const { return 20; }

    Q_INVOKABLE void toggleMore();
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openPrivacy();
    Q_INVOKABLE void tryAgain();
    Q_INVOKABLE void closeSetup();

  signals:
    void flowChanged();
    void changed();
    void rowsChanged();

  private:
    void refresh();
    void placeRows();
    ConnectRowView* row(const QString& key);

    QPointer<OnboardingFlow> flow_;
    std::vector<QMetaObject::Connection> watching_;
    QList<ConnectRowView*> rows_;
    QList<QObject*> firstRows_;
    QList<QObject*> restRows_;
    QList<QObject*> serverRows_;
    QList<QObject*> quickRows_;
    bool offersMore_ = false;
    ReadingLine reading_;
    // GitHub's sign-in sheet, and the token guide in its place.
    SetupPresenter gitHubSheets_{*this, [this] { closeSetup(); }};
};

} // namespace brx::windows
