#pragma once

// The accounts page of the settings window (QML: AccountSettings): the
// service account row with the account's details and the sync line under
// it, the groups of the other sources, the your-data group, and the page's
// own state: which setup sheet is open and which one waits for the user to
// agree to data sharing first, the "Add an app" alert, the disconnect and
// delete-all confirmations, and the export's note.
//
// The rows come from the row tables (AccountsGoogleRows, AccountsSourceRows,
// AccountsConnectorRows) each time the model changes; a row's control is
// pressed by its key, and the page carries out its action. The tasks it
// starts hold a guard on the page and drop their result once it is gone.

#include "foundation/SoonOnce.h"
#include "panel/SourceHealthLine.h"
#include "model/records/SetupSheet.h"
#include "service/YourData.h"
#include "windows/DataSharingSheet.h"
#include "windows/AccountRow.h"
#include "windows/AccountRowList.h"
#include "windows/AccountsConnectorRows.h"
#include "windows/AccountsRowRule.h"
#include "windows/SetupGuide.h"
#include "windows/SetupPresenter.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class AccountSettingsPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made with the settings window")
    Q_PROPERTY(QString serviceTitle READ serviceTitle CONSTANT)
    Q_PROPERTY(QString serviceSymbol READ serviceSymbol CONSTANT)
    Q_PROPERTY(int serviceKind READ serviceKind NOTIFY changed)
    Q_PROPERTY(QString serviceDetail READ serviceDetail NOTIFY changed)
    Q_PROPERTY(QString serviceFullDetail READ serviceFullDetail NOTIFY changed)
    // What the row ends with: 0 nothing, 1 "Sign out", 2 the missing
    // configuration caption, 3 "Sign in with Google", 4 the "Sign in" menu.
    Q_PROPERTY(int controls READ controls NOTIFY changed)
    Q_PROPERTY(QString controlTitle READ controlTitle NOTIFY changed)
    Q_PROPERTY(QString controlHelp READ controlHelp NOTIFY changed)
    Q_PROPERTY(QString controlCaption READ controlCaption NOTIFY changed)
    Q_PROPERTY(QString menuHeading READ menuHeading NOTIFY changed)
    Q_PROPERTY(QStringList menuAddresses READ menuAddresses NOTIFY changed)
    Q_PROPERTY(QString anotherAccount READ anotherAccount NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(brx::list::SyncProblemLineModel* syncProblem READ syncProblem CONSTANT)
    Q_PROPERTY(double rowSpacing READ rowSpacing CONSTANT)
    // A row's height before it is made, and how far below the view the
    // groups make their rows.
    Q_PROPERTY(double estimatedRowHeight READ estimatedRowHeight CONSTANT)
    Q_PROPERTY(double madeAhead READ madeAhead CONSTANT)

    // The groups under the service account, in order, each a list model of
    // rows (AccountRowList); the add line's control is a map as the rows'
    // controls are.
    Q_PROPERTY(QStringList groupTitles READ groupTitles CONSTANT)
    Q_PROPERTY(brx::windows::AccountRowList* googleRows READ googleList CONSTANT)
    Q_PROPERTY(bool addLineShown READ addLineShown NOTIFY changed)
    Q_PROPERTY(QString addLineProblem READ addLineProblem NOTIFY changed)
    Q_PROPERTY(QVariantMap addAccount READ addAccount NOTIFY changed)
    Q_PROPERTY(brx::windows::AccountRowList* driveRows READ driveList CONSTANT)
    Q_PROPERTY(brx::windows::AccountRowList* messageRows READ messageList CONSTANT)
    Q_PROPERTY(brx::windows::AccountRowList* taskRows READ taskList CONSTANT)
    Q_PROPERTY(brx::windows::AccountRowList* otherAppRows READ otherAppList CONSTANT)

    // The foot of "Other apps": the sending promise and the legal line.
    Q_PROPERTY(QString sendingPromise READ sendingPromise NOTIFY changed)
    Q_PROPERTY(QStringList legalWords READ legalWords CONSTANT)
    Q_PROPERTY(QString termsHelp READ termsHelp CONSTANT)
    Q_PROPERTY(QString privacyHelp READ privacyHelp CONSTANT)
    Q_PROPERTY(QString agreementTitle READ agreementTitle CONSTANT)
    Q_PROPERTY(QString agreementHelp READ agreementHelp NOTIFY changed)

    // "Your data".
    Q_PROPERTY(QString usageTitle READ usageTitle CONSTANT)
    Q_PROPERTY(QString usageCaption READ usageCaption CONSTANT)
    Q_PROPERTY(QString usageHelp READ usageHelp CONSTANT)
    Q_PROPERTY(bool sharesUsage READ sharesUsage NOTIFY changed)
    Q_PROPERTY(QString exportTitle READ exportTitle CONSTANT)
    Q_PROPERTY(QString exportCaption READ exportCaption NOTIFY changed)
    Q_PROPERTY(QString exportButton READ exportButton CONSTANT)
    Q_PROPERTY(QString exportHelp READ exportHelp CONSTANT)
    Q_PROPERTY(bool exporting READ exporting NOTIFY changed)
    Q_PROPERTY(QString deleteTitle READ deleteTitle CONSTANT)
    Q_PROPERTY(QString deleteCaption READ deleteCaption NOTIFY changed)
    Q_PROPERTY(QString deleteButton READ deleteButton CONSTANT)
    Q_PROPERTY(QString deleteHelp READ deleteHelp CONSTANT)
    Q_PROPERTY(bool deletingAll READ deletingAll NOTIFY changed)
    Q_PROPERTY(QString deleteProblem READ deleteProblem NOTIFY changed)

    // The setup sheet on show (-1 none, else a SetupSheet as its number),
    // with its texts; a sheet that asks for a paste shows its guide instead,
    // GitHub's its sign-in sheet (or, once chosen, the token guide).
    Q_PROPERTY(int setupShown READ setupShown NOTIFY changed)
    Q_PROPERTY(brx::windows::SetupGuideModel* setupGuide READ setupGuide NOTIFY changed)
    Q_PROPERTY(brx::windows::GitHubSheetModel* gitHubSheet READ gitHubSheet NOTIFY changed)
    Q_PROPERTY(brx::windows::DataSharingSheet* sharingSheet READ sharingSheet NOTIFY changed)
    Q_PROPERTY(QString setupTitle READ setupTitle NOTIFY changed)
    Q_PROPERTY(QString setupText READ setupText NOTIFY changed)
    Q_PROPERTY(QString setupAgree READ setupAgree NOTIFY changed)
    Q_PROPERTY(QString setupClose READ setupClose NOTIFY changed)

    // The "Add an app" alert, shown while `alertShown`.
    Q_PROPERTY(bool alertShown READ alertShown NOTIFY changed)
    Q_PROPERTY(QString alertTitle READ alertTitle CONSTANT)
    Q_PROPERTY(QString addingConnector READ addingConnectorText WRITE setAddingConnector NOTIFY changed)
    Q_PROPERTY(QString alertPlaceholder READ alertPlaceholder CONSTANT)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY changed)
    Q_PROPERTY(bool alertFailed READ alertFailed NOTIFY changed)

    // The disconnect and delete-all confirmations.
    Q_PROPERTY(bool disconnectShown READ disconnectShown NOTIFY changed)
    Q_PROPERTY(QString disconnectTitle READ disconnectTitle NOTIFY changed)
    Q_PROPERTY(QString disconnectMessage READ disconnectMessage NOTIFY changed)
    Q_PROPERTY(bool deleteAllShown READ deleteAllShown NOTIFY changed)
    Q_PROPERTY(QString deleteAllTitle READ deleteAllTitle CONSTANT)
    Q_PROPERTY(QString deleteAllMessage READ deleteAllMessage CONSTANT)
    Q_PROPERTY(QString deleteAllButton READ deleteAllButton CONSTANT)
    Q_PROPERTY(QStringList dialogWords READ dialogWords CONSTANT)

  public:
    explicit AccountSettingsPage(AppModel& model, QObject* parent = nullptr);
    // The page of the window of `look`: in the simple look a connect pressed
    // before the user agreed to data sharing shows the consent sheet first,
    // and goes on once they agreed.
    AccountSettingsPage(AppModel& model, SettingsLook look, QObject* parent = nullptr);
    SettingsLook look() const { return look_; }

    QString serviceTitle() const { return QStringLiteral("Brenvix account"); }
    QString serviceSymbol() const { return QStringLiteral("sparkles"); }
    int serviceKind() const { return int(state_.kind); }
    QString serviceDetail() const { return state_.detail; }
    QString serviceFullDetail() const { return state_.fullDetail; }
    int controls() const { return controls_; }
    QString controlTitle() const { return controlTitle_; }
    QString controlHelp() const { return controlHelp_; }
    QString controlCaption() const { return controlCaption_; }
    QString menuHeading() const { return menuHeading_; }
    QStringList menuAddresses() const { return menuAddresses_; }
    QString anotherAccount() const { return anotherAccount_; }
    bool signedIn() const { return controls_ == 1; }
    list::SyncProblemLineModel* syncProblem() const { return syncProblem_; }
    double rowSpacing() const { return 12; }
    double estimatedRowHeight() const { return 34; }
    double madeAhead() const { return 240; }

    QStringList groupTitles() const;
    AccountRowList* googleList() const { return googleRows_; }
    AccountRowList* driveList() const { return driveRows_; }
    AccountRowList* messageList() const { return messageRows_; }
    AccountRowList* taskList() const { return taskRows_; }
    AccountRowList* otherAppList() const { return otherAppRows_; }
    // The groups' rows as maps of their role names.
    QVariantList googleRows() const { return googleRows_->maps(); }
    QVariantList driveRows() const { return driveRows_->maps(); }
    QVariantList messageRows() const { return messageRows_->maps(); }
    QVariantList taskRows() const { return taskRows_->maps(); }
    QVariantList otherAppRows() const { return otherAppRows_->maps(); }
    bool addLineShown() const { return addLineShown_; }
    QString addLineProblem() const { return addLineProblem_; }
    QVariantMap addAccount() const { return addAccount_; }

    QString sendingPromise() const;
    QStringList legalWords() const;
    QString termsHelp() const;
    QString privacyHelp() const;
    QString agreementTitle() const { return QStringLiteral("Your agreement…"); }
    QString agreementHelp() const;

    QString usageTitle() const { return QStringLiteral("Share usage with Brenvix"); }
    QString usageCaption() const;
    QString usageHelp() const;
    bool sharesUsage() const;
    QString exportTitle() const { return QStringLiteral("Export your data"); }
    QString exportCaption() const;
    QString exportButton() const { return QStringLiteral("Export…"); }
    QString exportHelp() const;
    // An export is being written: the button waits for it.
    bool exporting() const { return exporting_; }
    QString deleteTitle() const { return QStringLiteral("Delete all Brenvix data"); }
    QString deleteCaption() const;
    QString deleteButton() const { return QStringLiteral("Delete…"); }
    QString deleteHelp() const;
    bool deletingAll() const { return deletingAll_; }
    QString deleteProblem() const { return deleteProblem_.value_or(QString()); }

    int setupShown() const { return setup_ ? int(*setup_) : -1; }
    SetupGuideModel* setupGuide() const { return presenter_.guide(); }
    GitHubSheetModel* gitHubSheet() const { return presenter_.gitHubSheet(); }
    // The consent sheet while the sharing case is the setup sheet shown.
    DataSharingSheet* sharingSheet() const;
    QString setupTitle() const;
    QString setupText() const;
    QString setupAgree() const;
    QString setupClose() const;

    bool alertShown() const { return addingConnector_.has_value(); }
    QString alertTitle() const { return QStringLiteral("Add an app"); }
    QString addingConnectorText() const { return addingConnector_.value_or(QString()); }
    void setAddingConnector(const QString& typed);
    QString alertPlaceholder() const { return QStringLiteral("https://mcp.example.com/mcp"); }
    QString alertMessage() const;
    bool alertFailed() const { return addConnectorProblem_.has_value(); }

    bool disconnectShown() const { return disconnecting_.has_value(); }
    QString disconnectTitle() const;
    QString disconnectMessage() const;
    bool deleteAllShown() const { return confirmingDeleteAll_; }
    QString deleteAllTitle() const { return QStringLiteral("Delete all of Brenvix's data?"); }
    QString deleteAllMessage() const;
    QString deleteAllButton() const { return QStringLiteral("Delete Everything and Quit"); }
    // The alert's and confirmations' other words: "Connect", "Cancel",
    // "Disconnect".
    QStringList dialogWords() const;

    // Presses the row control or menu item of `key` (as the rows give it);
    // a key the rows no longer hold does nothing.
    Q_INVOKABLE void press(int key);
    // The row control of `key` as the rows hold it now (tests and the
    // gallery); none for an unknown key.
    std::optional<accounts::RowControl> control(int key) const;
    // The key of the first control or menu item titled `title` in the row
    // titled `row`; -1 when there is none.
    int keyOf(const QString& row, const QString& title) const;

    // The "Add an app" alert's buttons. In the simple look, "Connect"
    // before the user agreed to data sharing shows the consent sheet, and
    // adds the app once they agreed.
    Q_INVOKABLE void connectTyped();
    Q_INVOKABLE void cancelAdding();
    // The disconnect confirmation's buttons.
    Q_INVOKABLE void confirmDisconnect();
    Q_INVOKABLE void cancelDisconnect();
    // "Delete…" and the delete-all confirmation's buttons.
    Q_INVOKABLE void askDeleteAll();
    Q_INVOKABLE void confirmDeleteAll();
    Q_INVOKABLE void cancelDeleteAll();
    // The legal links and "Your agreement…".
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openPrivacy();
    Q_INVOKABLE void openAgreement();
    // The sharing sheet's agreement, then the sheet closes.
    Q_INVOKABLE void agreeAndClose();
    Q_INVOKABLE void setShareUsage(bool on);
    // "Export…": asks where to save (without a nested event loop), then
    // exports there.
    Q_INVOKABLE void chooseExport();
    // The export to `path` once chosen, written on the export's worker;
    // an empty path (the dialog was cancelled), or a press while one is
    // being written, changes nothing. `exportNote` says how it went.
    void exportTo(const QString& path);
    // The name the save dialog proposes now.
    QString proposedExportName() const;

    // What the page calls, replaceable by tests: the browser sign-in to an
    // added app's server, the erasure of this computer's data, and the save
    // dialog (given the proposed name and what to do with the chosen path).
    accounts::ConnectorSignInFn signInToServer;
    data::LocalEraser eraseLocal;
    std::function<void(const QString& proposed, std::function<void(const QString&)> chosen)> askSavePath;
    // The sign-in GitHub's sheet runs (empty: this build's).
    GitHubSheetModel::SignIn gitHubSignIn;

    // "Connect here" of a connection kept in the service account: Google and
    // Granola sign in (consent first), Slack, GitHub and Linear open their
    // sheets; another provider does nothing.
    void connectHere(const QString& provider, const QString& externalId);
    // Checks the service account, as each showing of the page does.
    void checkServiceAccount();
    // The page is shown again (its tab chosen anew, or its window opened
    // again): its own state starts afresh (a delete, an export or an add
    // under way goes on), the service account is checked and a setup asked
    // for meanwhile opens. The first showing after the page was made finds
    // it fresh.
    Q_INVOKABLE void appeared();
    // The page went from the screen (another tab, or its window closed): a
    // setup asked for from now on waits for its next showing.
    Q_INVOKABLE void disappeared();

    // The row's buttons.
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void signInWith(const QString& address);

    // The setup sheet shown (none: no sheet), and the one that opens once
    // the user agreed to share data (for tests).
    std::optional<SetupSheet> setup() const { return setup_; }
    std::optional<SetupSheet> afterAgreeing() const { return afterAgreeing_; }
    // Opens a setup sheet; Google asks for the sharing consent first while
    // the user has not agreed.
    void openSetup(SetupSheet sheet);
    // The sheet closed: the one remembered for after agreeing opens when the
    // user agreed meanwhile; it is forgotten either way.
    Q_INVOKABLE void closeSetup();

  signals:
    void changed();

  public:
    // The page's state, for tests.
    std::optional<QString> addingConnector() const { return addingConnector_; }
    std::optional<QString> addingKnown() const { return addingKnown_; }
    std::optional<QString> disconnecting() const { return disconnecting_; }
    std::optional<QString> exportNote() const { return exportNote_; }

  private:
    void refresh();
    // A control pressed, or a connect asked for from the account's
    // details. A connect records the agreement to data sharing itself.
    void run(const accounts::RowControl& control);
    // Whether the control's work runs and the control waits for it,
    // disabled: the meeting-notes sign-out alone.
    bool underWay(const accounts::RowControl& control) const;
    // The meeting-notes sign-out, its Disconnect waiting until it ends.
    QCoro::Task<> signOutMeetingNotes();
    void refreshRows();
    void takePendingSetup();
    std::vector<AccountRowItem> rowItems(const std::vector<accounts::AccountRowFacts>& rows);
    QVariantMap controlMap(const accounts::RowControl& control);
    QCoro::Task<> addKnown(QString name, QString server);
    QCoro::Task<> addTyped(QString typed);
    QCoro::Task<> deleteAll();
    QCoro::Task<> saveExportTo(QString path);
    void openServicePage(const QString& path);

    AppModel& model_;
    SettingsLook look_ = SettingsLook::full;
    bool appearedOnce_ = false;
    // Made to be shown; false between `disappeared` and the next `appeared`.
    bool shown_ = true;
    list::SyncProblemLineModel* syncProblem_;
    ConnectionState state_;
    int controls_ = 0;
    QString controlTitle_;
    QString controlHelp_;
    QString controlCaption_;
    QString menuHeading_;
    QStringList menuAddresses_;
    QString anotherAccount_;
    std::optional<SetupSheet> setup_;
    // The consent sheet, made the first time the sharing case shows.
    mutable DataSharingSheet* sharingSheet_ = nullptr;
    std::optional<SetupSheet> afterAgreeing_;
    std::optional<QString> disconnecting_;
    bool confirmingDeleteAll_ = false;
    bool deletingAll_ = false;
    std::optional<QString> deleteProblem_;
    std::optional<QString> exportNote_;
    bool exporting_ = false;
    std::optional<QString> addingConnector_;
    std::optional<QString> addingKnown_;
    bool signingOutMeetingNotes_ = false;
    std::optional<QString> addConnectorProblem_;

    AccountRowList* googleRows_;
    bool addLineShown_ = false;
    QString addLineProblem_;
    QVariantMap addAccount_;
    AccountRowList* driveRows_;
    AccountRowList* messageRows_;
    AccountRowList* taskRows_;
    AccountRowList* otherAppRows_;
    // Every control and menu item of the rows by key, with its row's title.
    std::vector<std::pair<QString, accounts::RowControl>> pressable_;
    QString rowTitle_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
    SetupPresenter presenter_{*this, [this] { closeSetup(); }};
};

} // namespace brx::windows
