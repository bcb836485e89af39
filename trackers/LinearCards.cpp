/*
 * Adds a promise card to Linear as an issue and closes the card once the issue is known to exist.
 * A move marks the card as being added, looks for an issue left by an earlier unanswered create,
 * settles the team, sends the create, then closes the card or says what went wrong. A mark derived
 * from the card's id goes into the issue's description and is what later searches look for, which
 * keeps a retry from making a duplicate. The set of cards being added and the cached workspace
 * live in the agents state, and the model is checked again after each wait.
 */
#include "trackers/LinearCards.h"

#include "data/ActivityLog.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "foundation/ZonedDateText.h"
#include "model/Activity.h"
#include "model/AgentWorkID.h"
#include "model/AgentsState.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelServices.h"
#include "model/ModelToasts.h"
#include "model/ProblemTexts.h"
#include "model/Toast.h"
#include "trackers/FixFiling.h"
#include "trackers/GitHubIssues.h"
#include "trackers/LinearIssues.h"
#include "trackers/LinearSync.h"

#include <QLocale>
#include <QTimeZone>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

const QString kPermissionSentence =
    QStringLiteral("This Linear key can only read. Make one that can create issues in Linear's security settings, "
                   "then paste it in Settings → Accounts → Linear.");
// The promise to look first holds because moveToLinear leaves its "may have gone" record in place
// when it shows this.
const QString kMayBeInLinear = QStringLiteral(
    "Linear didn't answer, so the issue may already be there. Add to Linear looks for it there before adding it "
    "again.");

std::optional<QString> storedLinearKeyOf(const AppModel& model) {
    return secret(model, QString(Keychain::linearApiKey));
}

// With an issue, the toast also carries what undo needs and a button that opens the issue's page;
// without one it is plain text.
void showLinearToast(AppModel& model, const QString& text, const std::optional<LinearIssueRef>& issue = std::nullopt) {
    Toast toast = Toast::plain(text, coreState(model).exactNow);
    if (issue) {
        toast.undoLinear = issue;
        toast.offer = ToastOffer::open(QStringLiteral("Open"), issue->url);
    }
    showToast(model, std::move(toast));
}

// Each way out of moveToLinear that still has a model must come through here once the card is in
// the set, or later asks for that card would return at once.
void stopAdding(AppModel& model, const QString& id) {
    agentsState(model).mutateAddingToLinear([&](TextSet& ids) { ids.erase(id); });
}

// The card's issue is in Linear: the card closes as moved, with undo and a
// link to it; a card no longer open only says where it went.
void closeAsMoved(AppModel& model, const QString& id, const Loop& card, const LinearIssueRef& issue) {
    // Looked up afresh because the card may have been closed or removed while Linear was being
    // asked.
    const Loop* now = findLoop(model, id);
    if (now && now->status == Loop::Status::open) {
        const QString text = QStringLiteral("Moved to Linear as ") + issue.identifier;
        closeLoop(model, id, text, /*undoable=*/true, /*toast=*/true);
        // Stored on the promise so that canMoveToLinear refuses the card even if it is open again.
        changeLoop(model, id, [&](Loop& l) {
            if (l.promise)
                l.promise->linearIssue = issue;
        });
        std::optional<Toast> shown = coreState(model).toast();
        // Only the toast that closeLoop just showed may gain the undo and the link; one with a
        // different text belongs to something else and is left alone.
        if (shown && shown->text != text)
            shown.reset();
        if (shown) {
            shown->undoLinear = issue;
            shown->offer = ToastOffer::open(QStringLiteral("Open"), issue.url);
        }
        const std::optional<QString> logged = data::recordActivity(model, Activity::Kind::movedToLinear, card,
                                                                   issue.identifier);
        if (shown) {
            // Ties the activity entry to the toast, which is set again because the changes were
            // made to a copy.
            if (logged)
                shown->logged = TextList{*logged};
            coreState(model).setToast(std::move(shown));
        }
    } else {
        showLinearToast(model, QStringLiteral("Added to Linear as ") + issue.identifier, issue);
    }
    stopAdding(model, id);
}

// The issue an earlier create left in Linear, found by the card's mark.
QCoro::Task<std::expected<std::optional<LinearIssueRef>, RequestError>> issueByCardMark(LinearClient client,
                                                                                    QString id) {
    // Must be the same value linearIssueDescription writes after kFiledIssueMark, or the search
    // misses the issue. An error means Linear couldn't be searched, while an empty result means
    // the search ran and found nothing; callers treat the two differently.
    const QString mark = agentWorkID(id);
    auto found = co_await trackers::findMarkedLinearIssue(std::move(client), std::optional<QString>(), mark);
    if (!found)
        co_return std::unexpected(found.error());
    if (!*found)
        co_return std::optional<LinearIssueRef>();
    const FiledIssue& issue = **found;
    co_return LinearIssueRef{issue.id.value_or(QString()), issue.identifier, issue.url};
}

} // namespace

// Asked again by moveToLinear itself, so a card that changed after the action was offered is
// turned away there.
bool trackers::canMoveToLinear(const AppModel& model, const Loop& loop) {
    if (loop.kind != Loop::Kind::promise || loop.status != Loop::Status::open || loop.isDemo)
        return false;
    if (standsForNoRequest(loop.id) || (loop.promise && loop.promise->linearIssue))
        return false;
    return hasSecret(model, QString(Keychain::linearApiKey));
}

std::optional<std::vector<LinearTeam>> trackers::linearTeams(const AppModel& model) {
    const std::optional<QString> key = secret(model, QString(Keychain::linearApiKey));
    const std::optional<KeyedLinearWorkspace>& cached = agentsState(model).linearWorkspace();
    // Teams read with another key don't count, as they may belong to another workspace. None means
    // not loaded for this key, which differs from a loaded list that is empty.
    if (!key || !cached || cached->key != *key)
        return std::nullopt;
    return cached->workspace.teams;
}

QString trackers::connectorSourceLine(const Loop& card) {
    QString line = QStringLiteral("From your ") + (card.connector ? card.connector->name : QString()) +
                   QStringLiteral(" list");
    // An unset forMe counts as someone else's: a connector named "Tasks" and the counterpart
    // "Sales" give "From your Tasks list, for Sales.", and forMe true gives "From your Tasks
    // list."
    if (!(card.promise && card.promise->forMe == std::optional<bool>(true)))
        line += QStringLiteral(", for ") + card.counterpart;
    return line + QLatin1Char('.');
}

// Builds paragraphs joined by blank lines: where the card came from, the spoken deadline if there
// is one, the app's line and the mark.
QString trackers::linearIssueDescription(const Loop& card) {
    QStringList paragraphs;
    const bool forMe = card.promise && card.promise->forMe == std::optional<bool>(true);
    if (card.connector) {
        paragraphs << connectorSourceLine(card);
    } else {
        const QString place = card.promise && card.promise->meeting
                                  ? QStringLiteral(" in “") + *card.promise->meeting + QStringLiteral("”")
                                  : QString();
        // A promise is dated by the end of its meeting, another card by when it was received, both
        // shown in the user's locale and time zone.
        const Timestamp when = card.promise ? card.promise->meetingEnd : card.receivedAt;
        const QString date =
            zonedSkeletonText(when, QStringLiteral("EEEEMMMd"), QLocale(), QTimeZone::systemTimeZone());
        paragraphs << (forMe ? QStringLiteral("Something you meant to do, noted") + place + QStringLiteral(" on ") +
                                   date + QLatin1Char('.')
                             : QStringLiteral("You told ") + card.counterpart + QStringLiteral(" you'd do this") +
                                   place + QStringLiteral(" on ") + date + QLatin1Char('.'));
    }
    // Spoken words such as "end of the week" go into the text only when no date was made of them;
    // with a date, moveToLinear sends it as the issue's dueDate instead.
    if (card.promise && card.promise->due && !card.promise->dueDate)
        paragraphs << QStringLiteral("By ") + *card.promise->due + QStringLiteral(", as it was said.");
    paragraphs << QStringLiteral("Added from Brenvix.");
    // The card's mark, last: an issue whose create got no answer is found
    // by it before another is made.
    paragraphs << QString::fromUtf8(kFiledIssueMark) + agentWorkID(card.id);
    return paragraphs.join(QStringLiteral("\n\n"));
}

// Recognises a refusal by its wording: the body is lowered, so "Missing Scope" matches "scope".
// The words in the list must therefore stay lower case. Errors that aren't HTTP answers from
// Linear give none, and the caller words those itself.
std::optional<QString> trackers::linearPermissionProblem(const RequestError& error) {
    const APIError* api = std::get_if<APIError>(&error);
    if (!api || api->kind != APIError::Kind::http || api->service != u"Linear")
        return std::nullopt;
    const QString body = api->body.toLower();
    for (const char* word : {"scope", "permission", "forbidden", "not authorized"})
        if (body.contains(QLatin1String(word)))
            return kPermissionSentence;
    return std::nullopt;
}

QCoro::Task<> trackers::moveToLinear(ModelPointer model, QString id, std::optional<LinearTeam> team) {
    if (!model)
        co_return;
    const std::optional<QString> key = storedLinearKeyOf(*model);
    if (!key)
        co_return;
    const Loop* found = findLoop(*model, id);
    // The set of cards being added keeps a second ask from creating a second issue while the first
    // is still waiting.
    if (!found || !canMoveToLinear(*model, *found) || agentsState(*model).addingToLinear().contains(id))
        co_return;
    // A copy, because the list can change during the waits below and the found pointer may not
    // outlive them.
    const Loop card = *found;
    const AppWiring& wiring = appWiring();
    if (isPlanDue(*model)) markPlanStarted(*model);
    agentsState(*model).mutateAddingToLinear([&](TextSet& ids) { ids.insert(id); });

    const LinearClient client = linearClient(*model, *key);
    // Nothing adds it again on its own: the reason promises no retry.
    const auto fail = [&](const RequestError& error) {
        showLinearToast(*model, linearPermissionProblem(error).value_or(QStringLiteral("Couldn't add it to Linear: ") +
                                                                          withoutRetryPromise(describe(error))));
        stopAdding(*model, id);
    };
    // Clears the record that a create may have reached Linear. Call it only once the outcome is
    // known, since the record is what makes the next ask search first.
    const auto settleRecord = [&] {
        if (wiring.noteLinearAddMayHaveGone)
            wiring.noteLinearAddMayHaveGone(*model, id, false);
    };

    // An earlier create for this card got no answer: the issue may be in
    // Linear already, so it is looked for by the card's mark first.
    if (wiring.linearAddMayHaveGone && wiring.linearAddMayHaveGone(*model, id)) {
        auto earlier = co_await issueByCardMark(client, id);
        if (!model)
            co_return;
        // Without a successful search nothing is created, and the record stays, so the next ask
        // searches again.
        if (!earlier) {
            showLinearToast(*model, QStringLiteral("The issue may already be in Linear, and Linear couldn't be read "
                                                   "to check: ") +
                                        withoutRetryPromise(describe(earlier.error())));
            stopAdding(*model, id);
            co_return;
        }
        if (*earlier) {
            settleRecord();
            closeAsMoved(*model, id, card, **earlier);
            co_return;
        }
    }

    LinearWorkspace workspace;
    const std::optional<KeyedLinearWorkspace>& cached = agentsState(*model).linearWorkspace();
    // The cached workspace is used only if it was read with the key in use now; otherwise the
    // teams are read and cached under that key.
    if (cached && cached->key == *key) {
        workspace = cached->workspace;
    } else {
        auto read = co_await client.teams();
        if (!model)
            co_return;
        // A key removed or replaced meanwhile drops the answer unsaid.
        if (storedLinearKeyOf(*model) != key) {
            stopAdding(*model, id);
            co_return;
        }
        if (!read) {
            fail(read.error());
            co_return;
        }
        workspace = *read;
        agentsState(*model).setLinearWorkspace(KeyedLinearWorkspace{*key, workspace});
    }

    if (!team) {
        // With no team given, a lone team is taken without asking. Zero or several teams end the
        // move with a toast, before anything is sent.
        if (workspace.teams.size() != 1) {
            showLinearToast(*model, workspace.teams.empty()
                                        ? QStringLiteral("Join a team in Linear first: issues belong to a team")
                                        : QStringLiteral("Choose the team from Add to Linear"));
            stopAdding(*model, id);
            co_return;
        }
        team = workspace.teams.front();
    }

    LinearClient::Variables input;
    input.emplace_back(QStringLiteral("teamId"), JSONValue::string(team->id));
    input.emplace_back(QStringLiteral("title"), JSONValue::string(card.title));
    input.emplace_back(QStringLiteral("description"), JSONValue::string(linearIssueDescription(card)));
    // The issue is assigned to the user the key belongs to.
    input.emplace_back(QStringLiteral("assigneeId"), JSONValue::string(workspace.viewerID));
    if (card.promise && card.promise->dueDate)
        input.emplace_back(QStringLiteral("dueDate"), JSONValue::string(linearDay(*card.promise->dueDate)));

    // Saved before the request leaves, dropped once Linear has answered.
    if (wiring.noteLinearAddMayHaveGone)
        wiring.noteLinearAddMayHaveGone(*model, id, true);
    auto created = co_await client.createIssue(std::move(input));
    if (!model)
        co_return;
    if (!created && !errorMeansNotSent(created.error())) {
        // No answer, or none that says it wasn't made: Linear may have made
        // it. Looked for once at once; not found, the record stays for the
        // next ask.
        auto lookedUp = co_await issueByCardMark(client, id);
        if (!model)
            co_return;
        if (lookedUp && *lookedUp) {
            settleRecord();
            closeAsMoved(*model, id, card, **lookedUp);
            co_return;
        }
        // Reached when the search failed as well as when it found nothing; neither proves that the
        // issue wasn't made.
        showLinearToast(*model, kMayBeInLinear);
        stopAdding(*model, id);
        co_return;
    }
    // The outcome is certain from here on: either Linear returned the issue, or the error means
    // the create was not sent.
    settleRecord();
    if (!created) {
        fail(created.error());
        co_return;
    }
    closeAsMoved(*model, id, card, *created);
}

// Success is silent; a failure names the issue that is still there. A key that may add but not
// remove gets its own reason, because the general permission sentence speaks of creating issues.
QCoro::Task<> trackers::undoLinear(ModelPointer model, LinearIssueRef issue) {
    if (!model)
        co_return;
    const std::optional<QString> key = storedLinearKeyOf(*model);
    if (!key)
        co_return;
    auto removed = co_await linearClient(*model, *key).trash(issue);
    if (!model || removed)
        co_return;
    const QString reason = linearPermissionProblem(removed.error())
                               ? QStringLiteral("this key can add issues but not remove them. Delete it there.")
                               : tryAgainByHand(describe(removed.error()), QStringLiteral("Delete it there."));
    showLinearToast(*model, issue.identifier + QStringLiteral(" is still in Linear: ") + reason);
}

// Fills the cache that linearTeams and moveToLinear read, and does nothing if it already fits the
// key. A failed read is silent, since moveToLinear reads the teams itself when the cache doesn't
// fit.
QCoro::Task<> trackers::loadLinearTeams(ModelPointer model) {
    if (!model)
        co_return;
    const std::optional<QString> key = storedLinearKeyOf(*model);
    if (!key || linearTeams(*model))
        co_return;
    auto read = co_await linearClient(*model, *key).teams();
    if (!model || !read)
        co_return;
    // Stored with the key it was read with, so if the key was replaced during the wait,
    // linearTeams ignores this entry.
    agentsState(*model).setLinearWorkspace(KeyedLinearWorkspace{*key, *read});
}

} // namespace brx
