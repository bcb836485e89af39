/*
 * Builds the rows of the apps a user added by server address, with an "Another app" row and its
 * Add menu after them, and adds such an app once its browser sign-in succeeds. The rows only
 * describe their buttons: each carries an action and, where needed, an app id or server address as
 * its argument. An address passes the same check before and after the sign-in, because the
 * preferences can change while that is awaited. A process-wide set of hosts covers the time
 * between the two checks.
 */
#include "windows/AccountsConnectorRows.h"

#include "connectors/MCPDiscovery.h"
#include "data/DataSharing.h"
#include "data/TrackUsage.h"
#include "foundation/Codec.h"
#include "foundation/Url.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"

#include <QPointer>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::accounts {

namespace {

const QString kNotAServerAddress = QStringLiteral("That doesn't look like a server's address. It starts with https://");
const QString kAppAddedAlready = QStringLiteral("That app is added already.");

// Hosts with an add under way, app-wide.
TextSet& hostsBeingAdded() {
    // Lives as long as the process, not the model. A host is in it only while addCustomConnector
    // awaits that host's sign-in.
    static TextSet hosts;
    return hosts;
}

bool looksLikeSecretKey(const QString& key) {
    // The words match anywhere in the lowercased name: "apiKey" and "access_token" count, and so
    // does "author", through "auth".
    const QString lower = key.toLower();
    for (const char* word : {"token", "key", "secret", "password", "passwd", "auth", "credential", "session"})
        if (lower.contains(QLatin1StringView(word)))
            return true;
    return false;
}

bool sameApp(const QUrl& server, const CustomConnector& app) {
    return QUrl(app.server.text) == server || connectorHostKey(QUrl(app.server.text)) == connectorHostKey(server);
}

} // namespace

const std::vector<KnownApp>& knownApps() {
    static const std::vector<KnownApp> apps{{QStringLiteral("Notion"), QUrl(QStringLiteral("https://mcp.notion.com/mcp"))}};
    return apps;
}

QString connectorHostKey(const QUrl& server) {
    // The encoded form gives an international name one ASCII spelling, so both ways of writing it
    // compare equal.
    return server.host(QUrl::FullyEncoded).toLower();
}

RowState customState(const CustomConnector& app, const std::optional<QString>& problem) {
    // A recorded problem wins over the connected wording, whether or not the app has a tool.
    if (problem)
        return stateFromProblem(*problem);
    return windows::connectionState(RowKind::working, app.tool ? QStringLiteral("Asked about people you write to")
                                                               : QStringLiteral("Connected"));
}

OtherAppsGroup otherAppsGroup(const std::vector<CustomConnector>& added, const TextMap<QString>& problems,
                              const std::optional<QString>& addingKnown) {
    // Added apps keep their order in the preferences; "Another app" comes last and is there even
    // when none is added.
    OtherAppsGroup group;
    for (const CustomConnector& app : added) {
        const auto found = problems.find(app.id);
        AccountRowFacts row{QStringLiteral("puzzlepiece.extension"), QString(), false, app.name,
                            customState(app, found == problems.end() ? std::nullopt : std::optional(found->second)),
                            {}};
        RowControl remove;
        remove.title = QStringLiteral("Remove");
        remove.help = QStringLiteral("Stop asking ") + app.name + QStringLiteral(", and sign out of it");
        remove.action = RowAction::removeCustomConnector;
        // The id, not the name, tells the apps apart, since two servers may give the same name.
        remove.argument = app.id;
        row.trailing.push_back(remove);
        group.rows.push_back(std::move(row));
    }

    // A known app leaves the menu once its host is added, even if the user typed the address with
    // another path.
    TextSet addedHosts;
    for (const CustomConnector& app : added)
        addedHosts.insert(connectorHostKey(QUrl(app.server.text)));
    RowControl menu;
    menu.title = QStringLiteral("Add");
    QStringList offered;
    for (const KnownApp& app : knownApps()) {
        if (addedHosts.contains(connectorHostKey(app.server)))
            continue;
        offered << app.name;
        RowControl item;
        item.title = addingKnown == app.name ? app.name + QStringLiteral(": signing in…") : app.name;
        // While one known app is being added, all the known items are disabled, but only the one
        // whose name matches says "signing in…".
        item.enabled = !addingKnown;
        item.action = RowAction::addKnownConnector;
        item.argument = app.server.toString(QUrl::FullyEncoded);
        menu.items.push_back(item);
    }
    // With Notion alone on offer this reads "Add Notion in one click, or any app by its MCP
    // server's address".
    menu.help = offered.isEmpty() ? QStringLiteral("Add any app by its MCP server's address")
                                  : QStringLiteral("Add ") + offered.join(QStringLiteral(" or ")) +
                                        QStringLiteral(" in one click, or any app by its MCP server's address");
    RowControl other;
    other.title = QStringLiteral("Other app…");
    other.action = RowAction::addOtherConnector;
    other.dividerBefore = !offered.isEmpty();
    menu.items.push_back(other);

    AccountRowFacts another{
        QStringLiteral("plus.circle"), QString(), false, QStringLiteral("Another app"),
        windows::connectionState(RowKind::off, QStringLiteral("Any app with an MCP server, for context in drafts")),
        {menu}};
    group.rows.push_back(std::move(another));
    return group;
}

OtherAppsGroup otherAppsGroup(const AppModel& model, const std::optional<QString>& addingKnown) {
    const std::vector<CustomConnector>& added = coreState(model).prefs().customConnectors;
    // Only apps with a recorded problem get an entry; a missing one means connected to the
    // overload that builds the rows.
    TextMap<QString> problems;
    for (const CustomConnector& app : added)
        if (const auto problem = problemText(model, ErrorSource::connector(app.id)))
            problems[app.id] = *problem;
    return otherAppsGroup(added, problems, addingKnown);
}

std::optional<QString> connectorAddressProblem(const QString& typed, const std::vector<CustomConnector>& added) {
    // Strict parsing rejects a malformed address that Qt's default mode would try to correct.
    const QUrl server(typed.trimmed(), QUrl::StrictMode);
    // https only (plain http to this machine only where tests allow it).
    if (!server.isValid() || server.host().isEmpty() || (server.scheme() != u"https" && !isSignInAddress(server)))
        return kNotAServerAddress;
    if (!server.userInfo().isEmpty())
        return QStringLiteral("Leave the name and password out of the address: Brenvix signs in to the app in your "
                              "browser.");
    // Only the parameter names are examined. The address is kept in the preferences with its
    // query, so a secret there would be stored too.
    for (const auto& [key, value] : QUrlQuery(server).queryItems())
        if (looksLikeSecretKey(key))
            return QStringLiteral("Leave \"") + key +
                   QStringLiteral("\" out of the address: it looks like a secret, and Brenvix signs in to the app "
                                  "in your browser.");
    for (const CustomConnector& app : added)
        if (sameApp(server, app))
            return kAppAddedAlready;
    return std::nullopt;
}

// The text is taken by value because the coroutine outlives the call's arguments. The result is
// the problem to show, or none.
QCoro::Task<std::optional<QString>> addCustomConnector(AppModel& model, QString typed, ConnectorSignInFn signIn) {
    if (const auto problem = connectorAddressProblem(typed, coreState(model).prefs().customConnectors))
        co_return problem;
    const QUrl server(typed.trimmed(), QUrl::StrictMode);
    const QString host = connectorHostKey(server);
    // The preferences don't list an app whose sign-in is still running, so this insert is what
    // stops a second add of the same host meanwhile.
    if (!hostsBeingAdded().insert(host).second)
        co_return kAppAddedAlready;
    // Recorded before the sign-in starts, so it stands even when the sign-in fails.
    data::agreeToDataSharing(model);
    ModelPointer alive(&model);
    const ConnectorSignIn signedIn = co_await signIn(server);
    // Must come before the check of the model: the set outlives it, and a host left behind would
    // be refused as already added until the process ends.
    hostsBeingAdded().erase(host);
    if (!alive)
        co_return std::nullopt;
    // The app's own name may be the user's (a company's server): usage
    // names it only as an app the user added.
    if (signedIn.failure) {
        data::trackUsage(model, QStringLiteral("account_connect_failed"),
                         {{QStringLiteral("service"), QStringLiteral("app")},
                          {QStringLiteral("reason"), signedIn.failureReason.isEmpty() ? QStringLiteral("other")
                                                                                      : signedIn.failureReason},
                          {QStringLiteral("app"), QStringLiteral("custom")}});
        co_return signedIn.failure;
    }
    // Another add of the same app may have finished meanwhile: the sign-in
    // made for this one goes.
    if (const auto problem = connectorAddressProblem(typed, coreState(model).prefs().customConnectors)) {
        if (!signedIn.id.isEmpty())
            connectors::abandonCustomSignIn(model, signedIn.id);
        co_return problem;
    }
    CustomConnector app;
    // The sign-in's own id is kept when it has one; the row's Remove button and the app's recorded
    // problems find the app by this id.
    app.id = signedIn.id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toLower() : signedIn.id;
    app.name = signedIn.name;
    app.server = Url(server.toString(QUrl::FullyEncoded));
    app.tool = signedIn.tool;
    app.parameter = signedIn.parameter;
    app.picker = signedIn.picker;
    coreState(model).mutatePrefs([&](Preferences& p) { p.customConnectors.push_back(app); });
    savePrefs(model);
    // Empties the whole cache, other apps' entries included, as it was filled before this app was
    // there.
    sourcesState(model).connectorContextCache.clear();
    data::trackUsage(model, QStringLiteral("account_connected"),
                     {{QStringLiteral("service"), QStringLiteral("app")}, {QStringLiteral("app"), QStringLiteral("custom")}});
    // An app without a tool is still added and counts as a success; the problem recorded under its
    // id then shows on its row.
    if (!app.tool)
        recordProblem(model, connectors::noSearchProblem(app.name), ErrorSource::connector(app.id));
    co_return std::nullopt;
}

} // namespace brx::accounts
