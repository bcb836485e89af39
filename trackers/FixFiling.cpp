/*
 * Puts one fix card into GitHub or Linear as an issue, at most once even when an answer is lost.
 * fileFixIssue checks the card, decides whether an agent is to start on it, and passes the work to
 * fileOnGitHub or fileOnLinear; the Filed they return goes to tellOutcome, which updates the card
 * and shows a toast, and a filed issue with a hand-off goes on to handFixToAgent. The card's
 * filingSince ties attempts together: set and saved before a request leaves, cleared once the
 * outcome is sure, and otherwise making the next ask look first. The model may go during a wait,
 * so its pointer is tested after each one.
 */
#include "trackers/FixFiling.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentWorkID.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/ProblemTexts.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "trackers/AutoStartSettings.h"
#include "trackers/CursorClient.h"
#include "trackers/FixCards.h"
#include "trackers/FixHandoff.h"
#include "trackers/FixTexts.h"
#include "trackers/GitHubConnect.h"
#include "trackers/GitHubIssues.h"
#include "trackers/GitHubSteps.h"
#include "trackers/LinearCards.h"
#include "trackers/LinearSync.h"
#include "trackers/StartDecision.h"
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

// The filter only narrows the search: `contains` also matches a mark in the middle of a text, so
// linearFiledIssue checks the end of each description itself. The four fields asked for are the
// ones it reads, and a node without one of them is skipped there. At most 50 issues come back, and
// no further page is asked for.
const QString trackers::kLinearFiledQuery =
    QStringLiteral("query Filed($team: ID!, $mark: String!) {\n"
                   "  issues(first: 50, filter: { team: { id: { eq: $team } }, description: { contains: $mark } }) "
                   "{ nodes { id identifier url description } }\n"
                   "}");

// Declares no $team, so findMarkedLinearIssue sends it without that variable.
const QString trackers::kLinearMarkedQuery =
    QStringLiteral("query Marked($mark: String!) {\n"
                   "  issues(first: 50, filter: { description: { contains: $mark } }) "
                   "{ nodes { id identifier url description } }\n"
                   "}");

// Tells three results apart: an error when the answer cannot be read, an empty optional when it
// was read and nothing fits, and the issue. Callers file again only on the second. The key is
// compared at the end of the description because a plain search is too wide: a text ending in the
// mark and "abc" also contains the mark and "ab", yet it belongs to another card.
std::expected<std::optional<FiledIssue>, APIError> trackers::linearFiledIssue(const JSONValue& answer,
                                                                             const QString& key) {
    const JSONValue* data = answer.find(QStringLiteral("data"));
    const JSONValue* issues = data ? data->find(QStringLiteral("issues")) : nullptr;
    const JSONValue* nodes = issues ? issues->find(QStringLiteral("nodes")) : nullptr;
    // A missing list must not pass for "none found", as the caller would then file a second issue.
    // An empty list is a proper answer and falls through to the end.
    if (!nodes || !nodes->asArray())
        return std::unexpected(APIError::of(APIError::Kind::badResponse,
                                            QStringLiteral("Linear didn't say which issues it holds")));
    for (const JSONValue& node : *nodes->asArray()) {
        const auto text = [&](const char* name) {
            const JSONValue* member = node.find(QLatin1String(name));
            return member ? member->asString() : std::nullopt;
        };
        const std::optional<QString> description = text("description"), id = text("id"),
                                     identifier = text("identifier"), url = text("url");
        // A node that lacks a field or has an unusable address is passed over rather than failing
        // the search; the first node that fits wins.
        if (description && id && identifier && url && QUrl(*url).isValid() && endsWithFiledMark(*description, key))
            return FiledIssue{FiledIssue::Tracker::linear, *identifier, Url(*url), *id, std::nullopt};
    }
    return std::optional<FiledIssue>();
}

// The parameters are taken by value, since the coroutine goes on using them after the wait, when
// the caller's own may be gone.
QCoro::Task<std::expected<std::optional<FiledIssue>, RequestError>>
trackers::findMarkedLinearIssue(LinearClient client, std::optional<QString> team, QString key) {
    LinearClient::Variables variables;
    // The variable goes along only with the query that declares it; the choice of document below
    // tests the same `team`, so the two must stay in step.
    if (team)
        variables.emplace_back(QStringLiteral("team"), JSONValue::string(*team));
    variables.emplace_back(QStringLiteral("mark"), JSONValue::string(QString::fromUtf8(kFiledIssueMark) + key));
    // Chosen before the wait: GCC destroys a temporary of a conditional
    // expression inside a co_await twice.
    const QString document = team ? kLinearFiledQuery : kLinearMarkedQuery;
    auto answer = co_await client.request(document, std::move(variables));
    if (!answer)
        co_return std::unexpected(answer.error());
    // The request can succeed and its answer still be unreadable; that error is wrapped as a
    // RequestError so callers handle one kind of failure.
    auto found = linearFiledIssue(*answer, key);
    if (!found)
        co_return std::unexpected(RequestError(found.error()));
    co_return *found;
}

namespace {

const QString kMayHaveFiledOnGitHub = QStringLiteral(
    "GitHub didn't answer in time, so it may have filed it. File issue looks for it there before filing again.");
const QString kMayHaveFiledInLinear = QStringLiteral(
    "Linear didn't answer in time, so it may have filed it. File issue looks for it there before filing again.");

// How one filing ended: the issue, or the failure and whether the tracker
// may have filed it all the same: its answer said nothing sure (`unsure`),
// or the look for an earlier attempt failed (`unchecked`, with the look's
// failure), so nothing was filed this time.
struct Filed {
    // Neither an issue nor a failure, as in `Filed{}`, means that the model went away during a
    // wait; then there is nobody to tell.
    std::optional<FiledIssue> issue;
    // Filled in every outcome without an issue while the model lives. tellOutcome reads it without
    // a test, so a new failing return must set it too.
    std::optional<RequestError> failure;
    bool unsure = false;
    // Comes together with `unsure`, so tellOutcome has to test this one first or its own message
    // would never show.
    bool unchecked = false;
};

// An earlier attempt may have filed it and the look for it failed, in any
// way: it stays unsure, and nothing is filed until a look succeeds.
Filed lookFailed(RequestError error) { return Filed{std::nullopt, std::move(error), true, true}; }

void showFilingToast(AppModel& model, QString text, bool needsAttention, std::optional<ToastOffer> offer = {}) {
    Toast toast = Toast::plain(std::move(text), coreState(model).exactNow);
    toast.needsAttention = needsAttention;
    toast.offer = std::move(offer);
    showToast(model, std::move(toast));
}

// Passing no time clears the mark. A card that has gone or lost its promise meanwhile is left
// alone.
void setFilingSince(AppModel& model, const QString& id, std::optional<Timestamp> since) {
    changeLoop(model, id, [&](Loop& loop) {
        if (loop.promise)
            loop.promise->filingSince = since;
    });
}

// Looks the card up by id each time, because a pointer kept from before a wait may no longer be
// good.
std::optional<Timestamp> filingSinceOf(const AppModel& model, const QString& id) {
    const Loop* card = findLoop(model, id);
    return card && card->promise ? card->promise->filingSince : std::nullopt;
}

// The time of this attempt, saved before its request leaves so that a
// restart looks for the issue too.
Timestamp markAttempt(AppModel& model, const QString& id) {
    const Timestamp attempt = coreState(model).exactNow;
    setFilingSince(model, id, attempt);
    // Has to come after the change above, which is what schedules a save; here it is written out
    // at once instead of later.
    saveIfScheduled(model);
    return attempt;
}

// Runs in four steps: look for an earlier attempt, mark this one, send it, and look again if the
// answer was lost. For example, a request that times out leaves filingSince set; if the look right
// after it finds nothing, the result is unsure, and the next ask starts with the look and takes
// the issue if it has turned up by then.
QCoro::Task<Filed> fileOnGitHub(ModelPointer model, QString id, FixTracker tracker, QString token,
                                QString title, QString body) {
    const GitHubClient client = trackers::gitHubClient(*model, token);
    const QString key = agentWorkID(id);
    // A time still on the card means an earlier attempt never came to a sure end, perhaps because
    // the app stopped in the middle: tellOutcome clears it after a success and after a sure
    // failure.
    if (const std::optional<Timestamp> since = filingSinceOf(*model, id)) {
        auto found = co_await trackers::findFiledIssue(client, tracker.id, key, *since);
        if (!model)
            co_return Filed{};
        // Without a successful look nothing is sent, as filing blindly could make a duplicate. The
        // old time stays on the card.
        if (!found)
            co_return lookFailed(found.error());
        if (*found)
            co_return Filed{**found, std::nullopt, false};
    }
    const Timestamp attempt = markAttempt(*model, id);
    auto made = co_await trackers::fileIssue(client, tracker.id, title, body);
    if (!model)
        co_return Filed{};
    if (made)
        co_return Filed{*made, std::nullopt, false};
    // The request surely never left, so no issue can exist and no look is needed. With `unsure`
    // false, tellOutcome clears the attempt's time.
    if (errorMeansNotSent(made.error()))
        co_return Filed{std::nullopt, made.error(), false};
    auto found = co_await trackers::findFiledIssue(client, tracker.id, key, attempt);
    if (!model)
        co_return Filed{};
    // A look that fails and one that finds nothing end alike below: neither proves that the issue
    // was not made, so the result stays unsure and carries the error of the sending.
    if (found && *found)
        co_return Filed{**found, std::nullopt, false};
    co_return Filed{std::nullopt, made.error(), true};
}

// Linear, like GitHub: an attempt whose answer was lost is looked for by
// its mark in the team's issues before another is made.
QCoro::Task<Filed> fileOnLinear(ModelPointer model, QString id, FixTracker tracker, QString key,
                                QString title, QString body, std::optional<QString> delegateID) {
    const LinearClient client = trackers::linearClient(*model, key);
    const QString mark = agentWorkID(id);
    // Captures this coroutine's own variables by reference, which holds because each call is
    // awaited here, before they go.
    const auto lookFor = [&] { return trackers::findMarkedLinearIssue(client, tracker.id, mark); };
    // Only the presence of a time matters here; unlike the GitHub search, this one is not limited
    // by it.
    if (filingSinceOf(*model, id)) {
        auto found = co_await lookFor();
        if (!model)
            co_return Filed{};
        if (!found)
            co_return lookFailed(found.error());
        if (*found)
            co_return Filed{**found, std::nullopt, false};
    }
    // Replaces the time of an earlier attempt that the look did not find.
    markAttempt(*model, id);
    LinearClient::Variables input;
    input.emplace_back(QStringLiteral("teamId"), JSONValue::string(tracker.id));
    input.emplace_back(QStringLiteral("title"), JSONValue::string(title));
    input.emplace_back(QStringLiteral("description"), JSONValue::string(body));
    // A fix handed to an agent user in Linear goes to it with the issue.
    if (delegateID)
        input.emplace_back(QStringLiteral("delegateId"), JSONValue::string(*delegateID));
    auto made = co_await client.createIssue(std::move(input));
    if (!model)
        co_return Filed{};
    if (made)
        co_return Filed{FiledIssue{FiledIssue::Tracker::linear, made->identifier, made->url, made->id, std::nullopt},
                        std::nullopt, false};
    if (errorMeansNotSent(made.error()))
        co_return Filed{std::nullopt, made.error(), false};
    auto found = co_await lookFor();
    if (!model)
        co_return Filed{};
    if (found && *found)
        co_return Filed{**found, std::nullopt, false};
    co_return Filed{std::nullopt, made.error(), true};
}

// Exactly one branch runs, and their order matters. A filed issue and a sure failure clear
// filingSince; the two unsure branches leave it, which is what makes the next ask look first.
// Expects an issue or a failure in `filed`.
void tellOutcome(AppModel& model, const QString& id, const FixTracker& tracker, const Filed& filed, bool onItsOwn,
                 const std::optional<QString>& blockSentence) {
    const bool github = tracker.tracker == FiledIssue::Tracker::github;
    if (filed.issue) {
        // The issue goes on and the attempt's time comes off in one change, so the card is never
        // saved with an issue and an open attempt.
        changeLoop(model, id, [&](Loop& loop) {
            if (!loop.promise)
                return;
            loop.promise->issue = *filed.issue;
            loop.promise->filingSince.reset();
        });
        trackUsageStep(model, QStringLiteral("fix_filed"),
                       {{QStringLiteral("tracker"), github ? QStringLiteral("github") : QStringLiteral("linear")},
                        {QStringLiteral("auto"), onItsOwn}});
        QString text = QStringLiteral("Filed as ") + filed.issue->identifier + QStringLiteral(" in ") + tracker.name;
        // Full stops at the ends of the sentence are trimmed and one is added, so it reads the
        // same with or without its own: "Daily limit reached." gives "Filed as ENG-12 in Mobile.
        // Daily limit reached."
        if (blockSentence)
            text += QStringLiteral(". ") + trimmedWhere(*blockSentence, [](char32_t c) { return c == u'.'; }).toString() +
                    QStringLiteral(".");
        showFilingToast(model, text, false, ToastOffer::open(QStringLiteral("Open"), filed.issue->url));
    } else if (filed.unchecked) {
        // The attempt's time stays, so the next ask looks for the issue first.
        showFilingToast(model,
                        QStringLiteral("The issue may already be in ") + tracker.name + QStringLiteral(", and ") +
                            (github ? QStringLiteral("GitHub") : QStringLiteral("Linear")) +
                            QStringLiteral(" couldn't be read to check: ") +
                            withoutRetryPromise(describe(*filed.failure)),
                        true);
    } else if (filed.unsure) {
        // The attempt's time stays, so the next ask looks for the issue first.
        showFilingToast(model, github ? kMayHaveFiledOnGitHub : kMayHaveFiledInLinear, true);
    } else {
        // Surely not filed, so the next ask may file at once without a look.
        setFilingSince(model, id, std::nullopt);
        const RequestError& error = *filed.failure;
        // A missing permission gets its own text in place of the general "Couldn't file it"
        // sentence; only GitHub also has a page to offer for it.
        const std::optional<QString> refused =
            github ? trackers::githubPermissionProblem(error, tracker.id) : trackers::linearPermissionProblem(error);
        std::optional<ToastOffer> offer;
        if (github && refused) {
            offer = ToastOffer::open(QStringLiteral("Approve on GitHub"),
                                     Url(trackers::gitHubInstallationsPage(model).toString()));
        }
        showFilingToast(model,
                        refused.value_or(QStringLiteral("Couldn't file it in ") + tracker.name + QStringLiteral(": ") +
                                         withoutRetryPromise(describe(error))),
                        true, std::move(offer));
    }
    // Reached from all branches, so that the issue, or the attempt that stays open, is kept.
    scheduleSave(model);
}

// The agent user a Linear issue is delegated to: only for a hand-off in
// Linear that names one.
std::optional<QString> linearDelegateID(const std::optional<trackers::AutoStartHandoff>& handoff) {
    // The result is sent as `delegateId` with the new issue, so in this lane the hand-off happens
    // in the filing itself.
    if (!handoff || handoff->lane != CloudLane::linearDelegation || !handoff->delegate)
        return std::nullopt;
    return handoff->delegate->id;
}

} // namespace

// The order is: read the keys, check the card, decide on the hand-off, take the id, count the
// start, file, tell, hand over, release the id. Everything from the check of the card to the
// taking of the id runs without a wait, so two asks cannot both get through.
QCoro::Task<> trackers::fileFixIssue(ModelPointer model, QString id, bool onItsOwn) {
    if (!model)
        co_return;
    // The user's press asks the keyring again for a key it could not give
    // before (a filing on its own waits for the keyring's return instead).
    if (!onItsOwn) {
        co_await readOwedSecrets(*model);
        if (!model)
            co_return;
    }
    // `filedIn` is not used after the wait; the tracker is read again below, since the settings
    // may change meanwhile.
    if (const std::optional<FixTracker>& filedIn = coreState(*model).prefs().fixTracker;
        filedIn && handsFixesToCursor(*model, *filedIn)) {
        co_await readCursorKey(*model);
        if (!model)
            co_return;
    }
    // Looked up only after the waits above, and not used after the next one: title and body are
    // made from it before filing. offersFiling also makes sure that a tracker is chosen, which the
    // next line relies on.
    const Loop* card = findLoop(*model, id);
    if (!card || !offersFiling(*model, *card) || agentsState(*model).filingIssues().contains(id)) co_return;
    const FixTracker tracker = *coreState(*model).prefs().fixTracker;
    if (!onItsOwn && isPlanDue(*model)) markPlanStarted(*model);
    const std::optional<AutoStartRefusal> block = autoStartRefusal(*model, *card, tracker.tracker, tracker.id);
    // Being unable to start an agent does not stop a filing the user asked for: the issue is filed
    // without a hand-off, and the refusal's sentence joins the toast. A filing on its own ends
    // here instead.
    const std::optional<AutoStartHandoff> handoff = autoStartHandoff(*model, *card, tracker.tracker, tracker.id);
    if (onItsOwn && !handoff) {
        // The general reason stays only when there is no refusal or it has no sentence; a reached
        // cap is worded from its own number.
        QString reason = QStringLiteral("it can't start on its own now");
        if (block && block->kind == AutoStartRefusal::Kind::capReached)
            reason = AutoStartRefusal::capSentence(block->cap);
        else if (block && block->sentence())
            reason = *block->sentence();
        showFilingToast(*model, QStringLiteral("Not filed on its own: ") + reason + QStringLiteral(". File it from its card."),
                        true);
        co_return;
    }
    // From here on, each way out with the model alive must take the id out again, or the card
    // could not be filed until the set is emptied.
    agentsState(*model).mutateFilingIssues([&](TextSet& ids) { ids.insert(id); });
    // The start is counted before filing, so two reports filed at once stay
    // within the day's cap; a failed filing takes it back.
    const std::optional<Timestamp> countedAt =
        handoff ? std::optional<Timestamp>(countAutoStart(*model, tracker)) : std::nullopt;
    const bool github = tracker.tracker == FiledIssue::Tracker::github;
    const std::optional<QString> credential =
        secret(*model, QString(github ? Keychain::githubToken : Keychain::linearApiKey));
    // The key may be unreadable even though the account counts as connected. Nothing was sent, so
    // both the count and the id are given back.
    if (!credential) {
        forgetAutoStart(*model, countedAt, tracker.tracker, tracker.id);
        agentsState(*model).mutateFilingIssues([&](TextSet& ids) { ids.erase(id); });
        co_return;
    }
    // In this lane the request for a pull request travels in the issue's own body; the other lanes
    // get the body without that paragraph.
    const bool asksForPullRequest = handoff && handoff->lane == CloudLane::githubAction;
    const QString title = fixIssueTitle(*card);
    const QString body =
        fixIssueBody(*card, asksForPullRequest ? std::optional<QString>(kFixRequestParagraph) : std::nullopt);
    Filed filed;
    if (github)
        filed = co_await fileOnGitHub(model, id, tracker, *credential, title, body);
    else
        filed = co_await fileOnLinear(model, id, tracker, *credential, title, body, linearDelegateID(handoff));
    if (!model)
        co_return;
    // An unsure filing gives its start back too, since no agent is handed an issue that isn't
    // known to exist.
    if (!filed.issue)
        forgetAutoStart(*model, countedAt, tracker.tracker, tracker.id);
    // The refusal's sentence goes along only when no hand-off follows; with one, handFixToAgent
    // tells how the start went in a toast of its own.
    if (filed.issue || filed.failure)
        tellOutcome(*model, id, tracker, filed, onItsOwn,
                    handoff || !block ? std::nullopt : block->sentence());
    // Runs after tellOutcome has put the issue on the card. The id stays taken during the
    // hand-off, so a second ask cannot start an agent twice.
    if (filed.issue && handoff) {
        co_await handFixToAgent(*model, id, *filed.issue, title, body, *handoff, tracker, countedAt);
        if (!model)
            co_return;
        scheduleSave(*model);
    }
    agentsState(*model).mutateFilingIssues([&](TextSet& ids) { ids.erase(id); });
}

} // namespace brx
