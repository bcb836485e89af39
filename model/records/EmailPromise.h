#pragma once

// Promises the user keeps by e-mail.

namespace brx {

struct Loop;

// True for a promise the user owes (not one made to the user) with a
// counterpart address, not being written, and not a customer fix that came
// from Slack.
bool isEmailPromise(const Loop& item);

} // namespace brx
