#pragma once

#include "foundation/Codec.h"
#include "google/GmailClient.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::list {

// The next-agent hot key: closes the window's overlays, shows the next coding
// agent waiting on the user (or the toast saying none waits) and brings the
// main window forward.
void nextAgentFromHotKey(AppModel& model);
// The ask hot key went down (true) or up (false): the shared ask starts
// listening for this model, or takes the release.
void askFromHotKey(AppModel& model, bool down);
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
