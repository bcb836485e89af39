#include "sending/SlackPostOnce.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/SyncState.h"
#include "model/records/MayHaveGone.h"
#include "sending/SendReports.h"
#include "sending/ServerSend.h"
#include "slack/SlackCatchUpReading.h"
#include "slack/SlackClient.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

using PostOutcome = sending::SlackPostOutcome;

// How far before the post the read-back looks, for a clock that differs
// from Slack's.
constexpr double kSlackPostLeeway = 60;

// The ts of our message reading `went.text` in its conversation since
// `from`; an error when the conversation can't be read or we are unknown.
QCoro::Task<std::expected<std::optional<QString>, RequestError>> ourPostSince(AppModel& model, QString token,
                                                                           MayHaveGone::Post went, Timestamp from) {
    const std::optional<SlackIdentity>& me = sourcesState(model).slackIdentity;
    if (!me)
        co_return std::unexpected(RequestError(
            APIError::of(APIError::Kind::badResponse, QStringLiteral("Slack didn't say who you are"))));
    co_return co_await SlackClient::of(model, std::move(token))
        .postedMessage(went.channel, went.thread, me->userId, went.text,
                       slack::slackOldestText(from - kSlackPostLeeway));
}

MayHaveGone::Post postOf(const sending::SlackPost& post) {
    return MayHaveGone::Post{post.channel, post.thread, post.text};
}

PostOutcome postSettled(AppModel& model, const sending::SlackPost& post, const MayHaveGone::Post& went,
                        const std::optional<QString>& ts) {
    sending::clearSendMayHaveGone(model, post.card, post.what);
    if (ts && !ts->isEmpty()) syncState(model).sentByBrenvix.insert(*ts);
    return PostOutcome{PostOutcome::Kind::posted, ts, std::nullopt, went.channel, went.text};
}

} // namespace

QCoro::Task<sending::SlackPostOutcome> sending::postToSlackOnce(AppModel& model, SlackPost post) {
    const ModelPointer self(&model);
    const PostOutcome unsure{PostOutcome::Kind::unsure, std::nullopt, std::nullopt, {}, {}};

    // An earlier press may have posted it: read the conversation first, for
    // what went then (a record made before posts were kept in it: for the
    // post as it is now).
    if (const std::optional<MayHaveGone> earlier = sending::mayHaveGone(model, post.card, post.what)) {
        const MayHaveGone::Post went = earlier->post.value_or(postOf(post));
        const auto found = co_await ourPostSince(model, post.token, went, earlier->since);
        if (!self)
            co_return unsure;
        if (!found)
            co_return PostOutcome{PostOutcome::Kind::cantCheck, std::nullopt, std::nullopt, {}, {}};
        if (*found)
            co_return postSettled(model, post, went, *found);
    }

    // Written before the post goes: one cut off by the app's end is looked
    // for after the restart.
    const Timestamp postedFrom = coreState(model).exactNow;
    const MayHaveGone::Post going = postOf(post);
    MayHaveGone entry = sending::sendEntry(model, post.card, std::nullopt, post.what, postedFrom);
    entry.post = going;
    sending::recordMayHaveGone(model, std::move(entry));
    // Slack's own previews stay on: a link in the post shows its preview to
    // whoever reads it, as when the user posts it.
    const auto posted = co_await SlackClient::of(model, post.token)
                            .postMessage(post.text, post.channel, post.thread, /*unfurl=*/true, /*broadcast=*/false);
    if (!self)
        co_return unsure;
    if (posted)
        co_return postSettled(model, post, going, *posted);
    if (errorMeansNotSent(posted.error())) {
        sending::clearSendMayHaveGone(model, post.card, post.what);
        co_return PostOutcome{PostOutcome::Kind::refused, std::nullopt, posted.error(), {}, {}};
    }
    // Its answer never came: read the conversation once before saying so.
    const auto found = co_await ourPostSince(model, post.token, going, postedFrom);
    if (!self)
        co_return unsure;
    if (found && *found)
        co_return postSettled(model, post, going, *found);
    co_return unsure;
}

} // namespace brx
