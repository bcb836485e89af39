#include "model/records/NeedsYou.h"
#include "model/NeedsYouScores.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/RelationshipWeights.h"
#include "model/records/DeadlinePhrases.h"
#include "model/records/FirstThing.h"
#include "model/records/Moment.h"
#include "model/records/Person.h"
#include "model/records/Relationship.h"
#include "model/records/RelationshipTally.h"
#include "triage/AskCount.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <limits>
#include <optional>

namespace brx {

double list::leadScore(const AppModel& model, const Loop& loop) {
    std::optional<QString> firstID;
    if (const std::optional<Loop> first = day::firstThingLoop(model))
        firstID = first->id;
    double score = list::leadScoreWith(model, loop, firstID);
    if (loop.kind != Loop::Kind::recap)
        return score;
    // The promises on the list now (recapCard takes open ones only) that
    // show inside this card.
    const Timestamp now = coreState(model).exactNow;
    const list::RecapCards recaps(model);
    for (const Loop& promise : coreState(model).loops()) {
        if (promise.kind != Loop::Kind::promise || (promise.snoozedUntil && *promise.snoozedUntil > now))
            continue;
        // Only a meeting's promises belong to a recap (their ids say so).
        if (!promise.id.startsWith(u"promise:") && !promise.id.startsWith(u"owed:"))
            continue;
        const Loop* recap = recaps.of(promise);
        if (recap && recap->id == loop.id)
            score = std::max(score, list::leadScoreWith(model, promise, firstID));
    }
    return score;
}

namespace {

// Equal text, at once when both share one buffer (as an unchanged copy does).
bool sameScoreText(const QString& a, const QString& b) {
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

bool sameScoreText(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a.has_value() == b.has_value() && (!a || sameScoreText(*a, *b));
}

} // namespace

CardScoreInputs list::scoreInputsOf(const Loop& loop) {
    CardScoreInputs in;
    in.id = loop.id;
    in.source = loop.source;
    in.kind = loop.kind;
    in.rank = loop.rank;
    in.counterpart = loop.counterpart;
    in.counterpartEmail = loop.counterpartEmail;
    if (loop.promise) {
        in.due = loop.promise->due;
        in.dueDate = loop.promise->dueDate;
    }
    in.askedBy = loop.askedBy;
    in.timesAsked = loop.timesAsked;
    return in;
}

bool list::sameScoreInputs(const CardScoreInputs& kept, const Loop& loop) {
    static const std::optional<QString> noText;
    static const std::optional<Timestamp> noDate;
    const bool hasPromise = bool(loop.promise);
    const std::optional<QString>& due = hasPromise ? loop.promise->due : noText;
    const std::optional<Timestamp>& dueDate = hasPromise ? loop.promise->dueDate : noDate;
    return kept.kind == loop.kind && kept.source == loop.source && kept.rank == loop.rank &&
           kept.askedBy == loop.askedBy && kept.timesAsked == loop.timesAsked && kept.dueDate == dueDate &&
           sameScoreText(kept.id, loop.id) && sameScoreText(kept.counterpart, loop.counterpart) &&
           sameScoreText(kept.counterpartEmail, loop.counterpartEmail) && sameScoreText(kept.due, due);
}

// Of the card it reads only what scoreInputsOf copies (a kept weight is
// trusted while those are the same).
double list::leadScoreWith(const AppModel& model, const Loop& loop, const std::optional<QString>& firstThingID) {
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    // The largest finite number sorts the first thing above everything; it
    // is an order, never a rank to keep (any weight on it would overflow).
    if (firstThingID && loop.id == *firstThingID)
        return std::numeric_limits<double>::max();
    const std::optional<Person> person = loop.person();
    const double weight = person && isPriority(model, *person) ? 1.5 : 1.0;
    // 0.8 to 1.2 by how often the user acts on the person's items, once
    // three of them are settled.
    double factor = 1.0;
    if (const Relationship* r = person ? relationshipOf(model, *person) : nullptr; r && judgedCount(*r) >= 3)
        factor = 0.8 + 0.4 * double(r->answered + r->done + 1) / double(judgedCount(*r) + 2);
    double score = weight * (loop.rank * factor);
    score *= promiseDueWeight(model, loop);
    score *= askedByWeight(model, loop);
    score *= triage::askedAgainWeight(loop);
    return score;
}

} // namespace brx
