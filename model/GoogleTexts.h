#pragma once

// Two sentences around the user's Google accounts: why connecting one failed,
// and what removing one takes with it.

#include <QString>
#include <QtGlobal>

namespace brx {

// What the sign-in failure text needs of the error that ended a Google
// sign-in. The service errors carry a text in each case; `signInDeclined`
// and `timedOut` are the two cases with wording of their own, every other
// error (a service error of another case or not a service error at all)
// counts as `other`. `description` is the error's own text for the user.
struct SignInFailure {
    enum class Kind { other, signInDeclined, timedOut };
    Kind kind = Kind::other;
    QString text;
    QString description;
};

// The text shown when connecting a Google account failed. A sign-in Google
// declined under the built-in client means the account isn't invited yet;
// `contactAddress` is the deployment's address for asking for an invite.
QString googleSignInFailureText(const SignInFailure& error, bool usedBuiltInClient,
                                const QString& contactAddress);

// The confirmation before a connected Google account is removed: what goes
// with it, given the account's email cards, how many of those carry a draft
// the user changed, and its meeting cards.
QString accountRemovalText(qint64 emailCards, qint64 changedDrafts, qint64 meetingCards);

} // namespace brx
