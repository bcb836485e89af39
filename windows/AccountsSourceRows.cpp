/*
 * Turns the sources other than Google into page rows: Slack and Granola in messageRows, then the
 * recipe connectors, Reminders, Linear and GitHub in taskRows. sourceFacts first reads the model
 * into SourceFacts; the state functions and row builders then work from that copy and the fixed
 * recipe list, without the model. Each state function returns at its first matching case and tests
 * "not connected" before problems, so a leftover failure of a disconnected source stays hidden.
 * The row builders pick the controls from the same facts; nothing is connected or disconnected
 * here.
 */
#include "windows/AccountsSourceRows.h"
#include "connectors/Recipe.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Keychain.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "service/CrossMacSync.h"
#include <optional>
#include <vector>

namespace brx::accounts {

namespace {

// Serves both as the connector id under which problems and open cards are looked up and as the
// mark by which connectorConnected picks the separate Reminders flag.
const QString kRemindersRowId = QStringLiteral("reminders");
// Searched for, case-sensitively, inside problem texts to decide whether signing in again is
// offered. It has to stay part of those texts' wording: if they change and this doesn't, Reconnect
// disappears from the Granola and recipe rows.
const QString kRenewingSignIn = QStringLiteral("sign-in needs renewing");

// The argument stays empty for sources that exist once, such as Granola or Linear. Recipes pass
// their id, because they share the same actions.
RowControl sourceRowButton(QString title, QString help, RowAction action, QString argument = {}) {
    RowControl control;
    control.title = std::move(title);
    control.help = std::move(help);
    control.action = action;
    control.argument = std::move(argument);
    return control;
}

// Fixes the action to openSetup; `sheet` is then what tells one setup from another.
RowControl sourceSheetButton(QString title, QString help, SetupSheet sheet, bool prominent = false) {
    RowControl control = sourceRowButton(std::move(title), std::move(help), RowAction::openSetup);
    control.sheet = sheet;
    control.prominent = prominent;
    return control;
}

// Takes and returns the control by value, so it can wrap a freshly built button right inside a
// push_back.
RowControl prominentStyle(RowControl control) {
    control.prominent = true;
    return control;
}

// Reminders is answered by its own flag and is not looked up in connectedConnectors, so putting
// its id into that set would change nothing here.
bool connectorConnected(const SourceFacts& facts, const QString& id) {
    return id == kRemindersRowId ? facts.remindersConnected : facts.connectedConnectors.contains(id);
}

// None means not failing. A text that is present but empty still counts as a problem, because
// callers test for presence, not content.
std::optional<QString> connectorProblem(const SourceFacts& facts, const QString& id) {
    const auto found = facts.connectorProblems.find(id);
    if (found == facts.connectorProblems.end())
        return std::nullopt;
    return found->second;
}

} // namespace

// Filled from the connector recipes on the first call and kept for the rest of the run, so the
// returned reference stays valid; C++ makes the setup of a function-local static thread-safe. The
// order of this list is the order of the recipe rows in taskRows.
const std::vector<ConnectorRecipeFacts>& builtInRecipes() {
    static const std::vector<ConnectorRecipeFacts> recipes = [] {
        std::vector<ConnectorRecipeFacts> facts;
        for (const connectors::ConnectorRecipe& recipe : connectors::ConnectorRecipe::all())
            facts.push_back({recipe.id, recipe.name, recipe.symbol, recipe.summary});
        return facts;
    }();
    return recipes;
}

// Having a token doesn't yet mean connected: a recorded problem comes first, then another computer
// holding the connection, and only then the status text of this computer's own connection.
RowState slackState(const SourceFacts& facts) {
    if (!facts.hasSlackToken)
        return windows::connectionState(RowKind::off, QStringLiteral("Messages that need you · about 5 minutes to set up"));
    if (facts.slackProblem)
        return stateFromProblem(*facts.slackProblem);
    if (facts.slackHeldBy)
        return windows::connectionState(RowKind::working, QStringLiteral("Connected on ") + *facts.slackHeldBy +
                                                   QStringLiteral(", the computer in use: messages go there"));
    // The status is compared as exact text, so this literal and the one below, with its single "…"
    // character, have to equal what slackStatus() in the model returns.
    if (facts.slackStatus == u"Connected")
        return windows::connectionState(RowKind::working, QStringLiteral("Connected · messages arrive as they're sent"));
    if (facts.slackStatus == u"Connecting…")
        return windows::connectionState(RowKind::waiting, QStringLiteral("Connecting…"));
    // Any other status becomes a problem in its own words: a status "No network" would be shown as
    // just that. A new harmless status needs its own case above, or it will look like a failure.
    return stateFromProblem(facts.slackStatus);
}

RowState granolaState(const SourceFacts& facts) {
    if (!facts.granolaConnected)
        return windows::connectionState(RowKind::off, QStringLiteral("What you promised in meetings, and notes before them"));
    if (facts.granolaProblem)
        return stateFromProblem(*facts.granolaProblem);
    // The email stands in for a "connected" text and shows which account is read; the plain word
    // is used while no email is known.
    return windows::connectionState(RowKind::working, facts.granolaEmail.value_or(QStringLiteral("Connected")));
}

// Shared by the recipe rows and Reminders. `summary` is shown only while the source is not
// connected, so callers can pass it without checking first.
RowState connectorState(const SourceFacts& facts, const QString& id, const QString& summary) {
    if (!connectorConnected(facts, id))
        return windows::connectionState(RowKind::off, summary);
    if (const auto problem = connectorProblem(facts, id))
        return stateFromProblem(*problem);
    // An id without open cards has no entry, which reads as zero. An entry of 3 gives "Connected ·
    // 3 due", no entry gives "Connected · nothing due".
    const auto found = facts.openCards.find(id);
    const qint64 open = found == facts.openCards.end() ? 0 : found->second;
    if (open > 0)
        return windows::connectionState(RowKind::working,
                             QStringLiteral("Connected · ") + QString::number(open) + QStringLiteral(" due"));
    return windows::connectionState(RowKind::working, QStringLiteral("Connected · nothing due"));
}

// A failure ranks above the lease, so a problem recorded on this computer shows even while another
// one does the reading.
RowState linearState(const SourceFacts& facts) {
    if (!facts.hasLinearKey)
        return windows::connectionState(RowKind::off, QStringLiteral("Mentions and issues assigned to you · with an API key"));
    if (facts.linearProblem)
        return stateFromProblem(*facts.linearProblem);
    if (facts.linearHeldBy)
        return windows::connectionState(RowKind::working, QStringLiteral("Connected · read on ") + *facts.linearHeldBy +
                                                   QStringLiteral(", the computer in use"));
    return windows::connectionState(RowKind::working, QStringLiteral("Connected · mentions and assignments"));
}

// Repositories still to be chosen rank below a problem but above the lease, so the row keeps
// asking for the choice even while another computer reads GitHub.
RowState gitHubState(const SourceFacts& facts) {
    if (!facts.hasGitHubToken)
        return windows::connectionState(RowKind::off, QStringLiteral("Pull requests to review, and mentions"));
    if (facts.gitHubProblem)
        return stateFromProblem(*facts.gitHubProblem);
    if (facts.gitHubNeedsRepositories)
        return windows::connectionState(RowKind::waiting, QStringLiteral("Choose which repositories Brenvix can see"));
    if (facts.gitHubHeldBy)
        return windows::connectionState(RowKind::working, QStringLiteral("Connected · read on ") + *facts.gitHubHeldBy +
                                                   QStringLiteral(", the computer in use"));
    return windows::connectionState(RowKind::working,
                         QStringLiteral("Connected · reviews waiting on you, and yours waiting on others"));
}

std::vector<AccountRowFacts> messageRows(const SourceFacts& facts) {
    AccountRowFacts slack{QStringLiteral("number"), QStringLiteral("LogoSlack"), false, QStringLiteral("Slack"),
                          slackState(facts), {}};
    // Both versions of the button open the same sheet; only title and help differ. Slack has no
    // Disconnect in this row.
    slack.trailing.push_back(
        facts.hasSlackToken
            ? sourceSheetButton(QStringLiteral("Change…"), QStringLiteral("Change the Slack tokens Brenvix uses"),
                          SetupSheet::slack)
            : sourceSheetButton(QStringLiteral("Set up…"), QStringLiteral("Walk through connecting Slack, about 5 minutes"),
                          SetupSheet::slack));

    AccountRowFacts granola{QStringLiteral("waveform"), QStringLiteral("LogoGranola"), true,
                            QStringLiteral("Granola"), granolaState(facts), {}};
    if (!facts.granolaConnected) {
        granola.trailing.push_back(sourceRowButton(QStringLiteral("Connect"),
                                          QStringLiteral("Sign in to Granola in your browser to read meeting notes"),
                                          RowAction::connectMeetingNotes));
    } else {
        // Reconnect runs the same action as the first Connect. It is put before Disconnect, which
        // every connected Granola row has, and it appears only when the problem's text speaks of
        // renewing the sign-in.
        if (facts.granolaProblem && facts.granolaProblem->contains(kRenewingSignIn))
            granola.trailing.push_back(prominentStyle(sourceRowButton(QStringLiteral("Reconnect"),
                                                        QStringLiteral("Sign in to Granola again in your browser"),
                                                        RowAction::connectMeetingNotes)));
        granola.trailing.push_back(
            sourceRowButton(QStringLiteral("Disconnect"),
                   QStringLiteral("Stop reading meeting notes and remove Brenvix's access at Granola"),
                   RowAction::disconnectMeetingNotes));
    }
    return {slack, granola};
}

// The order of the pushes is the order on the page: the recipes first, then Reminders, Linear and
// GitHub.
std::vector<AccountRowFacts> taskRows(const SourceFacts& facts) {
    std::vector<AccountRowFacts> rows;
    for (const ConnectorRecipeFacts& recipe : builtInRecipes()) {
        AccountRowFacts row{recipe.symbol, QString(), false, recipe.name,
                            connectorState(facts, recipe.id, recipe.summary), {}};
        // A connected recipe ends with Disconnect, with Reconnect before it only when the
        // problem's text asks for renewal. Another failure, say "server unreachable", shows in the
        // state but brings no extra button. The recipe's id travels as the argument, since it
        // tells the handler which recipe is meant.
        if (connectorConnected(facts, recipe.id)) {
            const auto problem = connectorProblem(facts, recipe.id);
            if (problem && problem->contains(kRenewingSignIn))
                row.trailing.push_back(prominentStyle(sourceRowButton(QStringLiteral("Reconnect"),
                                                        QStringLiteral("Sign in to ") + recipe.name +
                                                            QStringLiteral(" again in your browser"),
                                                        RowAction::connectRecipe, recipe.id)));
            row.trailing.push_back(sourceRowButton(QStringLiteral("Disconnect"),
                                          QStringLiteral("Stop reading ") + recipe.name +
                                              QStringLiteral(", and take its cards off your list"),
                                          RowAction::disconnectConnector, recipe.id));
        } else {
            row.trailing.push_back(sourceRowButton(QStringLiteral("Connect"),
                                          QStringLiteral("Sign in to ") + recipe.name +
                                              QStringLiteral(" in your browser"),
                                          RowAction::connectRecipe, recipe.id));
        }
        rows.push_back(std::move(row));
    }

    // Follows the same state rule as the recipes but has its own actions, which need no argument.
    // A problem changes its state text, not its button.
    AccountRowFacts reminders{
        QStringLiteral("list.bullet.circle"), QString(), false, QStringLiteral("Reminders"),
        connectorState(facts, kRemindersRowId, QStringLiteral("What's due or overdue joins your list; Done checks it off")),
        {}};
    // The reminders are this computer's own calendar store: no system asks.
    reminders.trailing.push_back(
        facts.remindersConnected
            ? sourceRowButton(QStringLiteral("Disconnect"), QStringLiteral("Stop reading Reminders, and take its cards off your list"),
                     RowAction::disconnectReminders)
            : sourceRowButton(QStringLiteral("Connect"), QStringLiteral("Let Brenvix see your reminders"),
                     RowAction::connectReminders));
    rows.push_back(std::move(reminders));

    AccountRowFacts linear{QStringLiteral("checklist"), QStringLiteral("LogoLinear"), true, QStringLiteral("Linear"),
                           linearState(facts), {}};
    // Unlike in the recipe rows, any Linear problem brings Reconnect, whatever its wording. The
    // button opens the setup sheet, where the key can be checked or replaced, and not a browser
    // sign-in.
    if (facts.hasLinearKey) {
        if (facts.linearProblem)
            linear.trailing.push_back(sourceSheetButton(QStringLiteral("Reconnect"),
                                                  QStringLiteral("Check or replace your Linear API key"),
                                                  SetupSheet::linear, true));
        linear.trailing.push_back(sourceRowButton(QStringLiteral("Disconnect"),
                                         QStringLiteral("Stop checking Linear and forget its API key"),
                                         RowAction::disconnectLinear));
    } else {
        linear.trailing.push_back(sourceSheetButton(QStringLiteral("Set up…"),
                                              QStringLiteral("Connect Linear with a personal API key"),
                                              SetupSheet::linear));
    }
    rows.push_back(std::move(linear));

    AccountRowFacts gitHub{QStringLiteral("arrow.triangle.pull"), QStringLiteral("LogoGitHub"), true,
                           QStringLiteral("GitHub"), gitHubState(facts), {}};
    if (facts.hasGitHubToken) {
        // At most one of the two prominent buttons appears. Repositories are tested first here,
        // while gitHubState tests the problem first: with both set, the row shows the problem's
        // text beside "Choose Repositories…".
        if (facts.gitHubNeedsRepositories)
            gitHub.trailing.push_back(prominentStyle(sourceRowButton(QStringLiteral("Choose Repositories…"),
                                                       QStringLiteral("Pick on GitHub which repositories Brenvix can read"),
                                                       RowAction::openGitHubInstall, QStringLiteral("brenvixai"))));
        else if (facts.gitHubProblem)
            gitHub.trailing.push_back(sourceSheetButton(QStringLiteral("Reconnect"),
                                                  QStringLiteral("Sign in to GitHub again with a new code"),
                                                  SetupSheet::github, true));
        gitHub.trailing.push_back(sourceRowButton(QStringLiteral("Disconnect"),
                                         QStringLiteral("Stop checking GitHub and forget its sign-in"),
                                         RowAction::disconnectGitHub));
    } else {
        // Connecting goes through the setup sheet and not a direct action, because the user needs
        // a code from it to enter on GitHub.
        gitHub.trailing.push_back(sourceSheetButton(QStringLiteral("Connect"),
                                              QStringLiteral("Get a code to enter on GitHub, then choose repositories"),
                                              SetupSheet::github));
    }
    rows.push_back(std::move(gitHub));
    return rows;
}

// Takes a snapshot: later changes in the model don't reach the returned facts, so it has to be
// called again for each redraw that should show them.
SourceFacts sourceFacts(const AppModel& model) {
    SourceFacts facts;
    facts.hasSlackToken = secret(model, Keychain::slackUserToken).has_value();
    facts.slackProblem = problemText(model, ErrorSource{ErrorSource::Kind::slack, {}});
    facts.slackHeldBy = sourcesState(model).slackHeldBy();
    facts.slackStatus = sourcesState(model).slackStatus();

    facts.granolaConnected = dayState(model).granolaConnected();
    facts.granolaEmail = dayState(model).granolaEmail();
    facts.granolaProblem = problemText(model, ErrorSource{ErrorSource::Kind::granola, {}});

    facts.connectedConnectors = sourcesState(model).connectedConnectors();
    facts.remindersConnected = sourcesState(model).remindersConnected();
    // Reminders is not among the recipes, so its id is added by hand; without it a Reminders
    // failure would never reach connectorProblems.
    TextList ids{kRemindersRowId};
    for (const ConnectorRecipeFacts& recipe : builtInRecipes())
        ids.push_back(recipe.id);
    // Only failing connectors get an entry, which is what lets connectorProblem read a missing one
    // as no problem.
    for (const QString& id : ids)
        if (const auto problem = problemText(model, ErrorSource::connector(id)))
            facts.connectorProblems[id] = *problem;
    // Counts the open cards per connector id. Three open loops and one with another status from
    // the same connector give 3; loops that come from no connector are passed over.
    for (const Loop& loop : coreState(model).loops())
        if (loop.connector && loop.status == LoopStatus::open)
            ++facts.openCards[loop.connector->id];

    facts.hasLinearKey = secret(model, Keychain::linearApiKey).has_value();
    facts.linearProblem = problemText(model, ErrorSource{ErrorSource::Kind::linear, {}});
    // The lease is asked for by a fixed name, as with GitHub below. Google's lease names include
    // the account's address, so there each account can have its own holder.
    facts.linearHeldBy = service::leaseHolderName(model, QStringLiteral("linear"));

    const std::optional<QString> token = secret(model, Keychain::githubToken);
    // A token that is stored but empty counts as not connected, so the row offers Connect.
    facts.hasGitHubToken = token && !token->isEmpty();
    facts.gitHubProblem = problemText(model, ErrorSource{ErrorSource::Kind::github, {}});
    // While the model has no answer yet this counts as false, so the row doesn't ask for
    // repositories before they are known to be needed.
    facts.gitHubNeedsRepositories = agentsState(model).githubNeedsRepositories().value_or(false);
    facts.gitHubHeldBy = service::leaseHolderName(model, QStringLiteral("github"));
    return facts;
}

} // namespace brx::accounts
