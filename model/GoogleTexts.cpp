/*
 * Builds the sentences shown when a Google sign-in fails and before an account is removed. Both
 * functions work from their arguments alone. The removal text is joined from pieces, so each
 * piece's spaces and full stops have to fit every combination of counts.
 */
#include "model/GoogleTexts.h"

namespace brx {

QString googleSignInFailureText(const SignInFailure& error, bool usedBuiltInClient,
                                const QString& contactAddress) {
    // The text has to be exactly "Google"; a sign-in declined with another text falls through to
    // the error's own description.
    if (usedBuiltInClient && error.kind == SignInFailure::Kind::signInDeclined &&
        error.text == QStringLiteral("Google"))
        return QStringLiteral("Brenvix is invite-only for now. Ask for an invite at ") + contactAddress +
               QLatin1Char('.');
    if (error.kind == SignInFailure::Kind::timedOut)
        return QStringLiteral("Google didn't finish signing in. Try again.");
    return error.description;
}

QString accountRemovalText(qint64 emailCards, qint64 changedDrafts, qint64 meetingCards) {
    // Ends in a space so it can stand before another sentence; where it comes last, that space is
    // chopped off.
    QString meetings;
    if (meetingCards == 1)
        meetings = QStringLiteral("Its meeting card goes with it. ");
    else if (meetingCards > 1)
        meetings = QStringLiteral("Its ") + QString::number(meetingCards) +
                   QStringLiteral(" meeting cards go with it. ");

    // Without email cards the changed drafts go unmentioned, whatever their count.
    if (emailCards <= 0)
        return meetings +
               QStringLiteral("Brenvix stops reading this inbox and calendar, and removes its access at "
                              "Google, on your other computers too. You can connect again anytime.");

    // Left without a full stop, because the draft clause below either ends the sentence or
    // continues it after a comma.
    QString text =
        emailCards == 1
            ? QStringLiteral("Its email card goes with it. Connecting again brings it back if it's from "
                             "the last few days")
            : QStringLiteral("Its ") + QString::number(emailCards) +
                  QStringLiteral(" email cards go with it. Connecting again brings back those from the "
                                 "last few days");
    if (changedDrafts <= 0)
        text += QLatin1Char('.');
    else if (changedDrafts == 1)
        text += QStringLiteral(", though the draft you changed starts over.");
    else
        text += QStringLiteral(", though the drafts you changed start over.");
    if (!meetings.isEmpty()) text += QLatin1Char(' ') + meetings.chopped(1);
    text += QStringLiteral(" Brenvix also removes its access at Google, on your other computers too.");
    return text;
}

} // namespace brx
