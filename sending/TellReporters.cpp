// Telling every reporter of a fix card, one note after another: before the
// fix merges that it is in hand (the card stays), after the merge that it is
// fixed (the card closes).

#include "sending/PerformSend.h"

#include "ai/WritingMemoryActions.h"
#include "data/ActivityLog.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/ModelLoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelToasts.h"
#include "model/ProblemTexts.h"
#include "model/Problems.h"
#include "model/SyncState.h"
#include "model/Toast.h"
#include "model/records/FirstName.h"
#include "model/records/Interaction.h"
#include "sending/FixNoteSend.h"
#include "sending/SendInterrupted.h"
#include "sending/SendOutcome.h"
#include "sending/UnsureSend.h"
#include "trackers/FixCards.h"
#include "trackers/FixNoteProblem.h"
#include "trackers/Redaction.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

ErrorSource reporterSendingSource() { return ErrorSource{ErrorSource::Kind::sending, QString()}; }

// Marks the card's reporters as being told for as long as it lives.
class TellingMark {
  public:
    TellingMark(AppModel& model, QString id) : model_(&model), id_(std::move(id)) {
        agentsState(model).mutateTellingReporters([&](TextSet& ids) { ids.insert(id_); });
    }
    ~TellingMark() {
        if (model_) agentsState(*model_).mutateTellingReporters([&](TextSet& ids) { ids.erase(id_); });
    }
    TellingMark(const TellingMark&) = delete;
    TellingMark& operator=(const TellingMark&) = delete;

  private:
    ModelPointer model_;
    QString id_;
};

// " and N other(s)" of a count of others told.
QString othersPhrase(qsizetype n) {
    return QStringLiteral(" and ") + QString::number(n) + (n == 1 ? QStringLiteral(" other") : QStringLiteral(" others"));
}

// Says why the note to `reporter` did not go, and leaves the card for the
// user: marked unsure when the note may have gone, else back on the list.
void noteFailed(AppModel& model, const QString& id, const FixReporter& reporter, const sending::FixNoteError& error) {
    const QString first = firstName(reporter.name);
    const QString headline =
        first.isEmpty() ? QStringLiteral("Didn't send.") : QStringLiteral("Didn't send to ") + first + u'.';
    const bool slack = !reporter.gmail;
    if (const auto* sendError = std::get_if<sending::SendCheckError>(&error)) {
        if (std::holds_alternative<sending::SendUnderWay>(*sendError))
            return;
        if (std::holds_alternative<CantCheckSent>(*sendError)) {
            sending::sendUnconfirmed(
                model, id,
                tryAgainMessage(headline, slack ? QStringLiteral("It may have been posted already, and Slack couldn't "
                                                                 "be read to check.")
                                                : QStringLiteral("It may have gone already, and Gmail's Sent couldn't "
                                                                 "be read to check.")));
            return;
        }
        // Unconfirmed, or a failure that doesn't say the note stayed here.
        if (sending::isUnsureSendError(*sendError)) {
            sending::sendUnconfirmed(model, id, sending::mayHaveGoneMessage(first, slack, false));
            return;
        }
    }
    std::optional<QString> detail;
    if (const auto* problem = std::get_if<trackers::FixNoteProblem>(&error))
        detail = trackers::describe(*problem);
    else if (const auto* header = std::get_if<MIME::UnsafeHeader>(&error))
        detail = header->description();
    else if (const auto* request = std::get_if<RequestError>(&std::get<sending::SendCheckError>(error)))
        detail = describeGoogleError(*request);
    releaseLoopState(model, id);
    if (hasLoop(model, id)) recordProblem(model, tryAgainMessage(headline, detail), reporterSendingSource());
}

// The note to the joined reporter with `key` went.
void markToldReporter(AppModel& model, const QString& id, const QString& key, bool merged) {
    const Timestamp now = coreState(model).exactNow;
    changeLoop(model, id, [&](Loop& loop) {
        if (!loop.promise || !loop.promise->reporters)
            return;
        for (FixReporter& reporter : *loop.promise->reporters) {
            if (LoopChanges::reporterKey(reporter) != key)
                continue;
            if (merged) {
                reporter.toldAt = now;
            } else {
                reporter.draft.reset();
                reporter.modelDraft.reset();
            }
            return;
        }
    });
}

// Before the merge, once the first reporter's note went: the card's own
// drafts and the notes of everyone not told go.
void clearSentNotes(AppModel& model, const QString& id) {
    changeLoop(model, id, [](Loop& loop) {
        LoopChanges::dropDraftFields(loop);
        if (loop.promise)
            loop.promise->reporters = trackers::clearingUntoldDrafts(loop.promise->reporters);
    });
}

// The note may have gone all the same.
bool noteMayHaveGone(const sending::FixNoteError& error) {
    const auto* sendError = std::get_if<sending::SendCheckError>(&error);
    return sendError && sending::isUnsureSendError(*sendError);
}

std::optional<QString> blankless(const std::optional<QString>& draft) {
    if (!draft || trimmedText(*draft).isEmpty())
        return std::nullopt;
    return draft;
}

// Sends the note of one joined reporter and marks it; false when it did not
// go (the failure is told).
QCoro::Task<bool> tellJoined(AppModel& model, const Loop& handed, const FixReporter& joined, bool merged) {
    const Loop card = handed;
    const FixReporter reporter = joined;
    const ModelPointer self(&model);
    const QString note = *reporter.draft;
    auto sent = co_await sending::sendFixNote(model, card, note, reporter);
    if (!self)
        co_return false;
    if (!sent) {
        noteFailed(model, card.id, reporter, sent.error());
        co_return false;
    }
    markToldReporter(model, card.id, LoopChanges::reporterKey(reporter), merged);
    ActivityDetails details;
    if (!reporter.gmail)
        details.slack = reporter.slack;
    (void)data::recordActivity(model, Activity::Kind::replied, card, note, details);
    co_return true;
}

} // namespace

QCoro::Task<> sending::tellReporters(AppModel& model, Loop card) {
    const ModelPointer self(&model);
    const QString id = card.id;
    if (agentsState(model).tellingReporters().contains(id)) co_return;
    const bool merged = !trackers::isUnmergedFix(card);
    const QString first = firstName(card.counterpart);
    if (merged) {
        if (const std::optional<QString> blocker =
                trackers::fixNoteProblem(model, card, syncState(model).graph.accountID)) {
            releaseLoopState(model, id);
            Toast toast = Toast::plain(*blocker, coreState(model).exactNow);
            toast.needsAttention = true;
            showToast(model, std::move(toast));
            co_return;
        }
    }
    const TellingMark telling(model, id);

    // The joined reporters first, one by one; the first failure stops it all.
    // Copies taken before the first wait: the card's own copy stays as it
    // was handed over.
    std::vector<FixReporter> joined;
    for (const FixReporter* reporter : trackers::reportersToTell(card))
        if (blankless(reporter->draft))
            joined.push_back(*reporter);
    qsizetype told = 0;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        const bool went = co_await tellJoined(model, card, joined[i], merged);
        if (!self || !went)
            co_return;
        ++told;
    }

    // Then the card's own reporter, with the card's own draft.
    const std::vector<FixReporter> reporters = trackers::fixReporters(card);
    if (!card.draft || reporters.empty()) {
        releaseLoopState(model, id);
        co_return;
    }
    const FixReporter& own = reporters.front();
    const bool byMail = bool(own.gmail);
    if (merged && byMail)
        list::markWritingStarted(model, id);
    auto sent = co_await sendFixNote(model, card, *card.draft, own);
    if (!self)
        co_return;
    if (!sent) {
        // A mail that may have gone keeps the mark of the mail being written.
        if (merged && byMail && !noteMayHaveGone(sent.error()))
            list::clearWritingStarted(model, id);
        noteFailed(model, id, own, sent.error());
        co_return;
    }
    (void)ai::rememberDraftEdit(model, card);
    ActivityDetails details;
    if (!byMail)
        details.slack = own.slack;
    (void)data::recordActivity(model, Activity::Kind::replied, card, *card.draft, details);
    markSendingHealthy(model);

    if (!merged) {
        releaseLoopState(model, id);
        clearSentNotes(model, id);
        const QString text =
            told == 0 ? QStringLiteral("Sent to ") + first + QStringLiteral(". This stays until the fix merges.")
                      : QStringLiteral("Told ") + first + othersPhrase(told) +
                            QStringLiteral(" it's in hand. This stays until the fix merges.");
        showToast(model, Toast::plain(text, coreState(model).exactNow));
        scheduleSave(model);
        co_return;
    }

    if (!card.isDemo)
        data::trackUsage(model, QStringLiteral("fix_told"), {{QStringLiteral("count"), qint64(told + 1)}});
    qsizetype toldHere = 0;
    if (const Loop* now = findLoop(model, id); now && now->promise && now->promise->reporters)
        for (const FixReporter& reporter : *now->promise->reporters)
            toldHere += reporter.toldAt ? 1 : 0;
    QString closing;
    if (toldHere >= 1)
        closing = QStringLiteral("Told ") + first + othersPhrase(toldHere) +
                  (card.promise->fixes == CustomerReport::feature ? QStringLiteral(" it's live")
                                                                   : QStringLiteral(" it's fixed"));
    else
        closing = byMail ? QStringLiteral("Emailed ") + first : QStringLiteral("Told ") + first + QStringLiteral(" on Slack");
    if (byMail)
        list::clearWritingStarted(model, id);
    closeLoop(model, id, closing, true, true, Interaction::Outcome::answered);
}

} // namespace brx
