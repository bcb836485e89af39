#pragma once

// The card-menu entries of the coding agents: the page of the card's cloud
// run, one entry per agent that can take the card ("Start in …", "Fix in …"
// for a customer report, " again" once work started), each with the agents'
// folders as choices where there are two or more, and Copy prompt.

#include "model/CardExtra.h"

#include <QString>
#include <vector>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::agents {

// The entries for the card, in order; empty when none apply.
std::vector<CardExtra> agentExtras(AppModel& model, const Loop& loop);

// A folder as the menu shows it: the home folder written "~".
QString folderWithTilde(const QString& folder, const QString& home);

} // namespace brx::agents
