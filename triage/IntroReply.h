#pragma once

// Whether a reply answers an introduction, and whom it puts together.

#include <QString>
#include <optional>

namespace brx {

class AppModel;
struct Loop;

// True for a reply that puts the person who wrote on Bcc (`bccSender` true),
// answers a single reply-to address, and still goes to someone else on To
// or Cc (people the user took off are left out).
bool isIntroReply(const Loop& loop, const AppModel& model);

// For an introduction, the people it puts together (its To and Cc people, by
// first name where one is known) as the locale's "and" list; none otherwise.
std::optional<QString> introducedNames(const Loop& loop, const AppModel& model);

} // namespace brx
