/*
 * Turns a promise the user writes in a Slack direct message into an open promise card for the
 * other person. Cheap local checks and the sentence rules run first, then the partner lookup, then
 * up to two model requests, so a message without a candidate sentence costs no request. The card
 * id comes from the channel and the message's ts, and is looked up both before the first
 * suspension and after the last, since another run may add the card meanwhile.
 */
#include "triage/PromisesWrittenInSlack.h"

#include "ai/Decisions.h"
#include "data/DataSharing.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/records/TitleVoice.h"
#include "slack/SlackPartner.h"
#include "slack/SlackText.h"
#include "triage/PromiseSentences.h"
#include "triage/WrittenPromises.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr std::size_t kSentencesAsked = 2;

// The moment a message was sent: its `ts` as seconds since 1970 when it is
// digits with an optional fraction, else `now`.
Timestamp sentAt(const QString& ts, Timestamp now) {
    // A negative value is turned away before it is parsed, so it gives the current time and not a
    // date before 1970.
    if (ts.startsWith(u'-'))
        return now;
    const std::optional<double> seconds = slackDecimal(ts);
    return seconds ? Timestamp::fromUnixSeconds(*seconds) : now;
}

// A message without a subtype is an ordinary one; subtypes other than the two named here are
// ignored.
bool readsSubtype(const std::optional<QString>& subtype) {
    return !subtype || *subtype == u"file_share" || *subtype == u"thread_broadcast";
}

} // namespace

QCoro::Task<void> triage::promiseFromSlackMessage(AppModel& model, SlackMessageEvent event, QString ownSlackID) {
    // An empty own id is refused first, since it would otherwise equal an empty event.user.
    if (ownSlackID.isEmpty() || event.user != ownSlackID)
        co_return;
    if (event.channelType != u"im" || !readsSubtype(event.subtype))
        co_return;
    if (!data::dataSharingAgreed(model) || !ai::decisionsClient(model) || coreState(model).prefs().demoMode)
        co_return;
    const QString text =
        strippingInvisibles(slack::slackPlainText(event.text, sourcesState(model).slackNames));
    const std::vector<PromiseSentence> sentences = findPromiseSentences(text);
    if (sentences.empty())
        co_return;
    const QString id = QLatin1String(LoopIdPrefix::promiseSlack) + event.channel + u':' + event.ts;
    if (findLoop(model, id)) co_return;

    // The model may be gone after each await, so this pointer is tested before the model is
    // touched again.
    ModelPointer self(&model);
    QCoro::Task<slack::SlackDMPartner> finding = slack::slackDMPartner(model, event.channel);
    const slack::SlackDMPartner partner = co_await std::move(finding);
    // Without a name there is nobody to put in the question, the title or the counterpart.
    if (!self || !partner.name)
        co_return;

    std::optional<PromiseSentence> promise;
    // Stops at the first confirmed sentence, so a message yields one card at most.
    for (std::size_t i = 0; i < sentences.size() && i < kSentencesAsked && !promise; ++i) {
        QCoro::Task<std::optional<WrittenPromiseAnswer>> asking =
            askPromisedInWriting(model, writtenPromiseText(sentences[i]), *partner.name, std::nullopt);
        const std::optional<WrittenPromiseAnswer> answer = co_await std::move(asking);
        if (!self)
            co_return;
        // No answers counts as no promise in this sentence; the next is asked.
        if (answer == WrittenPromiseAnswer::yes)
            promise = sentences[i];
    }
    if (!promise || findLoop(model, id)) co_return;

    const Timestamp sent = sentAt(event.ts, coreState(model).exactNow);
    Loop card;
    card.id = id;
    card.source = Loop::Source::slack;
    card.kind = Loop::Kind::promise;
    card.status = Loop::Status::open;
    card.title = rewritePronouns(promise->what, TitleVoice::addressed(*partner.name));
    card.counterpart = *partner.name;
    if (partner.email)
        card.counterpartEmail = lowercased(*partner.email);
    card.why = QStringLiteral("From your Slack message");
    card.rank = writtenPromiseRank(promise->due);
    card.receivedAt = sent;
    PromiseRef ref;
    ref.meetingEnd = sent;
    ref.due = promise->due;
    // Counted from the sending time, so relative due words keep their meaning when the message is
    // handled late.
    ref.dueDate = writtenPromiseDueDate(promise->due, sent);
    ref.reworded = true;
    card.promise = std::move(ref);
    addLoop(model, std::move(card));
    scheduleSave(model);
}

} // namespace brx
