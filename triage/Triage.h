#pragma once

// The AI sorting of new mail and Slack messages: the decisions client it
// asks, and the model's callbacks it reports its outcomes to.
//
// Still missing: the sorting itself (the user's rules first, then the
// decisions client) and its use by the mail and Slack reading.

#include "ai/DecisionsClient.h"
#include "foundation/APIError.h"

#include <QString>
#include <functional>
#include <optional>

namespace brx {

struct Triage {
    // Sorting failed for message after message: the error that pauses it.
    struct SortingDown {
        static QString description() {
            return QStringLiteral("AI sorting isn't working. Brenvix will try again shortly.");
        }
    };

    // None: the sorting asks no AI.
    std::optional<DecisionsClient> decisions;
    // The service answered that the session is signed out.
    std::function<void()> brenvixSignedOut;
    // The service or the model is out.
    std::function<void(const RequestError&)> unavailable;
    // The model gave a good answer.
    std::function<void()> answered;
    // Sorting the message with this id failed; true when that started a pause.
    std::function<bool(const QString&)> failed;
    std::optional<QString> about;
    bool todoMode = false;
};

} // namespace brx
