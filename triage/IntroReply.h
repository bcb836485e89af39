#pragma once

// Whether a reply answers an introduction.

namespace brx {

class AppModel;
struct Loop;

// True for a reply that puts the person who wrote on Bcc (`bccSender` true),
// answers a single reply-to address, and still goes to someone else on To
// or Cc (people the user took off are left out).
bool isIntroReply(const Loop& loop, const AppModel& model);

} // namespace brx
