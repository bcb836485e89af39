#pragma once

// The looks and previews of the Advanced tab's Developer group: ten switches
// that choose the window's look or turn a preview on, each bound to one
// setting, and the draft model field, which names Claude's model while an
// Anthropic key is stored and OpenAI's otherwise. The tab only writes the
// settings; each look is drawn where its setting is read.
//   LooksRows { id: looks; view: root.view }
//   OnboardingSwitch { on: row.on; enabled: row.enabled; onFlipped: looks.setSwitch(row.key, on) }

#include "windows/SettingsSectionModel.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <array>
#include <functional>
#include <optional>

namespace brx {
struct Preferences;
} // namespace brx

namespace brx::windows {

// The ten switches, in the order they stand.
enum class LookSwitch {
    todoMode, glassSea, quickFirstRun, oneList, classicLook,
    simpleWindow, previousItemView, gamePlan, workstreams, showReasoning,
};
inline constexpr std::array kLookSwitches{
    LookSwitch::todoMode,     LookSwitch::glassSea,         LookSwitch::quickFirstRun, LookSwitch::oneList,
    LookSwitch::classicLook,  LookSwitch::simpleWindow,     LookSwitch::previousItemView, LookSwitch::gamePlan,
    LookSwitch::workstreams,  LookSwitch::showReasoning,
};

// A switch's name as the views pass it ("todoMode", ...), and back (the
// first for tests).
QString lookSwitchKey(LookSwitch which);
std::optional<LookSwitch> lookSwitchNamed(const QString& key);

// The switch as the settings show it: on or off (the previous item view is
// off while its setting is unset).
bool lookSwitchOn(const Preferences& prefs, LookSwitch which);
// Whether the switch can be changed now: Glass sea not while the classic or
// the simple look is on; the one-list window only while Glass sea is in
// force; the simple look, the game plan and workstreams not under the
// classic look; the others always.
bool lookSwitchEnabled(const Preferences& prefs, LookSwitch which);

// The simple look's Developer section: the four looks, then the previews
// indented under them, then the reasoning; no quick first run.
inline constexpr std::array kSimpleLookSwitches{
    LookSwitch::todoMode, LookSwitch::classicLook, LookSwitch::simpleWindow, LookSwitch::previousItemView,
    LookSwitch::gamePlan, LookSwitch::workstreams, LookSwitch::glassSea,     LookSwitch::oneList,
    LookSwitch::showReasoning,
};
// Whether the switch is one of the previews indented there.
bool isLookPreview(LookSwitch which);
// Whether it can be changed there: the simple look not under the classic
// one; the previews under neither, and the one-list window only with Glass
// sea on; the others always.
bool simpleLookSwitchEnabled(const Preferences& prefs, LookSwitch which);
// Sets the switch's setting (the previous item view stores true or false,
// never unset again).
void setLookSwitch(Preferences& prefs, LookSwitch which, bool on);

class LooksRows : public SettingsSectionModel {
    Q_OBJECT
    QML_ELEMENT
    // Each switch: {key, title, detail, help, on, enabled, showIt, indent}.
    Q_PROPERTY(QVariantList switches READ switches NOTIFY changed)
    Q_PROPERTY(QString showItTitle READ showItTitle CONSTANT)
    Q_PROPERTY(QString showItHelp READ showItHelp CONSTANT)
    Q_PROPERTY(QString draftModelLabel READ draftModelLabel NOTIFY changed)
    Q_PROPERTY(QString draftModel READ draftModel NOTIFY changed)
    // The key field the draft model row stands after.
    Q_PROPERTY(int draftModelAfter READ draftModelAfter CONSTANT)
    Q_PROPERTY(int gap READ gap CONSTANT)

  public:
    explicit LooksRows(QObject* parent = nullptr);

    QVariantList switches() const;
    QString showItTitle() const { return QStringLiteral("Show it"); }
    QString showItHelp() const;
    // "Draft model (Claude)" while an Anthropic key is stored, else
    // "Draft model (OpenAI)"; the field shows that model's setting.
    bool draftsWithClaude() const;
    QString draftModelLabel() const;
    QString draftModel() const;
    int draftModelAfter() const;
    int gap() const { return 10; }
    // How far the simple look's previews stand in.
    int previewIndent() const { return 12; }

    // The user flipped the switch `key`; a switch that cannot be changed
    // now keeps its value (and the view shows it again).
    Q_INVOKABLE void setSwitch(const QString& key, bool on);
    // The user typed in the draft model field: stored as typed.
    Q_INVOKABLE void setDraftModel(const QString& text);
    // "Show it": opens the welcome window (brought forward when it is open),
    // whatever the quick first run switch says.
    Q_INVOKABLE void openWelcomeTour();

  private:
    void watch(AppModel& model) override;

    std::function<void(const QString& id)> openWindow_;
};

} // namespace brx::windows
