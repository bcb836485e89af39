#pragma once

// The controls a row of the accounts page puts at its right. Pure: the rows are recomputed from
// the model at every redraw and keep nothing.

#include "model/records/SetupSheet.h"
#include "windows/AccountRow.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::accounts {

using RowKind = windows::ConnectionState::Kind;
using RowState = windows::ConnectionState;

// The problem state of a failing source's sentence, or of a text that
// stands for one.
RowState stateFromProblem(const QString& problem);
// The sentence of `source`'s failure while it is failing.
std::optional<QString> problemText(const AppModel& model, const ErrorSource& source);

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
