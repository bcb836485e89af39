#pragma once

// The accounts page of the settings window (QML: AccountSettings): the
// service account row with the account's details and the sync line under
// it, and the page's own state: which setup sheet is open and which one
// waits for the user to agree to data sharing first.
//
// Still missing: the groups of the other sources (Google, messages and
// meetings, tasks and code, other apps, the phone, your data) and the
// sheets, the "Add an app" alert and the two confirmations.

#include "foundation/SoonOnce.h"
#include "list/SourceHealthLine.h"
#include "model/records/SetupSheet.h"
#include "windows/AccountRow.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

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

  public:
    explicit AccountSettingsPage(AppModel& model, QObject* parent = nullptr);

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

    // The row's buttons.
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void signInWith(const QString& address);

    // The setup sheet shown (none: no sheet), and the one that opens once
    // the user agreed to share data.
    std::optional<SetupSheet> setup() const { return setup_; }
    std::optional<SetupSheet> afterAgreeing() const { return afterAgreeing_; }
    // Opens a setup sheet; Google asks for the sharing consent first while
    // the user has not agreed.
    void openSetup(SetupSheet sheet);
    // The sheet closed: the one remembered for after agreeing opens when the
    // user agreed meanwhile; it is forgotten either way.
    void closeSetup();

  signals:
    void changed();

  private:
    void refresh();
    void takePendingSetup();

    AppModel& model_;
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
    std::optional<SetupSheet> afterAgreeing_;
    SoonOnce refreshSoon_{this, [this] { refresh(); }};
};

} // namespace brx::windows
