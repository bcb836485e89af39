/*
 * Builds the setup guides for Google, Slack, GitHub tokens and Linear as content: steps with
 * links, fields with checks, starting values and a save coroutine. The Slack, GitHub and Linear
 * saves make a request with a pasted value, ask whether they were cancelled, then store through
 * keepConnected; the Google save stores first and then runs the browser sign-in. A save answers
 * with a failure text, or with nullopt when there is none. Values travel by position, so fields,
 * initialValues and the indexes used in save must keep the same order.
 */
#include "windows/SetupSheets.h"

#include "connectors/ConnectionSync.h"
#include "data/DataSharing.h"
#include "data/TrackUsage.h"
#include "day/ConnectionTrouble.h"
#include "foundation/APIError.h"
#include "foundation/Endpoints.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "google/GoogleConnect.h"
#include "google/MailReads.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelSecrets.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/PendingHandoff.h"
#include "model/records/TrackedUsage.h"
#include "slack/SlackAppManifest.h"
#include "slack/SlackClient.h"
#include "trackers/GitHubSteps.h"
#include "trackers/LinearClient.h"
#include "trackers/LinearSync.h"

#include <QUrl>
#include <array>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx::windows {

namespace {

const QString kEllipsis = QString(QChar(0x2026));

QUrl page(const QString& base, const QString& path) {
    QUrl url(base);
    url.setPath(path);
    return url;
}

// A secret that isn't stored yet reads as an empty string, so its field starts out blank.
QString stored(const AppModel& model, QLatin1StringView name) {
    return secret(model, QString(name)).value_or(QString());
}

// Stores a tested secret and tells who needs to know: the usage event and
// the end of demo mode.
void keepConnected(AppModel& model, const std::vector<std::pair<QLatin1StringView, QString>>& secrets,
                   UsageProperties usage) {
    // A connection may need several secrets (Slack has two); all are saved before the event is
    // sent or demo mode ends.
    for (const auto& [name, value] : secrets)
        saveSecret(model, value, QString(name));
    data::trackUsage(model, QStringLiteral("account_connected"), std::move(usage));
    // Asked first, so connecting another service with demo mode already off doesn't run the switch
    // again.
    if (coreState(model).prefs().demoMode) google::setDemoMode(model, false);
}

// The failure a source recorded since `since`, word for word.
std::optional<QString> failureSince(const AppModel& model, ErrorSource::Kind kind, Timestamp since) {
    // The entry may hold an older failure, so its time decides whether it belongs to this attempt.
    // With `since` at 100, a failure reported at 99 is left out and one at 100 counts. A source
    // with no entry, no reason or no report time also gives none.
    const auto& table = listState(model).health();
    const auto found = table.find(ErrorSource{kind});
    if (found == table.end() || !found->second.reason || !found->second.reportedAt ||
        *found->second.reportedAt < since)
        return std::nullopt;
    return found->second.reason;
}

} // namespace

QString pastedMark(PastedKind kind) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a newly added kind. The return after the switch covers a value outside the enum.
    switch (kind) {
    case PastedKind::gitHubFineGrained: return QStringLiteral("github_pat_");
    case PastedKind::gitHubClassic: return QStringLiteral("ghp_");
    case PastedKind::linearKey: return QStringLiteral("lin_api_");
    case PastedKind::slackUser: return QStringLiteral("xoxp-");
    case PastedKind::slackBot: return QStringLiteral("xoxb-");
    case PastedKind::slackApp: return QStringLiteral("xapp-");
    case PastedKind::googleSecret: return QStringLiteral("GOCSPX-");
    case PastedKind::googleClientSuffix: return QStringLiteral(".apps.googleusercontent.com");
    }
    return {};
}

// Both token kinds pass, though the message recommends just the fine-grained one, the kind the
// guide's page makes. The match is case-sensitive and looks at the start alone; an empty value
// fails it. Whether the token works is left to the request in the guide's save.
std::optional<QString> gitHubTokenProblem(const QString& value) {
    if (value.startsWith(pastedMark(PastedKind::gitHubFineGrained)) ||
        value.startsWith(pastedMark(PastedKind::gitHubClassic)))
        return std::nullopt;
    return QStringLiteral("This one starts with ") + SetupGuideModel::pastedStart(value) +
           QStringLiteral(". Use the token that starts with ") + pastedMark(PastedKind::gitHubFineGrained) +
           QStringLiteral(".");
}

// Works like the GitHub check, with a single accepted start: `lin_api_x` gives nullopt, while
// `LIN_API_x` gets the message.
std::optional<QString> linearKeyProblem(const QString& value) {
    if (value.startsWith(pastedMark(PastedKind::linearKey)))
        return std::nullopt;
    return QStringLiteral("This one starts with ") + SetupGuideModel::pastedStart(value) +
           QStringLiteral(". Use the personal API key that starts with ") + pastedMark(PastedKind::linearKey) +
           QStringLiteral(".");
}

std::optional<QString> slackTokenProblem(const QString& value, PastedKind kind) {
    const QString prefix = pastedMark(kind);
    if (value.startsWith(prefix))
        return std::nullopt;
    // One function serves both Slack fields, and this flag picks the wording. The bot token has
    // its own hint in the user field alone: a value starting with `xoxb-` is named there as the
    // bot token, while in the app-level field it gets the general message below.
    const bool user = kind == PastedKind::slackUser;
    if (user && value.startsWith(pastedMark(PastedKind::slackBot)))
        return QStringLiteral("That's the bot token. Use the User OAuth Token, which starts with ") + prefix +
               QStringLiteral(".");
    return QStringLiteral("This one starts with ") + SetupGuideModel::pastedStart(value) + QStringLiteral(". ") +
           (user ? QStringLiteral("User tokens") : QStringLiteral("App-level tokens")) +
           QStringLiteral(" start with ") + prefix + QStringLiteral(".");
}

std::optional<QString> googleClientIDProblem(const QString& value) {
    // A client ID is recognised by its end, so a space or newline copied along with it would hide
    // the mark. The trim serves this comparison only; the value itself is not changed here.
    const QString suffix = pastedMark(PastedKind::googleClientSuffix);
    if (value.trimmed().endsWith(suffix))
        return std::nullopt;
    return QStringLiteral("That doesn't look like a client ID. It ends in ") + suffix + QStringLiteral(".");
}

QUrl gitHubTokenPage(const QUrl& webHost, const QDateTime& now) {
    // Works on a copy: the path and query of `webHost` are replaced, its scheme, host and port are
    // kept.
    QUrl url = webHost;
    url.setPath(QStringLiteral("/settings/personal-access-tokens/new"));
    // The query is written already encoded, with plus signs for spaces, and strict mode keeps Qt
    // from repairing it. The date is taken after conversion to UTC: at 23:30 in a zone five hours
    // behind UTC, the token name carries the next day's date.
    url.setQuery(QStringLiteral("name=Brenvix+") + now.toUTC().date().toString(Qt::ISODate) +
                     QStringLiteral("&description=Shows+pull+requests+waiting+for+your+review&expires_in=366&pull_"
                                    "requests=read"),
                 QUrl::StrictMode);
    return url;
}

SetupGuideContent googleSetupGuide(AppModel& model) {
    const QString console = QStringLiteral("https://console.cloud.google.com");
    QUrl enable = page(console, QStringLiteral("/flows/enableapi"));
    // Both API ids go into one `apiid` value, so the step needs a single button for Gmail and
    // Calendar.
    enable.setQuery(QStringLiteral("apiid=gmail.googleapis.com,calendar-json.googleapis.com"));
    const QString site = brenvixWebsiteHost();
    SetupGuideContent c;
    c.title = QStringLiteral("Connect Gmail and Calendar");
    c.intro = QStringLiteral("Google asks each desktop app to bring its own sign-in.") +
              QStringLiteral(" You'll make one in Google's developer tools: it's free, takes about 10 minutes, and you "
                             "only do it once. On a work account, your IT team may need to do this part.");
    c.steps = {
        {QStringLiteral("Create a project"),
         QStringLiteral("Sign in with the Google account Brenvix should read, and create a project named Brenvix."),
         {{QStringLiteral("Create project"), page(console, QStringLiteral("/projectcreate"))}}},
        {QStringLiteral("Turn on Gmail and Calendar"),
         QStringLiteral("One page turns on both. Choose the Brenvix project and confirm."),
         {{QStringLiteral("Turn on both"), enable}}},
        {QStringLiteral("Describe the app"),
         QStringLiteral("Click Get started. Name it Brenvix, add your email, and choose External (Internal on a work "
                        "account)."),
         {{QStringLiteral("Branding page"), page(console, QStringLiteral("/auth/branding"))}}},
        {QStringLiteral("Let your account in"),
         QStringLiteral("Under Test users, add your email (skip if you chose Internal). Optional: Publish app, so you "
                        "sign in once instead of weekly. Google will then call the app unverified; it's yours, so "
                        "choose Advanced, then Go to Brenvix."),
         {{QStringLiteral("Audience page"), page(console, QStringLiteral("/auth/audience"))}}},
        {QStringLiteral("Create a Desktop app client"),
         QStringLiteral("Create client, choose Desktop app, then Create. Google shows a client ID and a client secret."),
         {{QStringLiteral("Clients page"), page(console, QStringLiteral("/auth/clients"))}}},
    };
    c.pasteDetail = QStringLiteral("The secret stays in the keyring on this computer.");
    // The mark begins with a dot, which mid(1) drops, so the placeholder reads
    // `…apps.googleusercontent.com`. The client secret has no check of its own; a wrong one shows
    // up in the sign-in.
    c.fields = {
        {QStringLiteral("Client ID"), kEllipsis + pastedMark(PastedKind::googleClientSuffix).mid(1), false,
         googleClientIDProblem},
        {QStringLiteral("Client secret"), pastedMark(PastedKind::googleSecret) + kEllipsis, true, {}},
    };
    c.footnote = QStringLiteral("As a test user, Google asks you to sign in again once a week. By connecting, you agree "
                                "to Brenvix's Terms and Privacy Policy (") +
                 site + QStringLiteral("/terms, ") + site + QStringLiteral("/privacy).");
    c.busyTitle = QStringLiteral("Finish in your browser…");
    // The client ID is kept in the preferences and only the secret in the keyring, so the two
    // starting values come from different places.
    c.initialValues = {coreState(model).prefs().googleClientID, stored(model, Keychain::googleClientSecret)};
    // connectGoogle is handed neither pasted value, so both are stored before it runs. They stay
    // stored when the sign-in fails, and a guide made later starts with them filled in.
    c.save = [&model](QStringList values, SetupCancelled) -> QCoro::Task<std::optional<QString>> {
        // Taken before anything else happens, so that failureSince can tell a failure of this
        // sign-in from one recorded earlier.
        const Timestamp began = coreState(model).exactNow;
        coreState(model).mutatePrefs([&](Preferences& p) { p.googleClientID = values[0]; });
        savePrefs(model);
        saveSecret(model, values[1], QString(Keychain::googleClientSecret));
        recordHealth(model, ErrorSource{ErrorSource::Kind::googleSignIn}, kDistantFuture);
        data::agreeToDataSharing(model);
        // This call's result isn't used: how the sign-in went is read afterwards from the recorded
        // health and the account list.
        co_await google::connectGoogle(model, std::nullopt, false);
        if (std::optional<QString> failure = failureSince(model, ErrorSource::Kind::googleSignIn, began))
            co_return failure;
        // Reached when no failure was recorded since `began`. An empty account list then means the
        // sign-in ended without a reason, so a general message stands in for one.
        if (sourcesState(model).googleAccounts().empty())
            co_return QStringLiteral("Google didn't finish signing in. Try again.");
        co_return std::nullopt;
    };
    return c;
}

SetupGuideContent slackSetupGuide(AppModel& model) {
    SetupGuideContent c;
    c.title = QStringLiteral("Connect Slack");
    c.intro = QStringLiteral("You'll add a small Slack app to your workspace that lets Brenvix see messages addressed "
                             "to you and reply as you. About 5 minutes, once.");
    c.steps = {
        {QStringLiteral("Create the app"),
         QStringLiteral("Slack opens with Brenvix's request filled in. It lists reading your conversations and "
                        "channels: Brenvix uses that only to find what's addressed to you. Pick your workspace, click "
                        "Next twice, then Create."),
         {{QStringLiteral("Create in Slack"), QUrl(slackManifestURL())}}},
        {QStringLiteral("Install it"),
         QStringLiteral("Click Install to Workspace, then Allow. Copy the User OAuth Token from OAuth & Permissions."),
         {}},
        {QStringLiteral("Make an app-level token"),
         QStringLiteral("In Basic Information, under App-Level Tokens, generate one with the connections:write "
                        "scope."),
         {}},
    };
    c.pasteDetail = connectors::connectionKeptNote(model, true);
    // A field's check takes the value alone, so each lambda adds the token kind that its field
    // expects.
    c.fields = {
        {QStringLiteral("User token"), pastedMark(PastedKind::slackUser) + kEllipsis, true,
         [](const QString& v) { return slackTokenProblem(v, PastedKind::slackUser); }},
        {QStringLiteral("App-level token"), pastedMark(PastedKind::slackApp) + kEllipsis, true,
         [](const QString& v) { return slackTokenProblem(v, PastedKind::slackApp); }},
    };
    c.footnote = QStringLiteral("Brenvix talks to Slack only from this computer. Your Slack admin may need to approve the app.");
    c.busyTitle = QStringLiteral("Connecting…");
    c.initialValues = {stored(model, Keychain::slackUserToken), stored(model, Keychain::slackAppToken)};
    // `values` is taken by value, so the strings live in the coroutine's frame across the wait.
    // The captured `model` reference belongs to the closure instead, so the closure must outlive
    // the running task; the same holds for the other guides' saves.
    c.save = [&model](QStringList values, SetupCancelled cancelled) -> QCoro::Task<std::optional<QString>> {
        // The client is built from the pasted user token, not the stored one, so the request tests
        // what was just typed. The app-level token takes no part in this request.
        const SlackClient client = SlackClient::of(model, values[0]);
        const auto identity = co_await client.identity();
        if (!identity) {
            // The error is a variant. An APIError is read as Slack refusing the token, so the text
            // sends the user back to copy it again; the other alternatives are described as they
            // are.
            if (std::holds_alternative<APIError>(identity.error()))
                co_return QStringLiteral("Slack didn't accept that user token. Copy the User OAuth Token from OAuth & "
                                         "Permissions and try again.");
            co_return tryAgainByHand(describe(identity.error()));
        }
        // Asked after the wait and before the first write, since the guide can be cancelled while
        // Slack answers. Moving it below keepConnected would store tokens the user had backed out
        // of. A cancelled save also returns nullopt, so that result alone doesn't prove that
        // anything was stored.
        if (cancelled())
            co_return std::nullopt;
        keepConnected(model, {{Keychain::slackUserToken, values[0]}, {Keychain::slackAppToken, values[1]}},
                      {{QStringLiteral("service"), QStringLiteral("slack")}});
        co_return std::nullopt;
    };
    return c;
}

SetupGuideContent gitHubTokenGuide(AppModel& model) {
    SetupGuideContent c;
    c.title = QStringLiteral("Connect GitHub");
    c.intro = QStringLiteral("Brenvix shows pull requests waiting for your review. It needs a token that can read "
                             "them, and nothing else.");
    // Read once as the guide is made, so the date in the token's name doesn't move while the guide
    // stays open. The seconds are turned into the whole milliseconds QDateTime takes: 2.5 becomes
    // 2500.
    const Timestamp now = coreState(model).exactNow;
    c.steps = {
        {QStringLiteral("Create a token"),
         QStringLiteral(
             "The page opens filled in: named Brenvix, able only to read pull requests, lasting a "
             "year. For work repositories, pick your organization under Resource owner first. Choose "
             "the repositories where you review, then Generate token."),
         {{QStringLiteral("New token page"),
           gitHubTokenPage(envOf(model).endpoints.githubWeb,
                           QDateTime::fromMSecsSinceEpoch(qint64(now.unixSeconds() * 1000.0), Qt::UTC))}}}};
    c.pasteDetail = connectors::connectionKeptNote(model, false);
    c.fields = {{QStringLiteral("Token"), pastedMark(PastedKind::gitHubFineGrained) + kEllipsis, true,
                 gitHubTokenProblem}};
    c.footnote = QStringLiteral("Brenvix checks every two minutes and never writes to GitHub.");
    c.busyTitle = QStringLiteral("Connecting…");
    c.initialValues = {stored(model, Keychain::githubToken)};
    c.save = [&model](QStringList values, SetupCancelled cancelled) -> QCoro::Task<std::optional<QString>> {
        // Asks for the review requests themselves, so the token is tested on the very read that
        // the guide promises. Only success or failure matters here; the list that comes back is
        // not used.
        const auto tested = co_await trackers::gitHubReviewRequests(model, values[0]);
        if (!tested) {
            // get_if gives null when the error is not an APIError, so the pointer is tested before
            // its fields are read. Only an HTTP 401 is blamed on the token: a 403, a 500 or a
            // failure of another kind goes to the general text with its own description.
            const APIError* refusal = std::get_if<APIError>(&tested.error());
            if (refusal && refusal->kind == APIError::Kind::http && refusal->status == 401)
                co_return QStringLiteral("GitHub didn't accept that token. Check that you copied all of it.");
            co_return tryAgainByHand(describe(tested.error()));
        }
        // The last point at which a cancel can still keep the token from being stored.
        if (cancelled())
            co_return std::nullopt;
        // `route` marks a connection made by pasting a token; the Slack and Linear guides send the
        // service alone.
        keepConnected(model, {{Keychain::githubToken, values[0]}},
                      {{QStringLiteral("service"), QStringLiteral("github")},
                       {QStringLiteral("route"), QStringLiteral("token")}});
        co_return std::nullopt;
    };
    return c;
}

SetupGuideContent linearSetupGuide(AppModel& model) {
    SetupGuideContent c;
    c.title = QStringLiteral("Connect Linear");
    c.intro = QStringLiteral("Brenvix shows when someone mentions you in Linear or assigns you an issue, next to your "
                             "email and Slack, and makes what you promised a Linear issue in one click. It needs a "
                             "personal API key.");
    c.steps = {{QStringLiteral("Create a key"),
                QStringLiteral("In Linear's security settings, under Personal API keys, choose New API key, name it "
                               "Brenvix, and copy it. To add issues from Brenvix too, give it Read and Create issues, "
                               "or full access."),
                {{QStringLiteral("Linear security settings"),
                  page(QStringLiteral("https://linear.app"), QStringLiteral("/settings/account/security"))}}}};
    c.pasteDetail = connectors::connectionKeptNote(model, false);
    c.fields = {{QStringLiteral("Key"), pastedMark(PastedKind::linearKey) + kEllipsis, true, linearKeyProblem}};
    c.footnote = QStringLiteral("Brenvix checks every two minutes, and writes to Linear only when you choose Add to "
                                "Linear.");
    c.busyTitle = QStringLiteral("Connecting…");
    c.initialValues = {stored(model, Keychain::linearApiKey)};
    c.save = [&model](QStringList values, SetupCancelled cancelled) -> QCoro::Task<std::optional<QString>> {
        // As with Slack, the client carries the pasted key, so a key stored earlier can't make a
        // wrong one pass.
        const LinearClient client = trackers::linearClient(model, values[0]);
        const auto viewer = co_await client.viewer();
        // Unlike the Slack and GitHub saves, this one has no separate text for a refused key: each
        // failure is described the same way.
        if (!viewer)
            co_return tryAgainByHand(describe(viewer.error()));
        // Leaves before keepConnected, so a key stored earlier stays as it was.
        if (cancelled())
            co_return std::nullopt;
        keepConnected(model, {{Keychain::linearApiKey, values[0]}}, {{QStringLiteral("service"), QStringLiteral("linear")}});
        co_return std::nullopt;
    };
    return c;
}

// Looks up the trouble by source kind. For Google this is `google`, not the `googleSignIn` kind
// that the guide's save reads, so a failed sign-in recorded under that kind is not matched here.
std::optional<QString> sheetTroubleLine(const AppModel& model, SetupSheet sheet) {
    std::optional<ErrorSource::Kind> kind;
    switch (sheet) {
    case SetupSheet::google: kind = ErrorSource::Kind::google; break;
    case SetupSheet::slack: kind = ErrorSource::Kind::slack; break;
    case SetupSheet::linear: kind = ErrorSource::Kind::linear; break;
    case SetupSheet::github: kind = ErrorSource::Kind::github; break;
    case SetupSheet::sharing: break;
    }
    // Still unset for the sharing sheet, which has no source. Below, a failing source must both
    // match the kind and be one whose trouble is to be shown; one that fails either test is passed
    // over and the search goes on.
    if (!kind)
        return std::nullopt;
    // Google's sources are one per account: the sheet names the first that
    // is in trouble.
    for (const auto& [source, problem] : day::failingSources(model))
        if (source.kind == *kind && day::showsConnectionTrouble(model, source, problem))
            return problem.text;
    return std::nullopt;
}

// Returns null for GitHub and sharing, which SetupPresenter::open takes as a reason to close what
// is shown and answer false. The GitHub token guide is not made here: the presenter builds it from
// gitHubTokenGuide and sets its trouble line itself.
std::unique_ptr<SetupGuideModel> makeSetupGuide(AppModel& model, SetupSheet sheet) {
    std::unique_ptr<SetupGuideModel> guide;
    switch (sheet) {
    case SetupSheet::google: guide = std::make_unique<SetupGuideModel>(googleSetupGuide(model)); break;
    case SetupSheet::slack: guide = std::make_unique<SetupGuideModel>(slackSetupGuide(model)); break;
    case SetupSheet::linear: guide = std::make_unique<SetupGuideModel>(linearSetupGuide(model)); break;
    case SetupSheet::github:
    case SetupSheet::sharing: return nullptr;
    }
    // The switch has no default, so `guide` is still null for a value outside the enum. Without
    // trouble the line is set to an empty string.
    if (guide)
        guide->setTrouble(sheetTroubleLine(model, sheet).value_or(QString()));
    return guide;
}

} // namespace brx::windows
