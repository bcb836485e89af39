// A closed card told the way a person would say it ("Replied to Ana in
// Gmail", "Kept your promise to Lee"), from its kind, for some kinds its
// source or id, and the resolution its closing wrote. Resolutions compare
// exactly; a way of closing not worded here makes no row.

#include "model/records/ClosedItem.h"

#include "model/records/FirstName.h"

namespace brx {

namespace {

// `line` is the row's sentence. `onItsOwn` is chosen wording by wording: false for "Sent", "Marked
// done" or "Accepted", true for "Replied in Gmail", "Done in Linear" or "Confirmed by email". A
// new wording has to choose it too, since the default is false.
struct ClosedWording {
    QString line;
    bool onItsOwn = false;
};

using Wording = std::optional<ClosedWording>;

// The name comes from the card's counterpart and not from the resolution: "Sent to " followed by
// any text gives "Replied to Ana" when the card's first name is Ana.
Wording closedReply(const Loop& loop, const QString& r, const QString& n) {
    if (r == u"Sent" || r.startsWith(u"Sent to "))
        return ClosedWording{QStringLiteral("Replied to ") + n, false};
    if (r == u"Replied in Gmail")
        return ClosedWording{QStringLiteral("Replied to ") + n + QStringLiteral(" in Gmail"), true};
    if (r == u"Replied in Slack")
        return ClosedWording{QStringLiteral("Replied to ") + n + QStringLiteral(" in Slack"), true};
    if (r == u"Answered by email")
        return ClosedWording{QStringLiteral("Answered ") + n + QStringLiteral(" by email"), true};
    if (r == u"Answered on Slack")
        return ClosedWording{QStringLiteral("Answered ") + n + QStringLiteral(" on Slack"), true};
    // Kept as one constant because its length also cuts the resolution: "Settled in #design"
    // becomes "Settled with Ana in #design".
    static const QString settledIn = QStringLiteral("Settled in ");
    if (r.startsWith(settledIn))
        return ClosedWording{QStringLiteral("Settled with ") + n + QStringLiteral(" in ") + r.sliced(settledIn.size()),
                             true};
    // Every source but Slack is worded as an email.
    if (r == u"Marked done")
        return ClosedWording{QStringLiteral("Handled ") + n + QStringLiteral("'s ") +
                                 (loop.source == Loop::Source::slack ? QStringLiteral("message")
                                                                     : QStringLiteral("email")),
                             false};
    return std::nullopt;
}

Wording closedReview(const Loop& loop, const QString& r, const QString& n) {
    switch (loop.source) {
    case Loop::Source::github:
        // Tested before the id prefix, so it words both sorts of GitHub card the same way.
        if (r == u"No longer requested")
            return ClosedWording{n + QStringLiteral("'s review request closed"), true};
        // The id prefix tells the two sorts of GitHub card apart, and "Marked done" reads
        // differently for each: "Done with Ana's review" here, "Reviewed Ana's pull request"
        // below.
        if (hasIdPrefix(loop.id, LoopIdPrefix::githubChanges)) {
            if (r == u"Pushed changes, or asked again")
                return ClosedWording{QStringLiteral("Answered ") + n + QStringLiteral("'s review"), true};
            if (r == u"Marked done")
                return ClosedWording{QStringLiteral("Done with ") + n + QStringLiteral("'s review"), false};
            return std::nullopt;
        }
        if (r == u"Marked done")
            return ClosedWording{QStringLiteral("Reviewed ") + n + QStringLiteral("'s pull request"), false};
        return std::nullopt;
    case Loop::Source::linear:
        // The one review wording that leaves the person out.
        if (r == u"Done in Linear")
            return ClosedWording{QStringLiteral("Done in Linear"), true};
        if (r == u"Marked done")
            return ClosedWording{QStringLiteral("Done with ") + n + QStringLiteral("'s mention"), false};
        return std::nullopt;
    case Loop::Source::calendar:
        // Invitations have a line only for the three answers; "Marked done" on one makes no row.
        if (r == u"Accepted")
            return ClosedWording{QStringLiteral("Accepted ") + n + QStringLiteral("'s invitation"), false};
        if (r == u"Answered maybe")
            return ClosedWording{QStringLiteral("Answered maybe to ") + n + QStringLiteral("'s invitation"), false};
        if (r == u"Declined")
            return ClosedWording{QStringLiteral("Declined ") + n + QStringLiteral("'s invitation"), false};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

Wording closedPromise(const Loop& loop, const QString& r, const QString& n) {
    const bool done = r == u"Marked done" || r == u"Done";
    // A promise to oneself has nobody to name, so it is settled before the wordings that use `n`.
    // The "Kept " and "Emailed " resolutions below make no row for it.
    if (loop.promiseForMe()) {
        if (done)
            return ClosedWording{QStringLiteral("Kept a promise to yourself"), false};
        if (r == u"Confirmed by email")
            return ClosedWording{QStringLiteral("Kept a promise to yourself"), true};
        return std::nullopt;
    }
    if (done)
        return ClosedWording{QStringLiteral("Kept your promise to ") + n, false};
    // Only the start of the resolution counts and the rest is dropped: "Emailed Lee the draft"
    // still gives "Kept your promise to Lee".
    if (r.startsWith(u"Kept ") || r.startsWith(u"Emailed "))
        return ClosedWording{QStringLiteral("Kept your promise to ") + n, true};
    return std::nullopt;
}

Wording closedWording(const Loop& loop, const QString& r) {
    using K = Loop::Kind;
    // Hand-offs and recaps name their whole counterpart (an agent, a
    // meeting), the others the person's first name.
    const QString n = firstName(loop.counterpart, QString());
    // The kind picks the set of resolutions that are understood, so the same text can read
    // differently: "Marked done" words a reply, a review, a promise or a reminder, but gives no
    // row for a hand-off or a recap.
    switch (loop.kind) {
    case K::reply:
        return closedReply(loop, r, n);
    case K::followUp:
        // The resolution already is a sentence, such as "Ana replied", and becomes the line
        // unchanged.
        if (r.endsWith(u" replied") || r.endsWith(u" followed through"))
            return ClosedWording{r, true};
        return std::nullopt;
    case K::review:
        return closedReview(loop, r, n);
    case K::promise:
        return closedPromise(loop, r, n);
    case K::handoff:
        // Takes a plain "Done" as well as a count, such as "3 steps done".
        if (r == u"Done" || r.endsWith(u" steps done"))
            return ClosedWording{QStringLiteral("Finished what ") + loop.counterpart + QStringLiteral(" handed you"),
                                 false};
        return std::nullopt;
    case K::recap:
        // Unlike a reply, a recap closed with a bare "Sent" makes no row.
        if (r.startsWith(u"Sent to "))
            return ClosedWording{QStringLiteral("Sent a recap of ") + loop.counterpart, false};
        return std::nullopt;
    case K::reminder:
        // Both reminder endings give the same line and differ only in `onItsOwn`.
        if (r == u"Marked done")
            return ClosedWording{QStringLiteral("Raised it with ") + n, false};
        if (r.startsWith(u"Raised in "))
            return ClosedWording{QStringLiteral("Raised it with ") + n, true};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<ClosedItem> day::closedItem(const Loop& loop, bool includeDemo) {
    // All three are needed: the resolution picks the wording and the closing time goes into the
    // item, and both are dereferenced below without another test.
    if (loop.status != Loop::Status::done || !loop.closedAt || !loop.resolution)
        return std::nullopt;
    if (loop.isDemo && !includeDemo)
        return std::nullopt;
    if (loop.isCodingAgentTurn())
        return std::nullopt;
    // No wording means no row, so a new resolution text written elsewhere stays out of the list
    // until it is worded above.
    const Wording wording = closedWording(loop, *loop.resolution);
    if (!wording)
        return std::nullopt;
    return ClosedItem{loop.id, wording->line, loop.title, wording->onItsOwn, *loop.closedAt};
}

} // namespace brx
