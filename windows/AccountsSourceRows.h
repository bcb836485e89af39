#pragma once

// The "Messages and meetings" rows (Slack, Granola) and the "Tasks and code"
// rows (each built-in to-do app, Reminders, Linear, GitHub) of the accounts
// page.

#include "windows/AccountsGoogleRows.h"

#include <QString>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
}

namespace brx::accounts {

struct SourceFacts {
    bool hasSlackToken = false;
    std::optional<QString> slackProblem;
    std::optional<QString> slackHeldBy;
    QString slackStatus = QStringLiteral("Not set up");

    bool granolaConnected = false;
    std::optional<QString> granolaEmail;
    std::optional<QString> granolaProblem;

    // Connectors by id: connected, their problem, their open cards.
    TextSet connectedConnectors;
    bool remindersConnected = false;
    TextMap<QString> connectorProblems;
    TextMap<qint64> openCards;

    bool hasLinearKey = false;
    std::optional<QString> linearProblem;
    std::optional<QString> linearHeldBy;

    // A stored, non-empty "github_token".
    bool hasGitHubToken = false;
    std::optional<QString> gitHubProblem;
    bool gitHubNeedsRepositories = false;
    std::optional<QString> gitHubHeldBy;
};

// A built-in to-do app.
struct ConnectorRecipeFacts {
    QString id;
    QString name;
    QString symbol;
    QString summary;
};
const std::vector<ConnectorRecipeFacts>& builtInRecipes();

RowState slackState(const SourceFacts& facts);
RowState granolaState(const SourceFacts& facts);
RowState connectorState(const SourceFacts& facts, const QString& id, const QString& summary);
RowState linearState(const SourceFacts& facts);
RowState gitHubState(const SourceFacts& facts);

// The two rows of "Messages and meetings", in order.
std::vector<AccountRowFacts> messageRows(const SourceFacts& facts);
// The rows of "Tasks and code", in order.
std::vector<AccountRowFacts> taskRows(const SourceFacts& facts);

SourceFacts sourceFacts(const AppModel& model);

} // namespace brx::accounts
