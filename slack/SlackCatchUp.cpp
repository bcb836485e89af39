/*
 * Reads back the Slack messages missed during a gap, in passes that can be interrupted and
 * continued. A start compares the team's heard mark with Slack's time and hands off one pass; the
 * pass works on a copy of the saved work, lists and reads within its request budget, then either
 * saves the rest with a retry time or erases it and moves the mark. The mark, the saved work, the
 * try count and the running flag live in SourcesState. Each wait may outlast the model or the
 * connection, so both are checked again before state is written.
 */
#include "slack/SlackCatchUp.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "model/records/Moment.h"
#include "slack/SlackCatchUpReading.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcCatchUp, "brenvix.slack.catchup")

// A catch-up never reaches further back than 48 hours.
constexpr double kLongestGap = 172800;
// A gap shorter than this is not worth a catch-up.
constexpr double kShortestGap = 120;
// A heard mark further ahead of Slack's clock than this is disregarded.
constexpr double kMarkAhead = 60;
// The wait before the next pass of unfinished work.
constexpr double kPassPause = 60;
// How often a heard mark alone asks for a save.
constexpr double kHeardSaveEvery = 60;
// Failed passes in a row that still count as worth another try.
constexpr qint64 kMostTries = 4;

// Asking again does not bring a missing permission, so the pass tells this failure apart from
// those it retries.
bool isNoScope(const RequestError& error) {
    const auto* api = std::get_if<APIError>(&error);
    return api && api->kind == APIError::Kind::http && api->service == u"Slack" && api->body == u"missing_scope";
}

// The saved work, taken up for a pass from `since` to `through`, or a new
// one.
SlackCatchUpWork chooseWork(const std::optional<SlackCatchUpWork>& saved, Timestamp since, Timestamp through,
                            bool extend) {
    // Saved work is taken up only if it ends between 48 hours before and 60 seconds after the new
    // end and covers the wanted start to within a second. With `since` at 1000, work saved from
    // 1500 would miss 500 seconds, so new work is begun instead.
    const bool takenUp = saved && saved->through >= through - kLongestGap && saved->through <= through + 60 &&
                         saved->since <= since + 1;
    if (!takenUp) {
        SlackCatchUpWork fresh;
        fresh.since = since;
        fresh.through = through;
        return fresh;
    }
    SlackCatchUpWork work = *saved;
    // Work through 1000 widened to 1300 gets `rereadAfter` 1000; widened again to 1600 before the
    // listings are done, it keeps 1000, so nothing between is passed over. Both listings begin
    // anew, which brings in conversations that appeared meanwhile and lets the known ones be
    // reopened.
    if (extend && through - work.through > 1) {
        work.rereadAfter = work.rereadAfter ? *work.rereadAfter : work.through;
        work.through = through;
        work.directsListed = false;
        work.channelsListed = false;
        work.directCursor.reset();
        work.channelCursor.reset();
    }
    return work;
}

// The first conversation to read, in pass order, for which `suits` holds.
template <class Suits> std::optional<QString> firstToRead(const SlackCatchUpWork& work, Suits suits) {
    for (const QString& id : work.conversationsToRead()) {
        const auto it = std::ranges::find(work.conversations, id, &SlackCatchUpConversation::id);
        if (it != work.conversations.end() && suits(*it))
            return id;
    }
    return std::nullopt;
}

// A history with a cursor or a `latest` is already under way and is left to the later stage that
// takes unfinished histories.
bool historyNotBegun(const SlackCatchUpConversation& c) { return !c.historyDone && !c.cursor && !c.latest; }

bool waitsOnAThread(const SlackCatchUpConversation& c) {
    return std::ranges::any_of(c.threads, [](const SlackCatchUpThread& t) { return t.waiting && !t.done; });
}

} // namespace

Timestamp slack::slackNow(const AppModel& model) {
    // With `slackMacAhead` at 5, a local time of 1000 is 995 for Slack. Until a difference is
    // known, local time is used as it is.
    const Timestamp now = coreState(model).exactNow;
    const std::optional<double> ahead = sourcesState(model).slackMacAhead;
    return ahead ? now - *ahead : now;
}

void slack::noteSlackHeard(AppModel& model, std::optional<Timestamp> at, bool force) {
    auto& sources = sourcesState(model);
    if (!sources.slackIdentity)
        return;
    // The mark changes in memory on each call; the one-minute limit below holds back only the
    // save.
    sources.slackHeard[sources.slackIdentity->teamId] = at ? *at : slackNow(model);
    const Timestamp now = coreState(model).exactNow;
    if (!force && sources.slackHeardSaved && now - *sources.slackHeardSaved < kHeardSaveEvery)
        return;
    sources.slackHeardSaved = now;
    scheduleSave(model);
}

void slack::noteSlackHeardIfIdle(AppModel& model) {
    const auto& sources = sourcesState(model);
    if (!sources.slackIdentity || !sources.slackHolding || sources.slackCatchingUp || sources.slackCatchUpRetryAt ||
        sources.slackCatchUp.contains(sources.slackIdentity->teamId))
        return;
    noteSlackHeard(model, std::nullopt, false);
}

void slack::startSlackCatchUp(AppModel& model, bool isRetry, bool force) {
    auto& sources = sourcesState(model);
    if (!sources.slackIdentity)
        return;
    // A start during a running catch-up is only noted, and the try count stays as it is.
    // runSlackCatchUp looks at the note when its pass has ended.
    if (sources.slackCatchingUp) {
        sources.slackReconnectedMeanwhile = true;
        return;
    }
    if (!isRetry)
        sources.slackCatchUpTries = 0;
    const Timestamp now = slackNow(model);
    const QString team = sources.slackIdentity->teamId;
    const auto mark = sources.slackHeard.find(team);
    const std::optional<Timestamp> heard =
        mark == sources.slackHeard.end() ? std::nullopt : std::optional<Timestamp>(mark->second);
    // A mark more than 60 seconds ahead is dropped here while `heard` stays set. The start then
    // goes on without a lower bound of its own, and the full 48 hours are read.
    const std::optional<Timestamp> heardFrom = heard && *heard <= now + kMarkAhead ? heard : std::nullopt;
    // A team without a mark only gets one, even with `force`. Otherwise a mark 100 seconds old is
    // just moved to now, while one 120 seconds old leads to a catch-up.
    if (!heard || (!force && heardFrom && now - *heardFrom < kShortestGap)) {
        sources.slackCatchUpRetryAt.reset();
        noteSlackHeard(model, std::nullopt, false);
        return;
    }
    // Raised before the task is handed off, so a further start finds it set and cannot run a
    // second pass beside this one.
    sources.slackCatchingUp = true;
    sources.slackCatchUpRetryAt.reset();
    sources.slackReconnectedMeanwhile = false;
    // The catch-up reads for the connection that is up now: stopping or
    // restarting it (the user disconnects, another computer takes Slack
    // over, the connection starts again) stops the catch-up too.
    const CancelToken connection = sources.slackTask ? sources.slackTask->token() : CancelToken();
    handOff(runSlackCatchUp(model, team, heardFrom, now - kLongestGap, now, isRetry, connection), "Slack catch-up");
}

QCoro::Task<> slack::runSlackCatchUp(AppModel& model, QString team, std::optional<Timestamp> heardFrom,
                                     Timestamp earliest, Timestamp through, bool isRetry, CancelToken cancel) {
    const ModelPointer self(&model);
    const Timestamp since = heardFrom ? std::max(*heardFrom, earliest) : earliest;
    // Only a pass that is not a retry may widen the window; retries work through the one they were
    // given, so its end does not keep moving away.
    co_await slackCatchUpPass(model, team, since, through, !isRetry, cancel);
    if (!self)
        co_return;
    auto& sources = sourcesState(model);
    // Reached however the pass ended, as long as the model lives. Left set, the flag would turn
    // each later start into a mere note.
    sources.slackCatchingUp = false;
    // A retry that is already due to come takes precedence. Otherwise the noted start runs now,
    // forced, so that even a gap under two minutes is read.
    if (sources.slackReconnectedMeanwhile && !sources.slackCatchUpRetryAt) {
        sources.slackReconnectedMeanwhile = false;
        startSlackCatchUp(model, false, true);
    }
}

bool slack::stillReading(const AppModel& model, const CancelToken& cancel, const QString& team, const QString& me) {
    const auto& sources = sourcesState(model);
    return !cancel.isCancelled() && sources.slackHolding && sources.slackIdentity &&
           sources.slackIdentity->teamId == team && sources.slackIdentity->userId == me;
}

QCoro::Task<> slack::slackCatchUpPass(AppModel& model, QString team, Timestamp since, Timestamp through,
                                      bool extend, CancelToken cancel) {
    const ModelPointer self(&model);
    auto& sources = sourcesState(model);
    const std::optional<QString> token = list::slackUserToken(model);
    if (!token || !sources.slackIdentity || sources.slackIdentity->teamId != team)
        co_return;
    const QString me = sources.slackIdentity->userId;
    if (!stillReading(model, cancel, team, me))
        co_return;

    const auto saved = sources.slackCatchUp.find(team);
    // The pass changes this copy alone. If it is cut short, the work in SourcesState is still what
    // it was before.
    SlackCatchUpWork work = chooseWork(saved == sources.slackCatchUp.end()
                                           ? std::nullopt
                                           : std::optional<SlackCatchUpWork>(saved->second),
                                       since, through, extend);
    // Kept to tell, after a failure, whether the pass got anywhere.
    const SlackCatchUpWork start = work;
    const std::expected<void, RequestError> read = co_await readSlackCatchUp(model, work, *token, me, team, cancel);
    // Whatever this pass found belongs to a connection that is gone: the
    // next one starts from what was saved before.
    if (!self || !stillReading(model, cancel, team, me))
        co_return;

    const Timestamp now = coreState(model).exactNow;
    // Serves both paused and failed passes, which differ only in the count. The heard mark is left
    // alone, so the unread gap stays known.
    const auto keep = [&](qint64 tries) {
        sources.slackCatchUp[team] = work;
        sources.slackCatchUpTries = tries;
        // Local time, not Slack's, because slackCatchUpRetryTick compares this value with
        // `exactNow`.
        sources.slackCatchUpRetryAt = now + kPassPause;
        scheduleSave(model);
    };
    // Ends the work for good. The mark must move together with the erasing, or the next start
    // would read the same window again, and the save is forced past the one-minute limit.
    const auto settle = [&](Timestamp heardUpTo) {
        sources.slackCatchUp.erase(team);
        sources.slackCatchUpTries = 0;
        noteSlackHeard(model, heardUpTo, true);
    };
    if (read) {
        if (work.isComplete())
            settle(work.through);
        else
            keep(0);
        co_return;
    }
    const RequestError& error = read.error();
    // Counts as finished: the window is given up without a problem shown to the user, and the mark
    // moves to its end.
    if (isNoScope(error)) {
        settle(through);
        co_return;
    }
    const qint64 tries = sources.slackCatchUpTries;
    std::optional<qint64> retryWith;
    // Before the work has started, only a temporary failure is tried again; any other gives up at
    // once. Once it has started, the kind of failure no longer matters, only whether the work
    // moves.
    if (!work.hasStarted()) {
        if (isTemporaryFailure(error) && tries <= kMostTries)
            retryWith = tries + 1;
    } else {
        // Any progress sets the count back to 0, so a long catch-up with occasional failures can
        // still finish. Without progress the count goes 1, 2, 3, 4, and the next failure gives up.
        const bool unchanged = work == start;
        if (!unchanged)
            retryWith = 0;
        else if (tries + 1 <= kMostTries)
            retryWith = tries + 1;
    }
    if (retryWith) {
        qCInfo(lcCatchUp).noquote() << "Slack catch-up pass failed, tried again in a minute:" << describe(error);
        keep(*retryWith);
        co_return;
    }
    // The user is told, and the mark then moves past the window, so these messages are not asked
    // for again.
    recordProblem(model,
                  QStringLiteral("Slack: couldn't read what came while Brenvix was away (") +
                      describe(error) + QStringLiteral(")."),
                  ErrorSource{ErrorSource::Kind::slack, {}});
    settle(through);
}

void slack::mergeListedConversations(AppModel& model, const std::vector<SlackClient::SlackListedConversation>& listed,
                                     SlackCatchUpWork& work, bool direct, const QString& me) {
    auto& sources = sourcesState(model);
    for (const SlackClient::SlackListedConversation& c : listed) {
        if (direct) {
            if (!c.user || *c.user == me || *c.user == u"USLACKBOT" || c.deletedUser)
                continue;
            // Remembered outside the work too, so the partner is still known once the work is
            // erased.
            sources.slackDMPartners[c.id] = *c.user;
        } else if (c.extShared) {
            sources.slackExtShared[c.id] = true;
        }
        // `known` points into the vector that push_back below may move, so this branch is done
        // with it before anything is added.
        if (SlackCatchUpConversation* known = work.conversation(c.id)) {
            known->updated = c.updated;
            known->extShared = c.extShared;
            if (c.user)
                known->user = c.user;
            // Without a widened window, a conversation that was already read stays read when it is
            // listed again.
            if (work.rereadAfter)
                known->reopen(*work.rereadAfter);
            continue;
        }
        SlackCatchUpConversation added;
        added.id = c.id;
        added.isDirect = direct;
        added.user = c.user;
        added.extShared = c.extShared;
        added.updated = c.updated;
        work.conversations.push_back(std::move(added));
    }
}

namespace {

// Lists one page of direct conversations (`direct`) or channels into the
// work. True when the listing did not move: the same page is asked again at
// the next pass.
QCoro::Task<std::expected<bool, RequestError>> listCatchUpPage(AppModel& model, const SlackClient& client,
                                                               SlackCatchUpWork& work, QString me, bool direct,
                                                               int& budget) {
    const ModelPointer self(&model);
    // References into the work, so the page's outcome is stored there directly and a later pass
    // continues from it.
    std::optional<QString>& cursor = direct ? work.directCursor : work.channelCursor;
    bool& listed = direct ? work.directsListed : work.channelsListed;
    // A copy, because `cursor` is overwritten below and the two are compared at the end.
    const std::optional<QString> sent = cursor;
    const QString types = direct ? QStringLiteral("im") : QStringLiteral("public_channel,private_channel");
    // Counted before the request, so one that fails uses up budget too.
    --budget;
    auto page = co_await client.listConversations(types, sent);
    if (!page)
        co_return std::unexpected(std::move(page.error()));
    // The caller's loop notices the missing model at its next turn.
    if (!self)
        co_return false;
    slack::mergeListedConversations(model, page->conversations, work, direct, me);
    SlackCatchUpWork::applyListingPage(page->nextCursor, page->hasMore, cursor, listed);
    // A page asked with cursor "abc" that leaves "abc" in place while more is to come would be
    // fetched endlessly within one pass.
    co_return !listed && cursor == sent;
}

} // namespace

QCoro::Task<std::expected<void, RequestError>> slack::readSlackCatchUp(AppModel& model, SlackCatchUpWork& work,
                                                                        QString token, QString me, QString team,
                                                                        CancelToken cancel) {
    const ModelPointer self(&model);
    const SlackClient client = SlackClient::of(model, token, cancel);
    int budget = kCatchUpBudget;
    using Suits = bool (*)(const SlackCatchUpConversation&);
    // After the direct conversations' first pages and the channel listing:
    // every channel's first page, the threads the user waits on, the rest of
    // the histories, the other threads.
    static constexpr Suits kLater[] = {
        [](const SlackCatchUpConversation& c) { return !c.isDirect && historyNotBegun(c); },
        waitsOnAThread,
        [](const SlackCatchUpConversation& c) { return !c.historyDone; },
        [](const SlackCatchUpConversation& c) { return c.nextThread().has_value(); },
    };

    while (true) {
        // Checked at each turn, since every step waits on the network. This returns without error;
        // slackCatchUpPass makes the same check and then saves nothing.
        if (!self || !stillReading(model, cancel, team, me))
            co_return {};
        const int before = budget;
        std::optional<bool> listDirect;
        std::optional<QString> readId;
        // The order puts direct messages first: their listing, then a first page of each, and only
        // then the channel listing. A workspace with many channels therefore cannot use up the
        // budget before they are looked at.
        if (!work.directsListed) {
            listDirect = true;
        } else {
            readId = firstToRead(work, [](const SlackCatchUpConversation& c) { return c.isDirect && historyNotBegun(c); });
            if (!readId && !work.channelsListed)
                listDirect = false;
            // `listDirect` is tested for holding a value, not for the value: false means that the
            // channel listing was chosen, and no conversation is picked then.
            for (Suits suits : kLater)
                if (!readId && !listDirect)
                    readId = firstToRead(work, suits);
        }
        if (!listDirect && !readId)
            break;

        if (listDirect) {
            const std::expected<bool, RequestError> stuck =
                co_await listCatchUpPage(model, client, work, me, *listDirect, budget);
            if (!stuck)
                co_return std::unexpected(stuck.error());
            // Not an error: the unfinished work is kept with a count of 0 and the page is asked
            // for again after the pause.
            if (*stuck)
                co_return {};
        } else {
            const std::expected<void, RequestError> step =
                co_await readCatchUpStep(model, work, *readId, token, me, team, budget, cancel);
            if (!step)
                co_return step;
        }
        // A step that asked nothing would be asked again and again.
        if (budget <= 0 || budget == before)
            break;
    }
    // Both listings have gone through, so each listed conversation already in the work has been
    // reopened. Kept longer, the value would reopen them again at a later listing; cleared
    // earlier, the pages still to come would be missed.
    if (work.directsListed && work.channelsListed)
        work.rereadAfter.reset();
    co_return {};
}

} // namespace brx
