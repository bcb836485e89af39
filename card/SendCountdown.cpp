#include "card/SendCountdown.h"
#include "data/TrackUsage.h"

#include "model/records/AgentDraft.h"
#include "foundation/Text.h"
#include "model/records/AddressList.h"
#include "model/records/FirstName.h"
#include "ui/CardLabels.h"
#include "model/CardNames.h"
#include "model/AppModel.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "sending/RecipientLines.h"
#include "sending/SendLoop.h"
#include "triage/Intros.h"
#include "triage/IntrosOwed.h"
#include "ui/Countdown.h"

#include <algorithm>

namespace brx::list {

namespace {

// The reply-all choice applies: a mail reply whose Reply-To names more than
// one address, or one other than the counterpart's.
bool replyAllApplies(const Loop& loop) {
    if (loop.kind != Loop::Kind::reply || !loop.gmail || trimmedText(loop.gmail->replyTo).isEmpty())
        return false;
    const std::optional<TextList> replyTo = splitAddressList(loop.gmail->replyTo);
    if (!replyTo || replyTo->size() > 1)
        return true;
    return !loop.counterpartEmail ||
           trimmedText(replyTo->front()).toLower() != trimmedText(*loop.counterpartEmail).toLower();
}

QString recapWords(const RecapRef& recap, const Loop& loop) {
    const QString place = recap.slack && recap.slack->place ? *recap.slack->place : QStringLiteral("Slack");
    const bool postReady = recap.slack && recap.slack->channel && hasNonBlankText(recap.slack->text);
    const bool emailPending = !recap.to.empty() && !recap.emailSent.value_or(false) && loop.hasDraft();
    if (emailPending && postReady)
        return QStringLiteral("Sending the recap and posting in ") + place;
    if (!emailPending && postReady)
        return QStringLiteral("Posting in ") + place;
    return QStringLiteral("Sending the recap");
}

} // namespace

double countdownFraction(Timestamp sendAt, Timestamp now) { return std::max(0.0, sendAt - now) * 0.125; }

int countdownSeconds(Timestamp sendAt, Timestamp now) { return std::max(0, ceilSeconds(sendAt, now)); }

QString countdownText(const QString& words, bool sample, int seconds) {
    return words + (sample ? QStringLiteral(" (sample)") : QString()) + QStringLiteral(" in ") +
           QString::number(seconds) + u's';
}

QString sendingWords(const Loop& loop, const AppModel& model) {
    if (loop.rsvp) {
        switch (*loop.rsvp) {
        case RSVP::accepted: return QStringLiteral("Accepting");
        case RSVP::tentative: return QStringLiteral("Answering maybe");
        case RSVP::declined: return QStringLiteral("Declining");
        }
    }
    if (loop.proposal && loop.proposal->answer)
        return QStringLiteral("Sending to ") + firstName(loop.counterpart) + QStringLiteral(" and ") +
               (*loop.proposal->answer == RSVP::declined ? QStringLiteral("declining")
                                                         : QStringLiteral("answering maybe"));
    const auto& sends = model.day().handOffSends();
    if (const auto note = sends.find(loop.id); note != sends.end()) {
        const Person& person = note->second.person;
        return QStringLiteral("Handing to ") +
               person.firstName();
    }
    if (loop.agentDraft) {
        const AgentDraft& draft = *loop.agentDraft;
        const bool toChannel = draft.via == AgentDraft::Via::slack && !draft.slackPerson;
        return (toChannel ? QStringLiteral("Posting in ") : QStringLiteral("Sending to ")) +
               agentDraftRecipientLine(draft);
    }
    if (loop.recap)
        return recapWords(*loop.recap, loop);
    if (const std::optional<QString> introduced = introducedNames(loop, model))
        return QStringLiteral("Sending to ") + *introduced;
    if (const std::optional<QString> progress = triage::introProgressLine(loop))
        return *progress;
    const bool followUp = loop.kind == Loop::Kind::followUp;
    if (loop.replyGoesElsewhere() || replyAllApplies(loop))
        return followUp ? QStringLiteral("Nudging") : QStringLiteral("Sending");
    if (followUp)
        return QStringLiteral("Nudging ") + cardFirstName(loop, model);
    return QStringLiteral("Sending to ") + replyNamesPhrase(loop, model);
}

QString undoHelp(const Loop& loop) {
    return loop.rsvp ? QStringLiteral("Stop the answer before it goes")
                     : QStringLiteral("Stop it before it goes, and keep the draft");
}

void undoCardSend(AppModel& model, const QString& id) {
    data::trackUsage(model, QStringLiteral("undone"),
                     {{QStringLiteral("what"), QStringLiteral("sent")}, {QStringLiteral("via"), QStringLiteral("send")}});
    sending::undoSend(model, id);
}

} // namespace brx::list
