#pragma once

// The settings section "Bug reports", in both looks: where File issue on a
// fix card files it (one GitHub repository or one Linear team), the GitHub
// pages on which the user lets BrenvixAI file issues, and, once a tracker is
// chosen, that tracker's auto-start section. The choices are read again each
// time the section is shown.

#include "state/SettingsRecords.h"
#include "windows/AutoStartSettingsModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The name a saved tracker shows when the choices lack it: its name, and
// " (Linear)" for a Linear team.
QString trackerLabel(const FixTracker& tracker);

class FixSettingsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(int current READ current NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(bool githubConnected READ githubConnected NOTIFY changed)
    Q_PROPERTY(bool nothingConnected READ nothingConnected NOTIFY changed)
    Q_PROPERTY(AutoStartSettingsModel* autoStart READ autoStart CONSTANT)

  public:
    explicit FixSettingsModel(QObject* parent = nullptr);

    void setModel(AppModel* model);
    // The simple look's settings word the picker's help and the approve
    // link's help their own way, and so does its auto-start section.
    void setSimpleLook(bool simple);

    // heading, pickerLabel, help, caption, githubRow, approve, approveHelp,
    // chooseRepos, chooseReposHelp, connectFirst.
    QVariantMap texts() const;
    // The picker's rows: {label, header} where a header row only heads its
    // group ("GitHub", "Linear") and can't be chosen.
    QVariantList rows() const;
    int current() const;
    QString problem() const;
    bool githubConnected() const;
    bool nothingConnected() const;
    AutoStartSettingsModel* autoStart() const { return autoStart_; }

    // Chooses the row (the first clears the tracker; headers do nothing).
    Q_INVOKABLE void choose(int row);
    // Reads the repositories and then the Linear teams again.
    Q_INVOKABLE void loadChoices();
    Q_INVOKABLE void openApprove();
    Q_INVOKABLE void openChooseRepositories();

  signals:
    void changed();

  private:
    // The trackers of the rows, none for the first row and the headers.
    std::vector<std::optional<FixTracker>> rowTrackers() const;
    bool linearConnected() const;
    void recompute();

    AppModel* model_ = nullptr;
    bool simpleLook_ = false;
    AutoStartSettingsModel* autoStart_;
    std::vector<QMetaObject::Connection> watching_;
};

} // namespace brx::windows
