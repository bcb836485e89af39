#pragma once

// What a promise card says under its content about what happens without
// the user: the line that a fix is ready to review (above the row) and one
// caption (below it): whether the promise closes by itself and on what,
// whether a fix is still being worked on, whether it is the user's turn to
// tell someone.

#include "foundation/Timestamp.h"

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

namespace list {

// "Fix ready: …" for a fix that can be reviewed; none otherwise.
std::optional<QString> promiseReadyLine(const Loop& loop);

// What the caption reads besides the loop.
struct PromiseCaptionFacts {
    // The note of a promised introduction, when it has one.
    std::optional<QString> introNote;
    // The person's first name (the address, or "", when none).
    QString firstName;
    Timestamp now;
    // A receipt or confirmation that arrives can close the promise: a
    // Google account is connected, the user shares data and the AI judges
    // mail.
    bool receiptsClose = false;
};

// The facts as the model has them now.
PromiseCaptionFacts promiseCaptionFacts(const Loop& loop, const AppModel& model);

// The caption: the first rule that holds, in order: the introduction's
// note; emailed (writing); merged; the running cloud run's sentence; the
// state of the agent run the card shows ("Cursor on it, in the cloud"); an
// unmerged fix waiting for or on its pull request; done in Linear; a
// promise to the user that a receipt closes. None when no rule holds.
std::optional<QString> promiseCaption(const Loop& loop, const PromiseCaptionFacts& facts);

} // namespace list
} // namespace brx
