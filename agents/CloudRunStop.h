#pragma once

// A card's agent run in the cloud: the line that tells its state, opening
// its page, and stopping a fix's run.

#include "model/ModelParts.h"
#include "model/records/CardWork.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::agents {

// Stops the cloud agent run of the fix card `id` (cancels it in GitHub
// Actions or at Cursor, takes a Linear agent off its issue) and closes its
// issue and pull request where possible, saying in a toast what it closed
// and what is left to close by hand, and in the card's history. The id is in
// the model's stoppingFixes set while it runs. The run is marked stopped
// whatever could be closed.
QCoro::Task<> stopFix(ModelPointer model, QString id);

// The name of the run's agent: the coding agent's display name when `agent`
// is one's key ("Grok Bot" for "grokBot"), else the text itself.
QString runAgentName(const CardWork::Run& run);

// The run's state in a line: "<agent> needs you, in the cloud", "Ready for
// review, from <agent>", "Stopped", "<agent>'s cloud run failed", "<agent>
// on it, in the cloud".
QString cloudLine(const CardWork::Run& run);

// The label of the run's page button: "Open on GitHub", "Open in Cursor" or
// "Open in Linear" for those sites and their subdomains, else "Open"; none
// without a secure web page.
std::optional<QString> pageLabel(const CardWork::Run& run);

// Opens the page of the card's shown run, when it has a secure web page
// (https with a host); nothing otherwise.
void openRunPage(AppModel& model, const QString& id);

} // namespace brx::agents
