/*
 * Turns recorded interactions into counts and median reply times per person, then derives yes/no
 * tests, short phrases and the reply-habit lists from them. Data flows one way: interactions are
 * grouped by person, tallyInteractions reduces a group to one Relationship, and the other
 * functions only read that result. Nothing is cached or shared between calls, so the order of
 * calls does not matter. The thresholds use smoothed shares (one added above, two below), which
 * keeps a person with few items away from the extremes.
 */
#include "model/records/Relationship.h"

#include "foundation/CodecImpl.h"
#include "model/records/Interaction.h"
#include "model/records/RelationshipTally.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace brx {

BRX_RECORD_IMPL(Relationship, BRX_RELATIONSHIP_FIELDS)
BRX_RECORD_IMPL(ReplyHabits, BRX_REPLYHABITS_FIELDS)

namespace {

// Takes its samples by value because it sorts them. An even count averages the two middle samples:
// 10, 20, 60, 100 gives (20 + 60) / 2 = 40.
std::optional<double> median(std::vector<double> samples) {
    if (samples.empty())
        return std::nullopt;
    std::sort(samples.begin(), samples.end());
    const std::size_t mid = samples.size() / 2;
    if (samples.size() % 2 == 1)
        return samples[mid];
    return (samples[mid - 1] + samples[mid]) * 0.5;
}

} // namespace

Relationship tallyInteractions(const std::vector<Interaction>& list) {
    Relationship r;
    std::vector<double> yours;
    std::vector<double> theirs;
    for (const Interaction& i : list) {
        double t = i.closedAt - i.receivedAt;
        // Written as a negated test so that a NaN difference also becomes 0; a NaN among the
        // samples would break the ordering std::sort relies on.
        if (!(t >= 0))
            t = 0;
        const bool owed = i.loopID.startsWith(u"owed:");
        switch (i.outcome) {
        case Interaction::Outcome::answered:
            ++r.answered;
            // Other kinds raise the answered count without giving a sample, so yourReplyTime can
            // be missing even when answered is high.
            if (i.kind == LoopKind::reply)
                yours.push_back(t);
            break;
        case Interaction::Outcome::dismissed: ++r.dismissed; break;
        case Interaction::Outcome::done: ++r.done; break;
        case Interaction::Outcome::theyAnswered:
            ++r.theyAnswered;
            // A kept promise still counts in theyAnswered but gives no reply sample, so
            // theyAnswered may be 2 or more while theirReplyTime is none.
            if (owed)
                ++r.promisesKept;
            else
                theirs.push_back(t);
            break;
        case Interaction::Outcome::gaveUp:
            ++r.gaveUp;
            if (owed)
                ++r.promisesDropped;
            break;
        }
    }
    r.yourReplyTime = median(std::move(yours));
    r.theirReplyTime = median(std::move(theirs));
    return r;
}

TextMap<Relationship> relationshipsFromInteractions(const std::vector<Interaction>& list) {
    // A group exists only once an interaction has been put in it, so no person gets an empty
    // tally.
    TextMap<std::vector<Interaction>> groups;
    for (const Interaction& i : list)
        groups[i.person].push_back(i);
    TextMap<Relationship> out;
    for (const auto& [person, group] : groups)
        out.emplace(person, tallyInteractions(group));
    return out;
}

std::vector<JudgedRelationship> judgedRows(const TextMap<Relationship>& table) {
    // The check is skipped when no application object exists. replyHabitsOf goes through here and
    // so is bound to the same thread.
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
    std::vector<JudgedRelationship> rows;
    rows.reserve(table.size());
    for (const auto& [person, r] : table)
        rows.push_back({person, r, judgedCount(r)});
    return rows;
}

qint64 judgedCount(const Relationship& r) { return r.answered + r.done + r.dismissed; }

// Never divides by zero: with nothing judged the rate is 1 / 2 = 0.5.
double actedRate(const Relationship& r) { return double(r.answered + r.done + 1) / double(judgedCount(r) + 2); }

std::optional<double> theirUsualReplyTime(const Relationship& r) {
    return r.theyAnswered >= 2 ? r.theirReplyTime : std::nullopt;
}

bool slowerThanUsual(const Relationship& r, double elapsed) {
    // With a usual time of 3600, a wait of 7200 is not yet slower, 7201 is.
    return r.theyAnswered >= 2 && r.theirReplyTime && elapsed > 2 * *r.theirReplyTime;
}

bool actsOn(const Relationship& r) {
    const qint64 acted = r.answered + r.done;
    // (acted + 1) / (acted + dismissed + 2) >= 4/5, without rounding.
    return acted >= 4 && 5 * (acted + 1) >= 4 * (acted + r.dismissed + 2);
}

ReplyHabits replyHabitsOf(const TextMap<Relationship>& table) {
    TextMap<Relationship> telling;
    // The two tests exclude each other, as the same share cannot be both at least 0.8 and at most
    // 0.25. That lets the split below ask actsOn alone.
    for (const auto& [person, r] : table)
        if (actsOn(r) || isRarelyAnswered(r))
            telling.emplace(person, r);
    std::vector<JudgedRelationship> rows = judgedRows(telling);
    // Ordering by key on equal counts makes it predictable who falls past the cut.
    std::sort(rows.begin(), rows.end(), [](const JudgedRelationship& a, const JudgedRelationship& b) {
        if (a.judged != b.judged) return a.judged > b.judged;
        return a.person < b.person;
    });
    constexpr std::size_t kMostRows = 250;
    // The limit covers both lists together, not each one.
    if (rows.size() > kMostRows)
        rows.resize(kMostRows);
    ReplyHabits habits;
    for (const JudgedRelationship& row : rows)
        (actsOn(row.relationship) ? habits.actedOn : habits.dismissed).push_back(row.person);
    // The rows arrive by settled count, so each list is sorted again by key.
    std::sort(habits.actedOn.begin(), habits.actedOn.end());
    std::sort(habits.dismissed.begin(), habits.dismissed.end());
    return habits;
}

// Stricter than actsOn about what counts: 3 answered and 10 done passes there but fails here,
// because done raises only the rate.
bool usuallyActsOn(const Relationship& r) { return r.answered >= 4 && actedRate(r) >= 0.8; }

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
    // Both checks are needed, since answers that were kept promises raise the count without
    // setting a time.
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
    // One handled item against 5 dismissed gives 2 / 8 = 0.25 and still passes; two handled give 3
    // / 9 and do not.
    return r.dismissed >= 5 && (handled + 1.0) / (handled + double(r.dismissed) + 2.0) <= 0.25;
}

} // namespace brx
