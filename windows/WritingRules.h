#pragma once

// The writing rules section of the General page ("How Brenvix writes for
// you"): whether what Brenvix sends carries the Gmail signature, whether
// drafts offer free times and in which hours and days, and the rules drafts
// follow, the user's own first, then those learned from e-mail and from
// Slack, each removable, or all forgotten at once.
//   WritingRulesSectionModel { id: rules; view: root.view }
//   Repeater { model: rules.rules; ... onClicked: rules.removeRule(modelData.key) }

#include "windows/SettingsSectionModel.h"

#include "model/records/WritingChannel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <set>
#include <vector>

namespace brx {
struct Preferences;
struct WritingMemory;
} // namespace brx

namespace brx::windows {

// One rule row: the user's own rule (no channel) or a learned one.
struct WritingRuleRow {
    QString rule;
    std::optional<WritingChannel> channel;
    // "yours|…", "email|…" or "slack|…".
    QString key() const;
    // "Yours", "Email" or "Slack".
    QString label() const;
    // The help of its "Remove" button (the simple look names the channel
    // as its label does).
    QString removeHelp(bool simpleLook = false) const;
    friend bool operator==(const WritingRuleRow&, const WritingRuleRow&) = default;
};

// The rows: the taught rules, then the e-mail rules, then the Slack rules,
// each in stored order.
std::vector<WritingRuleRow> writingRuleRows(const WritingMemory& memory);

// The meeting hours the menus show: the stored start (or the meeting
// window's) and the stored end (or the window's), in minutes after
// midnight, shown as stored even when they make no window.
int meetingFromShown(const Preferences& prefs);
int meetingUntilShown(const Preferences& prefs);
// The days to store for a choice in the days menu: none for Monday to
// Friday, else the days in ascending order.
std::optional<std::vector<qint64>> meetingDaysToStore(const std::set<int>& days);

class WritingRulesSectionModel : public SettingsSectionModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString help READ help NOTIFY changed)
    // The simple look starts with the user's first name (the full look has
    // it at the top of the General page).
    Q_PROPERTY(bool firstNameShown READ firstNameShown NOTIFY changed)
    Q_PROPERTY(QString firstName READ firstName NOTIFY changed)
    Q_PROPERTY(QString firstNameTitle READ firstNameTitle CONSTANT)
    Q_PROPERTY(QString firstNamePrompt READ firstNamePrompt CONSTANT)
    Q_PROPERTY(QString firstNameHelp READ firstNameHelp CONSTANT)
    Q_PROPERTY(int hoursIndent READ hoursIndent NOTIFY changed)
    Q_PROPERTY(int hoursTitleGap READ hoursTitleGap NOTIFY changed)
    // The two switches, each {title, help, on}.
    Q_PROPERTY(QVariantMap signature READ signature NOTIFY changed)
    Q_PROPERTY(QVariantMap openTimes READ openTimes NOTIFY changed)
    Q_PROPERTY(bool meetingHoursShown READ meetingHoursShown NOTIFY changed)
    Q_PROPERTY(QString meetingHoursTitle READ meetingHoursTitle CONSTANT)
    Q_PROPERTY(QString meetingHoursHelp READ meetingHoursHelp CONSTANT)
    Q_PROPERTY(QString fromTitle READ fromTitle CONSTANT)
    Q_PROPERTY(QString untilTitle READ untilTitle CONSTANT)
    Q_PROPERTY(QString toText READ toText CONSTANT)
    Q_PROPERTY(int fromHour READ fromHour NOTIFY changed)
    Q_PROPERTY(int fromMinute READ fromMinute NOTIFY changed)
    Q_PROPERTY(int untilHour READ untilHour NOTIFY changed)
    Q_PROPERTY(int untilMinute READ untilMinute NOTIFY changed)
    Q_PROPERTY(int fromFirstHour READ fromFirstHour CONSTANT)
    Q_PROPERTY(int fromLastHour READ fromLastHour CONSTANT)
    Q_PROPERTY(int untilFirstHour READ untilFirstHour CONSTANT)
    Q_PROPERTY(int untilLastHour READ untilLastHour CONSTANT)
    Q_PROPERTY(QVariantList meetingDays READ meetingDays NOTIFY changed)
    // Each rule row: {key, rule, label, removeHelp}.
    Q_PROPERTY(QVariantList rules READ rules NOTIFY changed)
    Q_PROPERTY(QString removeTitle READ removeTitle CONSTANT)
    Q_PROPERTY(bool noRulesShown READ noRulesShown NOTIFY changed)
    Q_PROPERTY(QString noRulesText READ noRulesText CONSTANT)
    Q_PROPERTY(bool forgetShown READ forgetShown NOTIFY changed)
    Q_PROPERTY(QString forgetTitle READ forgetTitle CONSTANT)
    Q_PROPERTY(QString forgetHelp READ forgetHelp CONSTANT)
    Q_PROPERTY(int gap READ gap CONSTANT)
    Q_PROPERTY(int hoursGap READ hoursGap CONSTANT)

  public:
    explicit WritingRulesSectionModel(QObject* parent = nullptr);

    QString title() const { return QStringLiteral("How Brenvix writes for you"); }
    QString help() const;
    bool firstNameShown() const { return simpleLook(); }
    QString firstName() const;
    QString firstNameTitle() const { return QStringLiteral("Your first name"); }
    QString firstNamePrompt() const { return QStringLiteral("First name"); }
    QString firstNameHelp() const { return QStringLiteral("Used in greetings and sign-offs"); }
    int hoursIndent() const { return simpleLook() ? 12 : 0; }
    // Between the "Meeting hours" title and its menus.
    int hoursTitleGap() const { return simpleLook() ? hoursGap() : 2 * gap(); }
    QVariantMap signature() const;
    QVariantMap openTimes() const;
    bool meetingHoursShown() const;
    QString meetingHoursTitle() const { return QStringLiteral("Meeting hours"); }
    QString meetingHoursHelp() const { return QStringLiteral("The times drafts offer fall in these hours, on these days"); }
    QString fromTitle() const { return QStringLiteral("From"); }
    QString untilTitle() const { return QStringLiteral("Until"); }
    QString toText() const { return QStringLiteral("to"); }
    int fromHour() const;
    int fromMinute() const;
    int untilHour() const;
    int untilMinute() const;
    int fromFirstHour() const { return 5; }
    int fromLastHour() const { return 21; }
    int untilFirstHour() const { return 6; }
    int untilLastHour() const { return 23; }
    QVariantList meetingDays() const;
    QVariantList rules() const;
    QString removeTitle() const { return QStringLiteral("Remove"); }
    bool noRulesShown() const;
    QString noRulesText() const { return QStringLiteral("No rules yet."); }
    bool forgetShown() const;
    QString forgetTitle() const { return QStringLiteral("Forget all of it"); }
    QString forgetHelp() const { return QStringLiteral("Clear every learned rule and the draft changes behind them"); }
    int gap() const { return 8; }
    int hoursGap() const { return 4; }

    Q_INVOKABLE void setFirstName(const QString& name);
    Q_INVOKABLE void setSignature(bool on);
    Q_INVOKABLE void setOffersOpenTimes(bool on);
    // A pick in the "From" or "Until" menu: the whole time is stored.
    Q_INVOKABLE void pickFrom(int hour, int minute);
    Q_INVOKABLE void pickUntil(int hour, int minute);
    // The days menu's new set of weekdays (1 = Sunday ... 7 = Saturday).
    Q_INVOKABLE void setMeetingDays(const QVariantList& days);
    // "Remove" on the rule row of the key (a row's "key"); nothing when no
    // row has it any more.
    Q_INVOKABLE void removeRule(const QString& key);
    // "Forget all of it": at once, without asking.
    Q_INVOKABLE void forgetAll();

  private:
    void watch(AppModel& model) override;

};

} // namespace brx::windows
