#pragma once

// A Slack post that reaches Slack at most once per press. Its record of a
// post that may have gone is saved before the post leaves and stays until
// the post surely went or surely did not; while a record is there, the next
// press reads the conversation before it posts again.

#include "foundation/APIError.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::sending {

// What is posted for the card `card`: `text` as the user, in `channel` (in
// the thread `thread` when given). `what` tells the card's posts apart in
// the records of sends that may have gone (none: the card's own send, whose
// record a restart also writes).
struct SlackPost {
    QString card;
    std::optional<QString> what;
    QString token;
    QString channel;
    std::optional<QString> thread;
    QString text;
};

// How the post ended: it is there (`ts` when Slack gave one; the post of an
// earlier press found counts), Slack refused it (`error`; nothing went), its
// answer never came and the conversation doesn't show it (the record stays),
// or an earlier press may have posted it and the conversation couldn't be
// read to check (nothing was posted). A post that is there is in `channel`
// and reads `text`: an earlier press's post found reads as it went then,
// whatever the card says now.
struct SlackPostOutcome {
    enum class Kind { posted, refused, unsure, cantCheck };
    Kind kind = Kind::unsure;
    std::optional<QString> ts;
    std::optional<RequestError> error;
    QString channel;
    QString text;
};

// Posts `post` once: an earlier press's post that may have gone is looked
// for first, where it went and by the text it went with (kept in its
// record); the record is written before the post; a post whose answer
// never came is looked for once. A post found or confirmed is remembered as
// the app's own. A model gone meanwhile ends it as unsure.
QCoro::Task<SlackPostOutcome> postToSlackOnce(AppModel& model, SlackPost post);

} // namespace brx::sending
