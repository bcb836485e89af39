#pragma once

// Promises the user keeps by e-mail: which cards they are, the subject their
// e-mail carries, and the changes the promise drafts and the note asking for
// more time make to such a card. A change leaves a card without a promise
// untouched.

#include "foundation/Timestamp.h"

#include <QString>
#include <optional>

namespace brx {

struct IntroAsk;
struct Loop;

// True for a promise the user owes (not one made to the user) with a
// counterpart address, not being written, and not a customer fix that came
// from Slack.
bool isEmailPromise(const Loop& item);

// True for an open promise with a counterpart address whose e-mail is being
// written (its `writingSince` is set).
bool isWritingPromise(const Loop& item);

// The subject of the e-mail that keeps or follows up the promise: a
// customer fix's own subject with "Re: " in front (unless it already begins
// "re:" in any case), "Following up" for a recruiting candidate, else the
// meeting the promise was made in, else the card's title.
QString followUpSubject(const Loop& item);

// The promise is about this introduction.
void setIntroAsk(Loop& item, const IntroAsk& ask);

// The drafted text becomes the draft; when `ask` was answered and the
// promise has an introduction, that introduction's `declined` becomes
// `declined`.
void applyIntroDraft(Loop& item, const QString& draft, std::optional<bool> declined, const IntroAsk& ask);

// The promise is due at `dueDate` in the words `due`; `movedFrom` keeps the
// words of the day it moved from, and its e-mail is no longer being written.
void moveDue(Loop& item, const QString& movedFrom, const QString& due, Timestamp dueDate);

} // namespace brx
