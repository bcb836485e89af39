#pragma once

// What Slack gave for the text of one message of a shared Slack card.

#include <QString>
#include <optional>

namespace brx {

struct SharedSlackText {
    // The look-up did not work (tried again on a later pass).
    bool failed = false;
    // The message's text as plain text; none when the message has none.
    std::optional<QString> text;
};

} // namespace brx
