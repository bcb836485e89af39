#include "model/records/Relationship.h"

#include "foundation/CodecImpl.h"
#include "model/records/Interaction.h"

#include <cmath>

namespace brx {

BRX_RECORD_IMPL(Relationship, BRX_RELATIONSHIP_FIELDS)

// Still missing: promises kept and dropped and the reply times come with the
// item reasons and relationships; until then only the outcomes are counted.
TextMap<Relationship> relationshipsFromInteractions(const std::vector<Interaction>& list) {
    TextMap<Relationship> out;
    for (const Interaction& i : list) {
        Relationship& r = out[i.person];
        switch (i.outcome) {
        case Interaction::Outcome::answered: ++r.answered; break;
        case Interaction::Outcome::dismissed: ++r.dismissed; break;
        case Interaction::Outcome::done: ++r.done; break;
        case Interaction::Outcome::theyAnswered: ++r.theyAnswered; break;
        case Interaction::Outcome::gaveUp: ++r.gaveUp; break;
        }
    }
    return out;
}

std::optional<QString> replyTimePhrase(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    if (seconds < 3600)
        return QStringLiteral("within an hour");
    if (seconds < 21600)
        return QStringLiteral("within a few hours");
    if (seconds < 86400)
        return QStringLiteral("within a day");
    if (seconds < 259200)
        return QStringLiteral("within a few days");
    if (seconds < 604800)
        return QStringLiteral("within a week");
    return std::nullopt;
}

std::optional<QString> Relationship::theirReplyPhrase() const {
    if (theyAnswered < 2 || !theirReplyTime)
        return std::nullopt;
    const std::optional<QString> soon = replyTimePhrase(*theirReplyTime);
    return soon ? std::optional(QStringLiteral("Answers you ") + *soon) : std::nullopt;
}

std::optional<QString> Relationship::yourReplyPhrase() const {
    if (answered < 3 || !yourReplyTime)
        return std::nullopt;
    const std::optional<QString> soon = replyTimePhrase(*yourReplyTime);
    return soon ? std::optional(QStringLiteral("You usually reply ") + *soon) : std::nullopt;
}

std::optional<QString> Relationship::promisesKeptPhrase() const {
    const qint64 made = promisesKept + promisesDropped;
    if (made < 2)
        return std::nullopt;
    return QStringLiteral("Kept %1 of %2 promises to you").arg(promisesKept).arg(made);
}

bool isRarelyAnswered(const Relationship& r) {
    const double handled = double(r.answered + r.done);
    return r.dismissed >= 5 && (handled + 1.0) / (handled + double(r.dismissed) + 2.0) <= 0.25;
}

} // namespace brx
