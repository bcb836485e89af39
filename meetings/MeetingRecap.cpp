/*
 * Builds one recap card per meeting key from the promises found in its notes. Cheap refusals come
 * first, then recipients, steps and the Slack post are worked out, and a template e-mail is
 * prepared that an AI draft may replace. The drafting call is the one point where the function
 * waits, so what may have changed meanwhile is checked again after it. The finished card goes into
 * the model and a save is scheduled.
 */
#include "meetings/MeetingRecap.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "ai/Drafter.h"
#include "foundation/Codec.h"
#include "foundation/HttpClient.h"
#include "foundation/Text.h"
#include "meetings/MeetingInstructions.h"
#include "meetings/RecapCards.h"
#include "meetings/RecapRecipients.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnAddresses.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/Meeting.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// A meeting gets its recap card within this long of its end.
constexpr double kRecapWithin = 93600;
// More attended people than this get no recap e-mail.
constexpr std::size_t kMostRecipients = 8;
constexpr double kRecapRank = 1.6;

// An account entry without an address never matches, and the comparison is exact, case included.
bool accountConnected(const AppModel& model, const QString& account) {
    return std::ranges::any_of(sourcesState(model).googleAccounts(),
                               [&](const GoogleAccount& a) { return a.email && *a.email == account; });
}

} // namespace

QCoro::Task<void> meetings::raiseMeetingRecap(AppModel& model, Meeting meeting, QString key,
                                              std::vector<GranolaNotes::FoundPromise> promises,
                                              std::vector<GranolaNotes::FoundPromise> owed, QString account,
                                              TextSet skip, LoopSource source) {
    // The model may be gone after the drafting call, so this pointer is tested before the model is
    // touched again.
    const ModelPointer self(&model);
    const QString id = QStringLiteral("recap:") + key;
    if (coreState(model).prefs().demoMode || findLoop(model, id) || !meeting.confirmedByMe) co_return;
    // 93600 s are 26 hours; a meeting whose end still lies ahead gives a negative difference and
    // passes.
    if (!(coreState(model).exactNow - meeting.end < kRecapWithin)) co_return;

    TextSet own;
    for (const QString& a : allOwnAddresses(model))
        own.insert(a);
    own.insert(lowercased(account));
    RecapRef::RecipientList to = recapRecipients(meeting.attendees, own, true);
    RecapRef::RecipientList leftOff = recapRecipients(meeting.attendees, own, false);
    const std::vector<MeetingRecapStep> steps = recapSteps(promises, owed, meeting.attendees, own);
    if (steps.empty())
        co_return;
    // `skip`: the addresses a meeting tool's own recap already reached.
    const bool allMailed = !skip.empty() && std::ranges::all_of(to, [&](const RecapRef::Recipient& r) {
        return skip.contains(r.email);
    });
    // all_of is true for an empty list, hence the test for recipients. One person outside `skip`
    // is enough to keep the e-mail for everybody. Clearing both lists means no draft is made, and
    // the card then depends on the Slack post having a channel.
    if (!to.empty() && (allMailed || to.size() > kMostRecipients)) {
        to.clear();
        leftOff.clear();
    }
    const QString series = seriesKey(meeting);
    const std::optional<RecapPost> post = recapSlackPost(model, series, meeting.title, steps);
    const bool postHasChannel = post && post->channel;

    std::optional<QString> draft;
    if (!to.empty() || !leftOff.empty()) {
        const QString firstName = coreState(model).prefs().firstName;
        draft = recapEmailBody(meeting.title, steps, firstName);
        // With only left-off people the template is still filled in, but the AI isn't asked.
        const std::optional<Drafter> drafter = to.empty() ? std::nullopt : ai::drafter(model);
        if (drafter && !ai::isStillPaused(model, syncState(model).draftsPausedUntil)) {
            TextList names;
            for (const RecapRef::Recipient& r : to)
                names.push_back(r.name.isEmpty() ? r.email : r.name);
            HttpClient& http = envOf(model).http ? *envOf(model).http : HttpClient::shared();
            const Drafter::TextResult written = co_await drafter->generate(
                http, recapDraftInstructions(),
                Drafter::meetingRecapPrompt(meeting.title, names, steps, firstName, {}, drafter->emailRules, QLocale()),
                AIFeature::meetingRecap);
            if (!self)
                co_return;
            // On failure the template text stays in `draft`, so an AI error costs the wording and
            // not the card.
            if (written)
                draft = *written;
            else
                ai::aiErrorNote(model, written.error());
        }
    } else if (!postHasChannel) {
        co_return;
    }
    // While the draft was being written another call may have added this card, or the account may
    // have been disconnected; either one drops the result.
    if (findLoop(model, id) || !accountConnected(model, account)) co_return;

    RecapRef ref;
    ref.meeting = meeting.title;
    ref.meetingEnd = meeting.end;
    ref.to = std::move(to);
    if (!leftOff.empty())
        ref.leftOff = std::move(leftOff);
    ref.account = account;
    ref.steps = qint64(steps.size());
    ref.series = series;
    ref.slack = post;

    Loop card;
    card.id = id;
    card.source = source;
    card.kind = LoopKind::recap;
    card.status = LoopStatus::open;
    // The title is made from `ref`, so it must be set before `ref` is moved into the card.
    card.title = recapTitle(ref);
    card.counterpart = meeting.title;
    card.why = QString();
    card.draft = draft;
    card.rank = kRecapRank;
    card.receivedAt = meeting.end;
    card.isDemo = false;
    card.recap = std::move(ref);
    addLoop(model, std::move(card));
    scheduleSave(model);
}

} // namespace brx
