#pragma once

// Replies to a comment on a Linear issue, which go back through the service.

namespace brx {

struct Loop;

// True for a Linear item whose conversation is an object with "channel"
// "linear" and a text "issueId".
bool isLinearCommentReply(const Loop& item);

} // namespace brx
