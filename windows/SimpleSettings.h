#pragma once

// The simple window's compact settings, shown in place of its list: whether
// each connected account works, the day's and the agents' most used
// settings, and the ways on to the rest (the settings window at a tab, the
// data-sharing sheet, an export of the data, the history). Its controls
// write the settings; while it is shown every change is saved through the
// one coalesced save (model/SettingsSave.h).

#include "foundation/Observation.h"
#include "foundation/SoonOnce.h"
#include "model/ModelParts.h"
#include "windows/GeneralSettings.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

class DataSharingSheet;

// One line of the Accounts section: what it is called, what it gives, and
// whether it works now. `source` tells lines of one name apart (a meeting
// notes account under a Google address).
struct AccountLine {
    QString source;
    QString name;
    QString service;
    bool ok = false;
};

// The lines in order: each Google account whose address is known, Slack,
// GitHub, Linear, then the meeting notes.
std::vector<AccountLine> simpleAccountLines(const AppModel& model);

// The morning summary's options {label, value} ("off", "slack", "email"):
// Off always, Slack while Slack is connected or stored, Email while a Google
// account is connected or stored; and the place of the channel stored.
struct SummaryChoice {
    QVariantList options;
    int current = 0;
};
SummaryChoice simpleSummaryChoice(const AppModel& model);

class SimpleSettingsPanel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the simple window with the model")
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
    Q_PROPERTY(QVariantMap layout READ layout CONSTANT)
    Q_PROPERTY(QVariantList accountLines READ accountLines NOTIFY changed)
    Q_PROPERTY(QVariantList times READ times NOTIFY changed)
    Q_PROPERTY(QVariantList summaryOptions READ summaryOptions NOTIFY changed)
    Q_PROPERTY(int summaryIndex READ summaryIndex NOTIFY changed)
    Q_PROPERTY(QVariantList workDays READ workDays NOTIFY changed)
    Q_PROPERTY(QVariantList agentOptions READ agentOptions NOTIFY changed)
    Q_PROPERTY(int agentIndex READ agentIndex NOTIFY changed)
    Q_PROPERTY(QVariantList agentSwitches READ agentSwitches NOTIFY changed)
    Q_PROPERTY(bool openAtLogin READ openAtLogin NOTIFY changed)
    Q_PROPERTY(bool softSounds READ softSounds NOTIFY changed)
    Q_PROPERTY(QString problem READ problem NOTIFY changed)
    Q_PROPERTY(brx::windows::DataSharingSheet* sharingSheet READ sharingSheet NOTIFY changed)

  public:
    explicit SimpleSettingsPanel(AppModel& model, QObject* parent = nullptr);
    ~SimpleSettingsPanel() override;

    // What the panel calls, set by its window (tests put their own): the
    // close of the panel, the history's toggle, the settings window's
    // opening, the save dialog (given the proposed name and what to do with
    // the chosen path).
    std::function<void()> closePanel;
    std::function<void()> toggleHistory;
    std::function<void()> openSettingsWindow;
    std::function<void(const QString& proposed, std::function<void(const QString&)> chosen)> askSavePath;
    // Put before the panel shows: the login item it reads and changes (for
    // tests and the gallery).
    void setLoginItem(LoginItemAccess login);

    QVariantMap texts() const;
    QVariantMap layout() const;
    // {name, service, ok, state}: `state` is "Working" or "Needs attention".
    QVariantList accountLines() const;
    // The two time menus: {key, title, hour, minute, firstHour, lastHour}.
    QVariantList times() const;
    QVariantList summaryOptions() const;
    int summaryIndex() const;
    QVariantList workDays() const;
    QVariantList agentOptions() const;
    int agentIndex() const;
    // {key, title, on, enabled}: the three switches of Agents.
    QVariantList agentSwitches() const;
    bool openAtLogin() const;
    bool softSounds() const;
    QString problem() const { return problem_.value_or(QString()); }
    DataSharingSheet* sharingSheet() const { return sharingSheet_; }

    // The panel came into view or went: it starts afresh (the login item
    // read, no sheet, no problem) and saves the changes made meanwhile.
    Q_INVOKABLE void setShown(bool shown);
    bool shown() const { return shown_; }

    Q_INVOKABLE void close();
    // "Add account" ("accounts") and "All settings" ("general"): the
    // settings window at that tab; the panel stays open behind it.
    Q_INVOKABLE void openSettings(const QString& tag);
    Q_INVOKABLE void pickTime(const QString& key, int hour, int minute);
    Q_INVOKABLE void chooseSummary(int index);
    Q_INVOKABLE void setWorkDays(const QVariantList& days);
    Q_INVOKABLE void chooseAgent(int index);
    Q_INVOKABLE void setSwitch(const QString& key, bool on);
    Q_INVOKABLE void setOpenAtLogin(bool on);
    Q_INVOKABLE void openPrivacy();
    Q_INVOKABLE void closeSheet();
    // "Export": asks where, then writes the export there; a cancel changes
    // nothing.
    Q_INVOKABLE void exportData();
    void exportTo(const QString& path);
    Q_INVOKABLE void openHistory();

  signals:
    void changed();

  private:
    QCoro::Task<> saveExportTo(QString path);

    AppModel& model_;
    // Gone first when both end with one owner: then nothing is left to flush.
    ModelPointer modelAlive_;
    // The General tab's rules for the times, the work days, the sounds and
    // the login item.
    GeneralSettingsView* general_;
    bool shown_ = false;
    bool exporting_ = false;
    std::optional<QString> problem_;
    DataSharingSheet* sharingSheet_ = nullptr;
    QMetaObject::Connection saving_;
    // While the panel shows, its account lines and agent rows hear what
    // they are read from (an account's trouble, Granola, the rules an
    // organisation sets) and tell the view when they move.
    void follow();
    QVariantList followed_;
    std::shared_ptr<ChangeHandler> tracking_;
    SoonOnce followSoon_{this, [this] {
                             if (!shown_)
                                 return;
                             const QVariantList was = followed_;
                             follow();
                             if (followed_ != was)
                                 emit changed();
                         }};
};

} // namespace brx::windows
