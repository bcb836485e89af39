/*
 * Decides what becomes of a pulled card when this computer already holds one with the same id, and
 * builds the resulting card. mergePulledCard first settles which message is newer, then either
 * hands over to mergeSameCard, which mostly starts from the local copy, or starts from the pulled
 * copy through combineCards and puts local decisions back. These give a card or a decision and
 * write nothing. applyCardWork is the exception: it writes the work log straight into the model's
 * list and keeps the pushed digest in step.
 */
#include "service/GraphMerge.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SyncState.h"
#include "model/records/CardWork.h"
#include "service/AccountKey.h"
#include "service/GraphCards.h"
#include "service/GraphFactBodies.h"
#include <functional>
#include <optional>
#include <vector>

namespace brx {

namespace {

// Both without the reference count as the same; one with and one without
// as different.
template <class Ref, class Key>
bool sameBy(const Box<Ref>& a, const Box<Ref>& b, Key key) {
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || key(*a) == key(*b);
}

bool sameMail(const Loop& a, const Loop& b) {
    return sameBy(a.gmail, b.gmail, [](const GmailRef& r) { return r.messageId; });
}

bool sameSlackMessage(const Loop& a, const Loop& b) {
    return sameBy(a.slack, b.slack, [](const SlackRef& r) { return r.ts; });
}

bool sameRun(const Box<CardWork>& a, const Box<CardWork>& b) {
    const std::optional<CardWork::Run> none;
    return (a ? a->run : none) == (b ? b->run : none);
}

bool hasRun(const Box<CardWork>& work) { return work && work->run.has_value(); }

bool isDone(const Loop& card) { return card.status == LoopStatus::done; }

// `a` later than `b`, an absent `b` counting as the distant past.
bool laterThan(const std::optional<Timestamp>& a, const std::optional<Timestamp>& b) {
    return a && (!b || *a > *b);
}

// A snooze that lies ahead of `now` and beyond `other`.
bool snoozesLonger(const Loop& card, const Loop& other, Timestamp now) {
    return card.snoozedUntil && *card.snoozedUntil > now && laterThan(card.snoozedUntil, other.snoozedUntil);
}

bool keptBySend(const Loop& card) { return card.connector && card.connector->keptBySend.value_or(false); }

void markKeptBySend(Loop& card) {
    if (card.connector)
        card.connector->keptBySend = true;
}

// The message key of a card: its mail's id, else its Slack message's ts.
std::optional<QString> messageKey(const Loop& card) {
    if (card.gmail)
        return card.gmail->messageId;
    if (card.slack)
        return card.slack->ts;
    return std::nullopt;
}

bool sameWork(const Box<CardWork>& a, const Box<CardWork>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || a.sharesWith(b) || *a == *b;
}

// The time of a work log: when it was last updated, else since when its run
// is in its state.
std::optional<Timestamp> workStamp(const Box<CardWork>& work) {
    if (!work)
        return std::nullopt;
    if (work->updatedAt)
        return work->updatedAt;
    if (work->run)
        return work->run->since;
    return std::nullopt;
}

// Digests the card as sharedCard gives it, not the card itself, so that the result can be compared
// with the digests kept in `graph.pushed`. None when there is no body.
std::optional<QString> pushedDigest(const AppModel& model, const Loop& card) {
    std::optional<GraphBodies::Body> body =
        service::factBody(service::sharedCard(model, card, coreState(model).exactNow));
    if (!body)
        return std::nullopt;
    return body->digest;
}

} // namespace

Loop service::combineCards(const Loop& pulled, const Loop& local, bool checksSlackMessage) {
    const bool sameThread = sameMail(pulled, local) && sameSlackMessage(pulled, local);
    // Differs from sameThread only when Slack messages are not checked: a card whose Slack ts
    // changed is then still the same message, but not the same thread.
    const bool sameMessage = sameMail(pulled, local) && (!checksSlackMessage || sameSlackMessage(pulled, local));
    Loop r = pulled;

    if (sameMessage) {
        r.preview = local.preview;
        r.message = local.message;
    } else {
        r.preview.reset();
        r.message.reset();
    }

    // The draft goes only when the message differs and Slack is checked. Without that check a
    // different mail still clears the text above and the marks in the inner else, but the draft
    // stays.
    if (!sameMessage && checksSlackMessage) {
        r.draft.reset();
        r.originalDraft.reset();
        r.modelDraft.reset();
        r.draftEditedAt.reset();
        r.droppedRecipients.reset();
        r.stance.reset();
        r.wroteWhileAside.reset();
        r.newToYou.reset();
        r.senderConfirmed.reset();
        r.timesOffered.reset();
        r.offeredSlots.reset();
    } else {
        r.draft = local.draft;
        r.originalDraft = local.originalDraft;
        r.modelDraft = local.modelDraft;
        r.draftEditedAt = local.draftEditedAt;
        r.droppedRecipients = local.droppedRecipients;
        r.stance = local.stance;
        if (sameMessage) {
            r.wroteWhileAside = local.wroteWhileAside;
            r.newToYou = local.newToYou;
            r.senderConfirmed = local.senderConfirmed;
            if (r.gmail) {
                const GmailRef* mine = local.gmail ? &*local.gmail : nullptr;
                GmailRef& g = *r.gmail;
                // Recipients are filled in as a set: if the pulled mail names either alsoTo or cc,
                // the local ones are left out, so the two copies' lists never mix. mailingLists is
                // filled only in that same case.
                if (!g.alsoTo && !g.cc) {
                    g.alsoTo = mine ? mine->alsoTo : std::nullopt;
                    g.cc = mine ? mine->cc : std::nullopt;
                    if (!g.mailingLists && mine)
                        g.mailingLists = mine->mailingLists;
                }
                if (mine && mine->copied)
                    g.copied = mine->copied;
                g.blindCopied = mine ? mine->blindCopied : std::nullopt;
            }
            if (checksSlackMessage) {
                r.timesOffered = local.timesOffered;
                r.offeredSlots = local.offeredSlots;
            }
        } else {
            r.wroteWhileAside.reset();
            r.newToYou.reset();
            r.senderConfirmed.reset();
        }
    }

    r.sendInterrupted = local.sendInterrupted;
    r.sendStartedAt = local.sendStartedAt;
    r.sendAt = local.sendAt;
    r.agent = local.agent;
    r.agentPlan = local.agentPlan;

    if (r.promise) {
        const PromiseRef* mine = local.promise ? &*local.promise : nullptr;
        PromiseRef& p = *r.promise;
        // These five are replaced outright, even with nothing when there is no local promise; the
        // four below only fill gaps in the pulled one. A promise that only the local card has is
        // not carried over.
        p.agentSession = mine ? mine->agentSession : std::nullopt;
        p.workAgent = mine ? mine->workAgent : std::nullopt;
        p.reporters = mine ? mine->reporters : std::nullopt;
        p.cloudRun = mine ? mine->cloudRun : Box<CloudRun>();
        p.filingSince = mine ? mine->filingSince : std::nullopt;
        if (mine) {
            if (!p.introTo)
                p.introTo = mine->introTo;
            if (!p.reworded)
                p.reworded = mine->reworded;
            if (!p.issue)
                p.issue = mine->issue;
            if (!p.othersToTell)
                p.othersToTell = mine->othersToTell;
        }
    }

    r.agentDraft = local.agentDraft;
    r.agentRun = local.agentRun;

    // With a local run A announced by the service, a pulled copy with no run or with run A leaves
    // the local log in place; a pulled run B replaces it.
    if (local.workFromServer.value_or(false) && hasRun(local.work) && (!hasRun(r.work) || sameRun(r.work, local.work))) {
        r.work = local.work;
        r.workFromServer = true;
    }

    if (local.kind == LoopKind::promise || local.agentRun)
        r.steps = local.steps;

    if (r.recap && r.recap->slack) {
        const bool post = local.recap && local.recap->slack;
        r.recap->slack->text = post ? local.recap->slack->text : std::nullopt;
    }

    r.paidHint = local.paidHint;
    r.paidCheckedAt = local.paidCheckedAt;
    r.update = local.update;
    r.invitedFor = local.invitedFor;
    r.pullDetails = local.pullDetails;
    r.proposal = local.proposal;

    if (r.slack) {
        r.slack->broadcast = local.slack ? local.slack->broadcast : std::nullopt;
        r.slack->members = local.slack ? local.slack->members : std::nullopt;
    }

    if (!r.booked)
        r.booked = local.booked;
    if (!r.proposedFree)
        r.proposedFree = local.proposedFree;

    // Another message empties the title. The preview was cleared above too, which is what lets
    // fillSharedSlackText pick up the card while it is open.
    if (local.source == LoopSource::slack && local.slack)
        r.title = sameMessage ? local.title : QString();

    if (!pulled.gist && sameThread)
        r.gist = local.gist;
    if (!pulled.photo)
        r.photo = local.photo;

    if (sameThread) {
        if (!r.todo)
            r.todo = local.todo;
        if (!r.todoTitle)
            r.todoTitle = local.todoTitle;
        if (!r.sameAs)
            r.sameAs = local.sameAs;
    }
    return r;
}

CardMerge service::mergeSameCard(const Loop& incoming, const Loop& local, Timestamp now) {
    if (isDone(incoming)) {
        if (!isDone(local)) {
            Loop r = local;
            r.status = LoopStatus::done;
            r.closedAt = incoming.closedAt;
            r.resolution = incoming.resolution;
            r.snoozedUntil.reset();
            r.setAsideForThem.reset();
            if (keptBySend(incoming))
                markKeptBySend(r);
            return CardMerge::take(std::move(r), false);
        }
        if (keptBySend(incoming) && !keptBySend(local)) {
            Loop r = local;
            markKeptBySend(r);
            return CardMerge::take(std::move(r), false);
        }
    } else if (isDone(local)) {
        // Without a closing time there is nothing to weigh a reopening against, so the local
        // closing stands.
        if (!local.closedAt)
            return CardMerge::keep(false);
        // Closed here at 10:00 and reopened there at 11:00, the pulled card wins; reopened at
        // 09:00 or not at all, the closing stands.
        if (laterThan(incoming.reopenedAt, local.closedAt))
            return CardMerge::take(combineCards(incoming, local, true), false);
        return CardMerge::keep(true);
    } else if (local.status != incoming.status) {
        return CardMerge::keep(false);
    }

    Loop r = local;
    // With now at 10:00, local until 11:00 and incoming until 12:00, 12:00 is taken. An incoming
    // snooze until 09:00 is past and changes nothing. setAsideForThem moves with the snooze.
    if (snoozesLonger(incoming, local, now)) {
        r.snoozedUntil = incoming.snoozedUntil;
        r.setAsideForThem = incoming.setAsideForThem;
    }
    if (incoming.waitAnyway.value_or(false))
        r.waitAnyway = true;
    // From here on only the resend flag is at stake. The comparisons use the untouched `local`,
    // since `r` may already hold the incoming snooze.
    if (snoozesLonger(local, incoming, now))
        return CardMerge::take(std::move(r), true);
    if (local.hold && !incoming.hold)
        return CardMerge::take(std::move(r), true);
    const bool resend = local.waitAnyway.value_or(false) && !incoming.waitAnyway.value_or(false);
    return CardMerge::take(std::move(r), resend);
}

bool service::cardBusyHere(const Loop& card, const std::optional<QString>& editingLoopID) {
    return card.status == LoopStatus::sending || (editingLoopID && *editingLoopID == card.id) ||
           card.sendInterrupted.value_or(false);
}

CardMerge service::mergePulledCard(const Loop& pulled, const Loop& local, bool unpushed, bool readsHere,
                                   Timestamp now) {
    // Two copies with one id can stand for different messages, so the later receivedAt decides.
    // Equal times decide nothing, and the rules below then apply.
    if (messageKey(pulled) != messageKey(local)) {
        if (local.receivedAt > pulled.receivedAt)
            return CardMerge::keep(true);
        if (pulled.receivedAt > local.receivedAt) {
            // combineCards would clear the edited draft, because the message differs, so the
            // pulled copy is put on hold instead of taken.
            if (local.status == LoopStatus::open && local.draftEditedAt)
                return CardMerge::hold(pulled);
            return CardMerge::take(combineCards(pulled, local, true), false);
        }
    }
    if (readsHere) {
        // An unpushed change keeps the whole local card; mergeSameCard relies on there being none.
        if (unpushed)
            return CardMerge::keep(false);
        return mergeSameCard(pulled, local, now);
    }
    Loop m = combineCards(pulled, local, true);
    // The pulled content wins, but the decisions made on this computer stay. They are copied as a
    // block, absent values too, so that undoing a snooze or a hold here also survives the pull.
    if (unpushed) {
        m.status = local.status;
        m.closedAt = local.closedAt;
        m.resolution = local.resolution;
        m.closedByJudgment = local.closedByJudgment;
        m.snoozedUntil = local.snoozedUntil;
        m.setAsideForThem = local.setAsideForThem;
        m.waitAnyway = local.waitAnyway;
        m.hold = local.hold;
        m.reopenedAt = local.reopenedAt;
        m.broughtBackAt = local.broughtBackAt;
        m.askedStillWaitingAt = local.askedStillWaitingAt;
        return CardMerge::take(std::move(m), true);
    }
    // Unlike in mergeSameCard, a local closing without a time does not hold here: the pulled copy
    // is then taken.
    if (isDone(local) && !isDone(pulled) && local.closedAt && !laterThan(pulled.reopenedAt, local.closedAt))
        return CardMerge::keep(true);
    if (m.status != LoopStatus::open)
        return CardMerge::take(std::move(m), false);
    bool resend = false;
    // `m` came from the pulled copy, so the local values have to be written back here, where
    // mergeSameCard only had to set the flag.
    if (snoozesLonger(local, pulled, now)) {
        m.snoozedUntil = local.snoozedUntil;
        m.setAsideForThem = local.setAsideForThem;
        resend = true;
    }
    if (local.waitAnyway.value_or(false) && !pulled.waitAnyway.value_or(false)) {
        m.waitAnyway = true;
        resend = true;
    }
    if (local.hold && !pulled.hold) {
        m.hold = local.hold;
        resend = true;
    }
    return CardMerge::take(std::move(m), resend);
}

CardMerge service::mergePulledCard(const AppModel& model, const Loop& pulled, const Loop& local, bool unpushed) {
    return mergePulledCard(pulled, local, unpushed, readsLoopHere(model, local), coreState(model).exactNow);
}

bool service::applyCardWork(AppModel& model, const Loop& pulled, std::size_t position, const QString& key,
                            const QString& device) {
    const std::vector<Loop>& loops = coreState(model).loops();
    if (position >= loops.size())
        return false;
    // A copy, not a reference: the first write below replaces the card's work, and the later test
    // for the same run needs the old one.
    const Loop local = loops[position];
    // A fact from the service without a run gets no precedence and goes through the checks for
    // other computers.
    const bool fromService = device == QLatin1String(kServiceDevice) && hasRun(pulled.work);
    if (!fromService) {
        if (hasAgentWork(local))
            return false;
        if (local.workFromServer.value_or(false) && hasRun(local.work) && !hasRun(pulled.work))
            return false;
    }
    const auto write = [&](const std::function<void(Loop&)>& change) {
        coreState(model).mutateLoops([&](std::vector<Loop>& list) { change(list[position]); });
        refreshPill(model);
    };
    if (sameWork(local.work, pulled.work)) {
        if (!fromService || local.workFromServer.value_or(false))
            return false;
        write([](Loop& card) { card.workFromServer = true; });
        return true;
    }
    const std::optional<Timestamp> theirs = workStamp(pulled.work);
    const std::optional<Timestamp> ours = workStamp(local.work);
    // This holds for the service's logs too. Equal times, or a time missing on either side, let
    // the pulled log in.
    if (theirs && ours && *theirs < *ours)
        return false;

    TextMap<QString>& pushed = syncState(model).graph.pushed;
    // Has to be worked out before the write below, which can change the digest. An entry equal to
    // the present digest means the card had no change waiting to be sent.
    const auto entry = pushed.find(key);
    const bool inStep = entry != pushed.end() && pushedDigest(model, local) == entry->second;

    write([&](Loop& card) { card.work = pulled.work; });
    std::optional<bool> fromServer;
    // The same run coming from another computer keeps the mark the service gave it; a different
    // run drops the mark.
    if (fromService || (local.workFromServer.value_or(false) && sameRun(local.work, pulled.work)))
        fromServer = true;
    write([&](Loop& card) { card.workFromServer = fromServer; });

    // The entry follows the new log only if the card was in step. Otherwise the old digest stays,
    // so that the change still waiting here is not taken for sent.
    if (inStep) {
        if (std::optional<QString> digest = pushedDigest(model, coreState(model).loops()[position]))
            syncState(model).graph.pushed[key] = *digest;
    }
    return true;
}

} // namespace brx
