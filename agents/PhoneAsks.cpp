// Waiting agent cards offered on the user's phone, and the phone's answers.

#include "agents/PhoneAsks.h"

#include "agents/AgentAsks.h"
#include "agents/AgentWaits.h"
#include "agents/PermissionRequests.h"
#include "agents/TurnWork.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/CredentialMask.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "service/BrenvixServer.h"
#include "service/ServiceSession.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

Q_LOGGING_CATEGORY(lcPhoneAsks, "brenvix.agents")

constexpr double kPhoneAnswersEvery = 2;  // seconds, from one fetch's start to the next
// A floor under the user's own hold preference, so that a short setting still leaves time to
// answer from the phone.
constexpr qint64 kShortestHold = 300;     // seconds an ask is held at least
// Added on top of the hold, so the phone's entry outlasts the hold itself by half a minute.
constexpr double kExpiryAfterHold = 30;   // seconds
constexpr qsizetype kTitleLimit = 280;    // characters
constexpr qsizetype kDetailLimit = 4000;  // characters
constexpr double kAtComputerIdle = 60;    // seconds
// Agreement to data sharing recorded under a lower version does not cover the phone relay.
constexpr qint64 kPhoneConsentVersion = 2;

// `text` with its credentials hidden; kHiddenText, and `hidden` set, when
// they could not be looked for in time.
QString maskedText(const QString& text, bool* hidden = nullptr) {
    // Fails closed: when masking gives no result, the placeholder goes out instead of the original
    // text.
    if (std::optional<QString> masked = maskedCredentials(text))
        return std::move(*masked);
    if (hidden)
        *hidden = true;
    return agents::kHiddenText.toString();
}

// The card's detail as it may leave this computer, and whether this
// computer alone may allow what it asks: a detail over the limit, or one
// whose credentials could not be looked for.
struct PhoneDetail {
    std::optional<QString> text;
    // Also set when the text was replaced by the placeholder, although that is short: the phone's
    // user would be allowing something they cannot read.
    bool tooLong = false;
};
PhoneDetail phoneDetail(const Loop& card) {
    PhoneDetail d;
    if (!card.agent || !card.agent->detail)
        return d;
    bool hidden = false;
    const QString masked = maskedText(*card.agent->detail, &hidden);
    // The length is measured after masking, since that is the text the phone would show.
    d.tooLong = hidden || characterCount(masked) > kDetailLimit;
    // The ellipsis counts towards the limit: 4000 characters pass whole, while 4001 become the
    // first 3999 plus the mark, 4000 again. Masking comes before the cut, because half a
    // credential might no longer be recognised.
    d.text = d.tooLong && !hidden ? firstCharacters(masked, kDetailLimit - 1) + QChar(0x2026) : masked;
    return d;
}

// The pointer leads into the model's own list, so it must not be kept across a co_await or a
// change to the loops; callers look the card up again.
const Loop* openCard(const AppModel& model, const QString& id) {
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto it = std::ranges::find_if(loops, [&](const Loop& l) { return l.id == id && l.status == Loop::Status::open; });
    return it == loops.end() ? nullptr : &*it;
}

// Finds closed cards too, which is how the resolution of a finished one is read.
const Loop* anyCard(const AppModel& model, const QString& id) {
    const std::vector<Loop>& loops = coreState(model).loops();
    const auto it = std::ranges::find_if(loops, [&](const Loop& l) { return l.id == id; });
    return it == loops.end() ? nullptr : &*it;
}

// The work recorded for the agent session of `card`: the first card of the
// same session that carries one.
std::optional<TurnWork> sessionWork(const AppModel& model, const Loop& card) {
    if (!card.agent)
        return std::nullopt;
    // Matches on the session id, so work noted on one card also serves the session's other cards,
    // whatever their status.
    for (const Loop& l : coreState(model).loops())
        if (l.agent && l.agent->sessionId == card.agent->sessionId && l.agent->work)
            return l.agent->work;
    return std::nullopt;
}

// An empty text stands for having no session; callers test for that before calling the service.
QString sessionToken(const AppModel& model) {
    return secret(model, Keychain::brenvixSession).value_or(QString());
}

// The relay of one card: the ask put to the service, and its entry in
// `phoneAsks` brought up to date with the answer.
QCoro::Task<> relayAsk(ModelPointer self, Loop card, std::optional<TurnWork> work, QString id,
                       Timestamp expiry, QString token) {
    // The card, work and texts are taken by value because the coroutine can outlive its caller.
    // The guarded pointer is tested here and again after the call, since the model may vanish in
    // between.
    if (!self)
        co_return;
    std::optional<PhoneAsk> ask = agents::phoneAskOf(card, work);
    // An ask that cannot be put stays unrelayed until it expires.
    if (!ask)
        co_return;
    // Reading the transcript takes time, so the card may have closed before the relay starts. Its
    // pending entry is then dropped and nothing is sent.
    if (!openCard(*self, id)) {
        agentsState(*self).phoneAsks.erase(id);
        co_return;
    }
    // Read just before the call rather than when the ask was offered, so the service gets the
    // user's present whereabouts.
    const std::optional<bool> atComputer = agents::atComputerNow(*self);
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    BrenvixServer::Result<bool> relayed =
        co_await server.putAsk(service::serviceHttp(*self), std::move(*ask), expiry, atComputer, std::move(token));
    // Everything read from the model before the call may be out of date, so the state is fetched
    // afresh below.
    if (!self)
        co_return;
    AgentsState& now = agentsState(*self);
    if (!relayed) {
        qCInfo(lcPhoneAsks) << "Brenvix: the ask did not reach the phone";
        // A failed call marks the card as unreachable and gives up its entry; there is no retry
        // here. The mark goes with a later successful call, or when tendPhoneAsks finds the card
        // no longer open.
        now.mutatePhoneUnreachable([&](TextSet& ids) { ids.insert(id); });
        now.phoneAsks.erase(id);
        co_return;
    }
    if (now.phoneUnreachable().contains(id))
        now.mutatePhoneUnreachable([&](TextSet& ids) { ids.erase(id); });
    // The service was reached but did not relay the ask, so the entry goes without an unreachable
    // mark.
    if (!*relayed) {
        now.phoneAsks.erase(id);
        co_return;
    }
    // Noted before the entry is looked up, so an ask that expired during the call still counts as
    // put to the phone. applyPhoneAnswer refuses cards that are not in this set.
    now.phoneRelayedIds.insert(id);
    const auto entry = now.phoneAsks.find(id);
    if (entry == now.phoneAsks.end())
        co_return;
    // From here on tendPhoneAsks has a reason to fetch answers; unrelayed entries do not start a
    // fetch.
    entry->second.relayed = true;
    // Closed while the call was out: settled now that the service has it.
    if (const Loop* closed = anyCard(*self, id); closed && closed->status == Loop::Status::done)
        agents::phoneAskSettled(*self, id, closed->resolution.value_or(agents::kSettled.toString()));
}

// The server object is held by value because the member coroutine runs on it across the await;
// `http` is a reference and must outlive the task. A failure is only logged, as the card is
// already decided on this side.
QCoro::Task<> settleTask(BrenvixServer server, HttpClient& http, QString id, QString resolution, bool byPhone,
                         QString token) {
    BrenvixServer::Result<void> settled =
        co_await server.settleAsk(http, std::move(id), std::move(resolution), byPhone, std::move(token));
    if (!settled)
        qCInfo(lcPhoneAsks) << "Brenvix: the phone was not told that an ask is settled";
}

} // namespace

// Needs all of these at once: a session, no demo mode, agreement to data sharing, and that
// agreement at version 2 or later. An agreement without a recorded version does not count.
bool agents::canRelayToPhone(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    return !sessionToken(model).isEmpty() && !prefs.demoMode && data::dataSharingAgreed(model) &&
           prefs.dataSharingVersion && *prefs.dataSharingVersion >= kPhoneConsentVersion;
}

std::optional<PhoneAsk> agents::phoneAskOf(const Loop& card, const std::optional<TurnWork>& work) {
    const bool approval = card.kind == Loop::Kind::approval;
    // Other card kinds, and cards without an agent, have no form on the phone.
    if ((!approval && card.kind != Loop::Kind::question) || !card.agent)
        return std::nullopt;
    const AgentRef& agent = *card.agent;
    PhoneAsk ask;
    if (!approval) {
        // A question card with nothing to ask could not be answered from the phone, so no ask is
        // made.
        if (!agent.questions || agent.questions->empty())
            return std::nullopt;
        PhoneAsk::QuestionList questions;
        for (const AgentQuestion& q : *agent.questions) {
            PhoneAsk::Question out;
            // Question, header and option texts are each masked separately. phoneAnswerDecision
            // has to mask the question the same way to match the phone's answer to it.
            out.question = maskedText(q.question);
            if (q.header)
                out.header = maskedText(*q.header);
            for (const AgentQuestion::Option& o : q.options)
                out.options.push_back({maskedText(o.label),
                                       o.description ? std::optional(maskedText(*o.description)) : std::nullopt});
            // Left unset rather than false, since the member is present only when true.
            if (q.multiSelect)
                out.multiSelect = true;
            questions.push_back(std::move(out));
        }
        ask.questions = std::move(questions);
    }
    const QString title = maskedText(card.title);
    const PhoneDetail detail = phoneDetail(card);

    ask.id = card.id;
    ask.source = enumText(card.source);
    ask.kind = approval ? QStringLiteral("approval") : QStringLiteral("question");
    // Here the ellipsis comes on top of the limit: 280 characters pass whole, while 281 become the
    // first 280, trimmed, plus the mark. Trimming avoids a blank before the ellipsis.
    ask.title = characterCount(title) <= kTitleLimit ? title
                                                     : firstCharacters(title, kTitleLimit).trimmed() + QChar(0x2026);
    ask.project = agents::hookProject(agent.cwd);
    ask.tool = agent.tool;
    ask.detail = detail.text;
    if (work) {
        PhoneAsk::Work w;
        for (const QString& file : work->files)
            w.files.push_back(maskedText(file));
        w.commands = work->commands;
        w.failed = work->failed;
        w.tests = work->tests;
        w.testsPassed = work->testsPassed;
        w.testsFailed = work->testsFailed;
        ask.work = std::move(w);
    }
    // Only approvals carry the mark, because a question has nothing to allow. phoneAnswerDecision
    // applies the same two tests again when an answer arrives, so the rule does not depend on the
    // phone honouring the mark.
    if (approval && (detail.tooLong || agents::onlyAtMac(card)))
        ask.macOnly = true;
    ask.askedAt = phoneDateText(card.receivedAt);
    return ask;
}

// Three results: true at the computer, false away, and nothing when it cannot be told. A screen
// known to be away settles it at once, whatever the idle time.
std::optional<bool> agents::atComputerNow(const AppModel& model) {
    const AgentsState& a = agentsState(model);
    if (a.screenAway && a.screenAway() == true)
        return false;
    // Without an idle source, or with one that says its reading is not known, the result is
    // unknown rather than "away". An unset `inputIdleKnown` counts as known.
    if (!a.secondsIdle || (a.inputIdleKnown && !a.inputIdleKnown()))
        return std::nullopt;
    const double idle = a.secondsIdle();
    if (!std::isfinite(idle) || idle < 0)
        return std::nullopt;
    // 59 idle seconds still count as at the computer; 60 do not.
    return idle < kAtComputerIdle;
}

void agents::offerAskToPhone(AppModel& model, const QString& cardId, const std::optional<QString>& transcriptPath) {
    if (!canRelayToPhone(model))
        return;
    const Loop* card = openCard(model, cardId);
    if (!card)
        return;
    // A preference of 120 s is raised to 300, so the ask expires 330 s from now; one of 600 s
    // gives 630.
    const qint64 hold = std::max(coreState(model).prefs().agentHoldSeconds, kShortestHold);
    const Timestamp expiry = coreState(model).exactNow + double(hold) + kExpiryAfterHold;
    // Entered as not yet relayed before the call starts, because relayAsk updates this entry and
    // does not create one. An earlier entry of the same card is replaced.
    agentsState(model).phoneAsks[cardId] = PhoneAskState{expiry, false};
    // The work of the session's last turn, read from Claude Code's
    // transcript off the main thread; else what the session's cards recorded.
    const std::optional<TurnWork> recorded = sessionWork(model, *card);
    // Without a transcript, or for another agent, the relay starts at once with the recorded work,
    // which may be absent.
    if (!transcriptPath || card->source != LoopSource::claudeCode) {
        handOff(relayAsk(ModelPointer(&model), *card, recorded, cardId, expiry, sessionToken(model)),
                "phone ask");
        return;
    }
    const QString home = QUrl(agentsState(model).agentHome.text).toLocalFile();
    // The relay finds the card again, and forgets the ask of one closed or
    // gone meanwhile.
    agents::readTurnWorkInBackground(*transcriptPath, home, modelObject(model),
                                     [&model, copy = *card, cardId, expiry, recorded](std::optional<TurnWork> work) {
                                         // Freshly read work wins over the recorded one. The token
                                         // is read when the callback runs, while the expiry stays
                                         // as set at the offer, so a slow read does not lengthen
                                         // the hold.
                                         handOff(relayAsk(ModelPointer(&model), copy, work ? work : recorded,
                                                          cardId, expiry, sessionToken(model)),
                                                 "phone ask");
                                     });
}

// Does not wait for the service and leaves `phoneAsks` alone; a caller that wants the entry gone
// erases it itself.
void agents::settlePhoneAsk(AppModel& model, const QString& id, const QString& resolution, bool byPhone) {
    QString token = sessionToken(model);
    if (token.isEmpty())
        return;
    handOff(settleTask(sourcesState(model).brenvixServer, service::serviceHttp(model), id, resolution,
                       byPhone, std::move(token)),
            "phone settle");
}

void agents::tendPhoneAsks(AppModel& model) {
    AgentsState& a = agentsState(model);
    const Timestamp now = coreState(model).exactNow;
    // Expired entries go before the checks below, so an ask past its time no longer keeps the
    // fetching alive.
    std::erase_if(a.phoneAsks, [&](const auto& entry) { return entry.second.expiresAt < now; });
    if (!a.phoneUnreachable().empty()) {
        const TextSet& unreachable = a.phoneUnreachable();
        // Looks first and changes the set only when some card has closed or gone, so a tick with
        // nothing to drop leaves it untouched.
        if (std::ranges::any_of(unreachable, [&](const QString& id) { return !openCard(model, id); }))
            a.mutatePhoneUnreachable(
                [&](TextSet& ids) { std::erase_if(ids, [&](const QString& id) { return !openCard(model, id); }); });
    }
    // One fetch at a time: a reply slower than the two-second interval must not overlap with a
    // second fetch.
    if (a.takingPhoneAnswers)
        return;
    if (std::ranges::none_of(a.phoneAsks, [](const auto& entry) { return entry.second.relayed; }))
        return;
    if (!intervalHasPassed(a.phoneAnswersTakenAt, now, kPhoneAnswersEvery))
        return;
    // Stamped at the start and whatever the outcome, so a failed fetch also waits out the interval
    // before the next.
    a.phoneAnswersTakenAt = now;
    handOff(takePhoneAnswers(model), "phone answers");
}

QCoro::Task<> agents::takePhoneAnswers(AppModel& model) {
    QString token = sessionToken(model);
    // Tested again here for callers other than the tick. It returns before the flag is set, so it
    // cannot clear the flag of a fetch already running.
    if (token.isEmpty() || agentsState(model).takingPhoneAnswers) co_return;
    agentsState(model).takingPhoneAnswers = true;
    const ModelPointer self(&model);
    // Clears the flag on every way out, the early returns included; a flag left set would stop
    // further fetches for good. It goes through the guarded pointer, since the model may be gone
    // by then.
    const auto done = qScopeGuard([self] {
        if (self) agentsState(*self).takingPhoneAnswers = false;
    });
    const BrenvixServer server = sourcesState(model).brenvixServer;
    BrenvixServer::Result<TakenPhoneAnswers> taken =
        co_await server.takeAnswers(service::serviceHttp(model), std::move(token));
    // A failed fetch is dropped without a message and leaves the entries in place for a later
    // tick.
    if (!self || !taken)
        co_return;
    if (taken->skipped > 0)
        qCWarning(lcPhoneAsks) << "Brenvix: left out" << taken->skipped << "phone answers that could not be read";
    for (const TakenPhoneAnswer& one : taken->answers) {
        const PhoneAnswerOutcome outcome = applyPhoneAnswer(*self, one.id, one.answer);
        // An applied answer closed its card, and that already settled the ask.
        if (outcome.kind == PhoneAnswerOutcome::Case::applied)
            continue;
        // A refused or late answer ends the phone's part: the entry is dropped and the service
        // gets the reason as the resolution, with `byPhone` false because the phone did not decide
        // it.
        agentsState(*self).phoneAsks.erase(one.id);
        settlePhoneAsk(*self, one.id, outcome.text, false);
    }
}

agents::PhoneAnswerOutcome agents::applyPhoneAnswer(AppModel& model, const QString& id, const PhoneAnswer& answer) {
    using Case = PhoneAnswerOutcome::Case;
    const Loop* card = openCard(model, id);
    // The card can be open while its agent has stopped waiting, so both are tested. A late answer
    // reports how the card was in fact resolved, if that is known.
    if (!card || !isAsking(model, id)) {
        const Loop* any = anyCard(model, id);
        return {Case::notWaiting, any && any->resolution ? *any->resolution : kNotWaitingAnyMore.toString()};
    }
    // Only a card this computer put to the phone takes the phone's answer.
    if (!agentsState(model).phoneRelayedIds.contains(id)) return {Case::refused, kAnswerOnMac.toString()};
    if (std::optional<AgentDecision> decision = phoneAnswerDecision(answer, *card)) {
        // Set only around the answer, which closes the card and settles its ask, so that code
        // running inside can tell that the decision came from the phone.
        agentsState(model).answeredFromPhone.insert(id);
        answerAgentAsk(model, id, *decision);
        // Closing the card settled its ask; an ask that had expired is not
        // settled, and leaves nothing behind.
        agentsState(model).answeredFromPhone.erase(id);
        // Looked up again because answering may change the loops, after which `card` can no longer
        // be relied on.
        const Loop* after = anyCard(model, id);
        return {Case::applied, after && after->resolution ? *after->resolution : QString()};
    }
    // phoneAnswerDecision has no decision for this kind, so "allowAlways" is turned down for any
    // card, with its own explanation.
    if (answer.kind == u"allowAlways")
        return {Case::refused, kAlwaysAllowOnlyOnMac.toString()};
    if (answer.kind == u"deny")
        return {Case::refused, kAnswerOnMac.toString()};
    // Tested after the kinds above, so an allow that was turned down for an overlong or dangerous
    // request gets the specific reason instead of the general one.
    if (phoneDetail(*card).tooLong || onlyAtMac(*card))
        return {Case::refused, kOnlyAllowedOnMac.toString()};
    return {Case::refused, kAnswerOnMac.toString()};
}

std::optional<AgentDecision> agents::phoneAnswerDecision(const PhoneAnswer& answer, const Loop& card) {
    if (card.kind == Loop::Kind::question) {
        // The counts must agree, so two answers to three questions are refused as a whole rather
        // than passed on in part.
        if (answer.kind != u"answers" || !card.agent || !card.agent->questions || card.agent->questions->empty() ||
            !answer.answers || answer.answers->size() != card.agent->questions->size())
            return std::nullopt;
        TextMap<QString> byQuestion;
        for (const AgentQuestion& q : *card.agent->questions) {
            // The phone keys its answer by the question as it was sent.
            auto given = answer.answers->find(q.question);
            // A question without credentials is found under its own text. One that held a
            // credential went out masked, so the masked form is tried next.
            if (given == answer.answers->end())
                given = answer.answers->find(maskedText(q.question));
            if (given == answer.answers->end())
                return std::nullopt;
            const QString text = given->second.trimmed();
            // One blank answer voids the whole reply; the agent gets either all its answers or
            // none.
            if (text.isEmpty())
                return std::nullopt;
            // Stored under the original question, not the masked key, since that is the text the
            // agent asked with.
            byQuestion[q.question] = text;
        }
        return AgentDecision::answers(std::move(byQuestion));
    }
    if (card.kind == Loop::Kind::approval) {
        // A deny is taken even for a request that only this computer may allow, as refusing runs
        // nothing.
        if (answer.kind == u"deny")
            return AgentDecision::deny();
        // Checked against the card as it is now, not against what was sent. A detail over the
        // limit or a dangerous command falls through to no decision.
        if (answer.kind == u"allow" && !phoneDetail(card).tooLong && !onlyAtMac(card))
            return AgentDecision::allow();
    }
    return std::nullopt;
}

} // namespace brx
