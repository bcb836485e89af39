#pragma once

// Small readings of a mail pass: which of the listed messages are still to
// read, and the sentence of how many items need the user.

#include "foundation/Codec.h"
#include "google/GmailClient.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The message references whose message was not processed yet, in order.
std::vector<GmailClient::MessageRef> unprocessedMessageRefs(const AppModel& model,
                                                            const std::vector<GmailClient::MessageRef>& refs);
// The message references whose id is not in `ids`, in order.
std::vector<GmailClient::MessageRef> messageRefsOutside(const std::vector<GmailClient::MessageRef>& refs,
                                                        const TextSet& ids);
// "Nothing needs you right now.", "1 thing needs you." or "<n> things need
// you." for a count of items that need the user.
QString needsYouSentence(qint64 count);

} // namespace brx::list
