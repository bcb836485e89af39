/*
 * Builds the Google rows in two steps: googleFacts copies what is needed from the model into plain
 * facts, and googleGroup turns those facts alone into rows, states and controls. Without an
 * account there is one row inviting a sign-in; otherwise each account gets its own row and the add
 * line takes over the sign-in problem. Drive is matched to accounts by lowercased address, so
 * driveAddresses has to write addresses the way the facts' Drive set holds them. Presses are not
 * handled here: a control only names an action and what it applies to.
 */
#include "windows/AccountsGoogleRows.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "google/GoogleConnect.h"
#include "model/DayTextFormat.h"
#include "model/ModelParts.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "service/CrossMacSync.h"
#include "service/ServiceSession.h"

#include <algorithm>
#include <optional>

namespace brx::accounts {

namespace {

const QString kGoogleSymbol = QStringLiteral("envelope");
const QString kGmailLogo = QStringLiteral("LogoGmail");

// An absent hint becomes an empty argument, so the two can't be told apart once the button is
// built. `alsoService` ends up in `flag`, which asks for the service sign-in as well.
RowControl googleSignInButton(QString title, QString help, bool prominent, std::optional<QString> hint,
                              bool alsoService) {
    RowControl button;
    button.title = std::move(title);
    button.help = std::move(help);
    button.prominent = prominent;
    button.action = RowAction::connectGoogle;
    button.argument = hint.value_or(QString());
    button.flag = alsoService;
    return button;
}

// A sign-in problem replaces the inviting text but leaves the choice of button alone, so the user
// can try again from the same row. Without a sign-in client the row leads to the setup sheet, even
// when canSignInToService is true.
AccountRowFacts gmailRow(const GoogleFacts& facts) {
    AccountRowFacts row{kGoogleSymbol, kGmailLogo, false, QStringLiteral("Gmail and Google Calendar"), {}, {}};
    row.state = facts.signInProblem
                    ? stateFromProblem(*facts.signInProblem)
                    : windows::connectionState(RowKind::off, QStringLiteral("Replies you owe, follow-ups, and your meetings"));
    if (facts.hasSignInClient && facts.canSignInToService) {
        row.trailing.push_back(googleSignInButton(
            QStringLiteral("Sign in with Google"),
            QStringLiteral("Use your own Google account, not a shared one: it signs in to your Brenvix account "
                           "and is your first inbox"),
            true, std::nullopt, true));
    } else if (facts.hasSignInClient) {
        row.trailing.push_back(googleSignInButton(
            QStringLiteral("Connect"), QStringLiteral("Sign in with Google in your browser for Gmail and Calendar"),
            true, std::nullopt, false));
    } else {
        RowControl setUp;
        setUp.title = QStringLiteral("Set up…");
        setUp.help = QStringLiteral("Walk through making your own Google sign-in, about 10 minutes");
        setUp.prominent = true;
        setUp.action = RowAction::openSetup;
        setUp.sheet = SetupSheet::google;
        row.trailing.push_back(setUp);
    }
    return row;
}

// The state is chosen by rank: a problem, then another computer's lease, then a missing first
// sync, then the time of the last one. An account leased elsewhere that has no syncedAt here
// therefore reads as "read on …", not as waiting.
AccountRowFacts accountRow(const GoogleAccountFacts& account) {
    AccountRowFacts row{kGoogleSymbol, kGmailLogo, false, account.email.value_or(QStringLiteral("Google account")),
                        {}, {}};
    // Without an address the row ends here with no buttons, since Reconnect and Disconnect both
    // pass the address as their argument.
    if (!account.email) {
        row.state = windows::connectionState(RowKind::waiting, QStringLiteral("Finding which account this is…"));
        return row;
    }
    const QString& address = *account.email;
    if (account.problem)
        row.state = stateFromProblem(*account.problem);
    else if (account.leaseHolder)
        row.state = windows::connectionState(RowKind::working, QStringLiteral("Gmail and Calendar · read on ") +
                                                        *account.leaseHolder + QStringLiteral(", the computer in use"));
    else if (!account.syncedAt)
        row.state = windows::connectionState(RowKind::waiting, QStringLiteral("Gmail and Calendar · reading your inbox…"));
    else
        row.state = windows::connectionState(RowKind::working,
                                  QStringLiteral("Gmail and Calendar · synced ") + shortTimeText(*account.syncedAt));
    // Only a problem that isGoogleSignInProblem recognises brings Reconnect; with other failures
    // the row shows the problem and keeps just Disconnect. The address goes along as the hint for
    // the sign-in.
    if (account.problem && isGoogleSignInProblem(*account.problem))
        row.trailing.push_back(googleSignInButton(QStringLiteral("Reconnect"),
                                                  QStringLiteral("Sign in to ") + address +
                                                      QStringLiteral(" again in your browser"),
                                                  true, address, false));
    RowControl disconnect;
    disconnect.title = QStringLiteral("Disconnect…");
    disconnect.help = QStringLiteral("Disconnect ") + address + QStringLiteral(" and remove Brenvix's access at Google");
    disconnect.action = RowAction::confirmDisconnectGoogle;
    disconnect.argument = address;
    row.trailing.push_back(disconnect);
    return row;
}

// Title and argument are both the address, which suits a menu item; driveRow overwrites the title
// when it uses the item as a lone button.
RowControl driveItem(RowAction action, const QString& address) {
    RowControl item;
    item.title = address;
    item.action = action;
    item.argument = address;
    return item;
}

// The state speaks for Drive as a whole while the controls are worked out per address, so a Drive
// problem still leaves Connect and Disconnect within reach.
AccountRowFacts driveRow(const GoogleFacts& facts, const TextList& addresses) {
    AccountRowFacts row{QStringLiteral("folder"), QString(), false, QStringLiteral("Google Drive"), {}, {}};
    if (facts.driveProblem) {
        row.state = stateFromProblem(*facts.driveProblem);
    } else if (!facts.driveAccounts.empty()) {
        // Copied into a list and sorted, so the order of the names doesn't depend on how the set
        // is walked.
        TextList sorted(facts.driveAccounts.begin(), facts.driveAccounts.end());
        std::sort(sorted.begin(), sorted.end());
        row.state = windows::connectionState(RowKind::working, QStringLiteral("Connected for ") + localeAndList(sorted));
    } else {
        row.state = windows::connectionState(RowKind::off, QStringLiteral("Files you promise and share, linked for you"));
    }
    TextList notConnected;
    TextList connected;
    // Splits the accounts by whether their Drive is connected, keeping their order in both lists.
    // With addresses a and b and only a connected, `connected` is {a} and `notConnected` is {b}:
    // Connect becomes a menu naming b, and Disconnect a plain button for a.
    for (const QString& address : addresses)
        (facts.driveAccounts.contains(address) ? connected : notConnected).push_back(address);
    // A plain button is enough when a single address is known and it isn't connected. Once another
    // one is connected, even a single remaining address goes into a menu, where its name is shown.
    if (notConnected.size() == 1 && connected.empty()) {
        RowControl connect = driveItem(RowAction::connectDrive, notConnected.front());
        connect.title = QStringLiteral("Connect");
        connect.help = QStringLiteral(
            "Let Brenvix see your Drive's file names and links (not what's in them); Google asks once");
        row.trailing.push_back(connect);
    } else if (!notConnected.empty()) {
        RowControl menu;
        menu.title = QStringLiteral("Connect");
        menu.help = QStringLiteral("Connect Google Drive for one of your Google accounts");
        for (const QString& address : notConnected)
            menu.items.push_back(driveItem(RowAction::connectDrive, address));
        row.trailing.push_back(menu);
    }
    if (connected.size() == 1) {
        RowControl disconnect = driveItem(RowAction::disconnectDrive, connected.front());
        disconnect.title = QStringLiteral("Disconnect");
        disconnect.help = QStringLiteral("Stop reading Google Drive");
        row.trailing.push_back(disconnect);
    } else if (connected.size() > 1) {
        RowControl menu;
        menu.title = QStringLiteral("Disconnect");
        for (const QString& address : connected)
            menu.items.push_back(driveItem(RowAction::disconnectDrive, address));
        row.trailing.push_back(menu);
    }
    return row;
}

} // namespace

// Accounts whose address isn't known yet are skipped, so the list can be shorter than the accounts
// and positions in the two don't match.
TextList driveAddresses(const GoogleFacts& facts) {
    TextList out;
    for (const GoogleAccountFacts& account : facts.accounts)
        if (account.email)
            out.push_back(account.email->toLower());
    return out;
}

// The sign-in problem shows in one place: in gmailRow while there is no account, on the add line
// once there is one. On the add line, no problem is stored as empty text.
GoogleGroup googleGroup(const GoogleFacts& facts) {
    GoogleGroup group;
    if (facts.accounts.empty()) {
        group.rows.push_back(gmailRow(facts));
    } else {
        for (const GoogleAccountFacts& account : facts.accounts)
            group.rows.push_back(accountRow(account));
        group.showsAddLine = true;
        group.addLineProblem = facts.signInProblem.value_or(QString());
        group.addAccount = googleSignInButton(
            QStringLiteral("Add Google Account…"),
            QStringLiteral("Add another inbox and calendar, such as a work or shared one. It doesn't sign in to "
                           "your Brenvix account"),
            false, std::nullopt, false);
    }
    const TextList addresses = driveAddresses(facts);
    if (!addresses.empty())
        group.drive = driveRow(facts, addresses);
    return group;
}

GoogleFacts googleFacts(const AppModel& model) {
    GoogleFacts facts;
    for (const GoogleAccount& account : sourcesState(model).googleAccounts()) {
        GoogleAccountFacts one;
        one.email = account.email;
        one.syncedAt = account.syncedAt;
        // Both lookups need the address, so an account without one keeps neither a problem nor a
        // lease holder.
        if (account.email) {
            one.problem = problemText(model, ErrorSource::google(*account.email));
            one.leaseHolder = service::leaseHolderName(model, QStringLiteral("google:") + account.email->toLower());
        }
        facts.accounts.push_back(std::move(one));
    }
    facts.driveAccounts = sourcesState(model).driveAccounts();
    facts.signInProblem = problemText(model, ErrorSource{ErrorSource::Kind::googleSignIn, {}});
    // Drive's failure is looked up as a connector's, under the id "drive": one for the whole row,
    // not one per account.
    facts.driveProblem = problemText(model, ErrorSource::connector(QStringLiteral("drive")));
    facts.hasSignInClient = google::googleOAuthClient(model).has_value();
    facts.canSignInToService = service::canSignInToBrenvix(model);
    return facts;
}

} // namespace brx::accounts
