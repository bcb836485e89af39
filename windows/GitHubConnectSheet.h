#pragma once

// The GitHub sheet: connects GitHub through GitHub's device-code sign-in
// for the system's own GitHub App (trackers/GitHubConnect.h). It starts the
// sign-in as it comes on screen, follows `githubConnecting`, shows the code
// (already on the clipboard while GitHub's page for it opens), asks the user
// to choose repositories while the App has no installation, says how a run
// failed with "Try again", and closes once a GitHub token is stored. "Use a
// token instead" hands over to the token guide (windows/SetupSheets.h).
//
// The state lives here and is made afresh for each presentation; the view
// only binds. Only one sign-in run is alive at a time: a new attempt cancels
// the last, and a run's ending is ignored once it is cancelled.

#include "model/ModelParts.h"
#include "model/records/GitHubConnecting.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class GitHubSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the setup presenter")
    // "failed", "asking", "code" or "repositories": which status area shows.
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString intro READ intro CONSTANT)
    Q_PROPERTY(QString failed READ failedText NOTIFY changed)
    Q_PROPERTY(QString askingText READ askingText CONSTANT)
    Q_PROPERTY(QString codeHeading READ codeHeading CONSTANT)
    Q_PROPERTY(QString code READ code NOTIFY changed)
    Q_PROPERTY(QString codeLabel READ codeLabel NOTIFY changed)
    Q_PROPERTY(QString copiedText READ copiedText CONSTANT)
    Q_PROPERTY(QString openAgainTitle READ openAgainTitle CONSTANT)
    Q_PROPERTY(QString openAgainHelp READ openAgainHelp CONSTANT)
    Q_PROPERTY(QString waitingText READ waitingText CONSTANT)
    Q_PROPERTY(QString repositoriesHeading READ repositoriesHeading CONSTANT)
    Q_PROPERTY(QString repositoriesText READ repositoriesText CONSTANT)
    Q_PROPERTY(QString chooseTitle READ chooseTitle CONSTANT)
    Q_PROPERTY(QString chooseHelp READ chooseHelp CONSTANT)
    Q_PROPERTY(QString choiceWaitingText READ choiceWaitingText CONSTANT)
    Q_PROPERTY(QString tokenTitle READ tokenTitle CONSTANT)
    Q_PROPERTY(QString tokenHelp READ tokenHelp CONSTANT)
    Q_PROPERTY(bool offersTryAgain READ offersTryAgain NOTIFY changed)
    Q_PROPERTY(QString tryAgainTitle READ tryAgainTitle CONSTANT)
    Q_PROPERTY(QString tryAgainHelp READ tryAgainHelp CONSTANT)
    Q_PROPERTY(QString closeTitle READ closeTitle NOTIFY changed)
    Q_PROPERTY(QString closeHelp READ closeHelp NOTIFY changed)
    // Layout, in points: the sheet's width, padding and gaps; the heading's
    // and the blocks' gaps; the code box's font, spacing, padding, corner.
    Q_PROPERTY(int width READ width CONSTANT)
    Q_PROPERTY(int padding READ padding CONSTANT)
    Q_PROPERTY(int spacing READ spacing CONSTANT)
    Q_PROPERTY(int headingSpacing READ headingSpacing CONSTANT)
    Q_PROPERTY(int blockSpacing READ blockSpacing CONSTANT)
    Q_PROPERTY(int blockRowSpacing READ blockRowSpacing CONSTANT)
    Q_PROPERTY(int buttonSpacing READ buttonSpacing CONSTANT)
    Q_PROPERTY(int progressSpacing READ progressSpacing CONSTANT)
    Q_PROPERTY(int titleSize READ titleSize CONSTANT)
    Q_PROPERTY(int textSize READ textSize CONSTANT)
    Q_PROPERTY(int codeSize READ codeSize CONSTANT)
    Q_PROPERTY(int codeLetterSpacing READ codeLetterSpacing CONSTANT)
    Q_PROPERTY(int codePaddingX READ codePaddingX CONSTANT)
    Q_PROPERTY(int codePaddingY READ codePaddingY CONSTANT)
    Q_PROPERTY(int codeRadius READ codeRadius CONSTANT)
    Q_PROPERTY(QString codeFamily READ codeFamily CONSTANT)

  public:
    // One sign-in run; it ends when the sign-in does (also when cancelled).
    using SignIn = std::function<QCoro::Task<void>(AppModel&)>;
    enum class Shows { failed, asking, code, repositories };

    // `signIn` defaults to this build's connection (client id, the App's
    // installation page, a check every 3 seconds). Nothing runs until
    // `start`.
    explicit GitHubSheetModel(AppModel& model, SignIn signIn = {}, QObject* parent = nullptr);
    ~GitHubSheetModel() override;

    // The code view came on screen: the first run starts, and changes of
    // `githubConnecting` from now on get their reactions.
    void start();

    Shows shows() const;
    QString state() const;
    QString title() const { return QStringLiteral("Connect GitHub"); }
    QString intro() const {
        return QStringLiteral("Brenvix shows pull requests waiting for your review. It can only read them, and only "
                              "in the repositories you choose.");
    }
    std::optional<QString> failed() const { return failed_; }
    QString failedText() const { return failed_.value_or(QString()); }
    // The status area's one line (the failure, the progress row's text, or
    // the block's heading).
    QString statusLine() const;
    QString askingText() const { return QStringLiteral("Asking GitHub for a code…"); }
    QString codeHeading() const { return QStringLiteral("Enter this code on GitHub"); }
    QString code() const;
    QString codeLabel() const { return codeLabelFor(code()); }
    // "Code " and the code's characters separated by single spaces.
    static QString codeLabelFor(const QString& code);
    QString copiedText() const {
        return QStringLiteral("It's copied. GitHub opened in your browser: paste it there, then choose Authorize.");
    }
    QString openAgainTitle() const { return QStringLiteral("Open GitHub again"); }
    QString openAgainHelp() const { return QStringLiteral("Open GitHub's page for the code in your browser again"); }
    QString waitingText() const { return QStringLiteral("Waiting for GitHub…"); }
    QString repositoriesHeading() const { return QStringLiteral("Choose repositories"); }
    QString repositoriesText() const {
        return QStringLiteral("Pick the repositories where you review pull requests. For work, pick your "
                              "organization; an owner may need to approve.");
    }
    QString chooseTitle() const { return QStringLiteral("Choose Repositories…"); }
    QString chooseHelp() const { return QStringLiteral("Pick on GitHub which repositories Brenvix can read"); }
    QString choiceWaitingText() const { return QStringLiteral("Waiting for your choice…"); }
    QString tokenTitle() const { return QStringLiteral("Use a token instead"); }
    QString tokenHelp() const { return QStringLiteral("Connect with a GitHub token you paste instead"); }
    // "Try again" shows after a failed run, unless this build cannot sign in
    // at all.
    bool offersTryAgain() const;
    QString tryAgainTitle() const { return QStringLiteral("Try again"); }
    QString tryAgainHelp() const { return QStringLiteral("Start the GitHub sign-in again with a new code"); }
    // "Later" while repositories are to be chosen, else "Cancel".
    QString closeTitle() const;
    QString closeHelp() const;
    int width() const { return 520; }
    int padding() const { return 24; }
    int spacing() const { return 16; }
    int headingSpacing() const { return 6; }
    int blockSpacing() const { return 8; }
    int blockRowSpacing() const { return 12; }
    int buttonSpacing() const { return 8; }
    int progressSpacing() const { return 6; }
    int titleSize() const { return 18; }
    int textSize() const { return 13; }
    int codeSize() const { return 26; }
    int codeLetterSpacing() const { return 2; }
    int codePaddingX() const { return 12; }
    int codePaddingY() const { return 8; }
    int codeRadius() const { return 10; }
    QString codeFamily() const { return QStringLiteral("monospace"); }

    int attempt() const { return attempt_; }
    // The install page was opened (for tests).
    bool openedInstall() const { return openedInstall_; }
    bool running() const { return running_; }
    bool closed() const { return closed_; }

    // The verification page when it may be opened: https on the configured
    // GitHub web host; none for anything else.
    std::optional<QUrl> verificationPage() const;

    // "Use a token instead": the run is cancelled and the token guide takes
    // the sheet's place.
    Q_INVOKABLE void useToken();
    // "Try again" after a failure: a fresh run with a fresh code.
    Q_INVOKABLE void tryAgain();
    // "Cancel"/"Later" (or Escape): the run is cancelled and the sheet
    // closes; a token stored already stays.
    Q_INVOKABLE void close();
    Q_INVOKABLE void openVerificationAgain();
    Q_INVOKABLE void chooseRepositories();

  signals:
    void changed();
    // The sheet is done: the presenter closes it.
    void dismissed();
    // The user chose the token guide.
    void tokenChosen();

  private:
    QCoro::Task<> run(int attempt);
    void react();
    void cancelRun();
    void openInstallPage();

    ModelPointer model_;
    SignIn signIn_;
    std::optional<GitHubConnecting> seen_;
    bool started_ = false;
    bool usingToken_ = false;
    int attempt_ = 0;
    std::optional<QString> failed_;
    bool openedInstall_ = false;
    bool running_ = false;
    bool closed_ = false;
};

} // namespace brx::windows
