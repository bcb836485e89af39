#pragma once

// The one rule that makes the state of every row of the accounts page, and
// the controls a row puts at its right. Pure: the rows are recomputed from
// the model at every redraw and keep nothing.

#include "model/records/SetupSheet.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx::accounts {

enum class RowKind { working, problem, waiting, off };

// What a row says under its title (`detail`) and as that line's hover help
// (`fullDetail`).
struct RowState {
    RowKind kind = RowKind::off;
    QString detail;
    QString fullDetail;
    friend bool operator==(const RowState&, const RowState&) = default;
};

// `text` without " in Settings → Accounts": the row already stands there.
QString withoutAccountsPlace(const QString& text);
// A state of `kind` whose detail and help are both `text` without that place.
RowState stateWithText(RowKind kind, const QString& text);
// The problem state of a failing source's sentence: its short line as the
// detail, the whole sentence (without the place) as the help.
RowState stateFromProblem(const QString& problem);
// The one line a row shows for a problem sentence.
QString shortProblemText(const QString& problem);

// What pressing a row's control does. `RowControl::argument` carries the
// address, id or name the action is for; `flag` is the Google sign-in's
// "also sign in to the service".
enum class RowAction {
    none,
    connectGoogle,    // consent first, then the browser sign-in (argument: hint)
    openSetup,        // the setup sheet `sheet`, through the page's rule
    confirmDisconnectGoogle,
    connectDrive,
    disconnectDrive,
    connectMeetingNotes, // consent first
    disconnectMeetingNotes,
    connectRecipe,
    disconnectConnector,
    connectReminders,
    disconnectReminders,
    disconnectLinear,
    openGitHubInstall,
    disconnectGitHub,
    removeCustomConnector,
    addKnownConnector,
    addOtherConnector,
};

// A button, or a menu when `items` is not empty (a menu's own action is
// none). `prominent` is the bordered prominent style, else the default one.
struct RowControl {
    QString title;
    QString help;
    bool prominent = false;
    bool enabled = true;
    bool destructive = false;
    RowAction action = RowAction::none;
    QString argument;
    bool flag = false;
    std::optional<SetupSheet> sheet;
    std::vector<RowControl> items;
    // A line between the menu item before it and this one.
    bool dividerBefore = false;

    bool isMenu() const {
        return !items.empty();
    }
};

} // namespace brx::accounts
