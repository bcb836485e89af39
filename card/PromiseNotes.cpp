/*
 * Chooses the sentences a promise card shows about what happens next. promiseCaptionFacts()
 * collects what has to be read from the model, and promiseCaption() then picks one sentence from
 * the loop and those facts, without touching the model itself. The caption is a chain of early
 * returns, so the order of the tests is their priority: moving one changes which sentence wins
 * when several hold.
 */
#include "card/PromiseNotes.h"

#include "agents/AgentLaunch.h"
#include "agents/CloudRunStop.h"
#include "ai/Decisions.h"
#include "data/DataSharing.h"
#include "model/CardNames.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/CardWork.h"
#include "trackers/FixCards.h"
#include "trackers/FixNotes.h"
#include "trackers/FixTexts.h"
#include "triage/IntrosOwed.h"
#include <optional>

namespace brx::list {

std::optional<QString> promiseReadyLine(const Loop& loop) {
    if (!trackers::fixReadyToReview(loop))
        return std::nullopt;
    return trackers::fixReadyTitle(loop);
}

PromiseCaptionFacts promiseCaptionFacts(const Loop& loop, const AppModel& model) {
    PromiseCaptionFacts facts;
    facts.introNote = triage::introStatusLine(loop, model);
    facts.firstName = cardFirstName(loop, model);
    facts.now = coreState(model).exactNow;
    // All three must hold. With an account connected and sharing agreed but no decisions client,
    // this is false and the card does not promise to close by itself.
    facts.receiptsClose = !sourcesState(model).googleAccounts().empty() && data::dataSharingAgreed(model) &&
                          ai::decisionsClient(model).has_value();
    return facts;
}

std::optional<QString> promiseCaption(const Loop& loop, const PromiseCaptionFacts& facts) {
    if (facts.introNote)
        return facts.introNote;
    // Stands in for a missing promise, so the tests below can read its fields without a null check
    // each time.
    const PromiseRef none;
    const PromiseRef& promise = loop.promise ? *loop.promise : none;
    const QString& first = facts.firstName;
    if (promise.writingSince)
        return QStringLiteral("Closes by itself once you've emailed ") + first + QStringLiteral(".");
    if (promise.mergedAt)
        return QStringLiteral("It's merged. Let ") + first + QStringLiteral(" know.");
    const bool unmergedFix = trackers::isUnmergedFix(loop);
    // Only while there is no pull request. An unmerged fix with both a cloud run and a pull
    // request passes this test by, and without a shown agent run it gets the sentence about
    // merging on GitHub.
    if (promise.cloudRun && unmergedFix && !promise.pullRequest)
        return trackers::cloudRunStatusLine(*promise.cloudRun, facts.now);
    // A card that is not open skips the agent's run and goes on to the sentences below.
    if (loop.status == Loop::Status::open)
        if (const std::optional<CardWork::Run> run = agents::shownRun(loop))
            return agents::cloudLine(*run);
    if (unmergedFix)
        return promise.pullRequest ? QStringLiteral("Merging stays on GitHub. Once it merges, the note to ") + first +
                                         QStringLiteral(" is drafted here.")
                                   : QStringLiteral("Comes back when its pull request opens, and again when it merges.");
    if (promise.doneInLinear)
        return QStringLiteral("It's done in Linear. Let ") + first + QStringLiteral(" know.");
    // Comes last, so the general sentence about receipts shows only when nothing more specific is
    // known.
    if (loop.promiseForMe() && facts.receiptsClose)
        return QStringLiteral("Closes by itself when a confirmation or receipt for it arrives.");
    return std::nullopt;
}

} // namespace brx::list
