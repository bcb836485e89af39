#pragma once

// The two sentences that say a request failed because the computer is
// offline or its connection dropped, and the test that knows a problem by
// them. The network client words those failures with these sentences as they
// are, and every problem built from its failures carries them on, so the
// list's notices can tell an offline problem from any other.

#include <QString>

namespace brx {

// "The Internet connection appears to be offline."
QString offlineSentence();
// "The network connection was lost."
QString connectionLostSentence();

// True when `text` says the computer is offline: it contains the words of
// either sentence above (without "The " and the full stop), or the error
// code another system gives the same two failures ("NSURLErrorDomain error
// -1009" and "-1005"), which problems copied over from it may still carry.
bool isOfflineProblem(const QString& text);

} // namespace brx
