#pragma once

// The named orders of the app model's lists. Each is a strict "a stands
// before b" test: never true for two elements with equal keys, nor for an
// element and itself. Lists are always sorted with `sortStably`, so elements
// that tie keep their input order.
//
// Numbers and dates compare with plain less-than or greater-than; a value
// that is not a number ties with any other such value and stands after every
// number, whichever the direction, so every order stays a strict weak
// ordering and a sort never sees an inconsistent test.

#include "model/records/BusyBlock.h"
#include "model/records/ClosedItem.h"
#include "foundation/Timestamp.h"
#include "model/records/EmailMessage.h"
#include "model/records/FollowUpWait.h"
#include "model/records/RuleJudged.h"
#include "model/records/Meeting.h"
#include "model/Loop.h"
#include "model/records/SlackQuestion.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace brx {

// Stands in for a missing `snoozedUntil` when loops are ordered by snooze:
// 4001-01-01 00:00:00 UTC.
inline constexpr Timestamp kFarFutureSnooze{63113904000.0};

// A candidate of the needs-you list with its score.
using ScoredLoop = std::pair<Loop, double>;
// An entry of `followUpWaits`: its key and the wait.
using FollowUpWaitEntry = std::pair<QString, FollowUpWait>;

// -1, 0 or 1 as `a` is before, equal to or after `b`, comparing the Unicode
// scalar values of their NFC forms one after the other (a proper prefix first).
int compareTextByScalars(QStringView a, QStringView b);

// Ascending `a < b` and descending `a > b`, with a value that is not a number
// after every number and tied with another such value.
inline bool numberBefore(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a < b); }
inline bool numberAfter(double a, double b) { return !std::isnan(a) && (std::isnan(b) || a > b); }

// Loops: soonest `snoozedUntil` first, loops without one last.
struct SnoozeOrder {
    bool operator()(const Loop& a, const Loop& b) const;
};
inline constexpr SnoozeOrder snoozeOrder{};

// Loops: highest `rank` first.
struct RankOrder {
    bool operator()(const Loop& a, const Loop& b) const { return numberAfter(a.rank, b.rank); }
};
inline constexpr RankOrder rankOrder{};

// Loops: ascending `id` as text.
struct IdOrder {
    bool operator()(const Loop& a, const Loop& b) const { return compareTextByScalars(a.id, b.id) < 0; }
};
inline constexpr IdOrder idOrder{};

// Loops and rule-judged mail: oldest `receivedAt` first.
struct ReceivedOrder {
    bool operator()(const Loop& a, const Loop& b) const {
        return numberBefore(a.receivedAt.seconds, b.receivedAt.seconds);
    }
    bool operator()(const RuleJudged& a, const RuleJudged& b) const {
        return numberBefore(a.receivedAt.seconds, b.receivedAt.seconds);
    }
};
inline constexpr ReceivedOrder receivedOrder{};

// Needs-you candidates, each a loop (or a pointer to one) with its score:
// highest score first.
struct ScoredLoopOrder {
    bool operator()(const ScoredLoop& a, const ScoredLoop& b) const { return numberAfter(a.second, b.second); }
    bool operator()(const std::pair<const Loop*, double>& a, const std::pair<const Loop*, double>& b) const {
        return numberAfter(a.second, b.second);
    }
};
inline constexpr ScoredLoopOrder scoredLoopOrder{};

// Closed items: latest `closedAt` first.
struct ClosedOrder {
    bool operator()(const ClosedItem& a, const ClosedItem& b) const {
        return numberAfter(a.closedAt.seconds, b.closedAt.seconds);
    }
};
inline constexpr ClosedOrder closedOrder{};

// Date intervals: earliest start first.
struct IntervalStartOrder {
    bool operator()(const DateInterval& a, const DateInterval& b) const {
        return numberBefore(a.start.seconds, b.start.seconds);
    }
};
inline constexpr IntervalStartOrder intervalStartOrder{};

// Busy blocks and meetings: earliest `start` first.
struct StartOrder {
    bool operator()(const BusyBlock& a, const BusyBlock& b) const {
        return numberBefore(a.start.seconds, b.start.seconds);
    }
    bool operator()(const Meeting& a, const Meeting& b) const {
        return numberBefore(a.start.seconds, b.start.seconds);
    }
};
inline constexpr StartOrder startOrder{};

// Slack questions: oldest `askedAt` first.
struct AskedOrder {
    bool operator()(const SlackQuestion& a, const SlackQuestion& b) const {
        return numberBefore(a.askedAt.seconds, b.askedAt.seconds);
    }
};
inline constexpr AskedOrder askedOrder{};

// Mail messages: oldest `date` first.
struct DateOrder {
    bool operator()(const EmailMessage& a, const EmailMessage& b) const {
        return numberBefore(a.date.seconds, b.date.seconds);
    }
};
inline constexpr DateOrder dateOrder{};

// Follow-up waits with their keys: latest `until` first.
struct LatestFirstOrder {
    bool operator()(const FollowUpWaitEntry& a, const FollowUpWaitEntry& b) const {
        return numberAfter(a.second.until.seconds, b.second.until.seconds);
    }
};
inline constexpr LatestFirstOrder latestFirstOrder{};

// Meetings: those with a call address (`joinURL`) before those without.
struct JoinLinkFirstOrder {
    bool operator()(const Meeting& a, const Meeting& b) const {
        return a.joinURL.has_value() && !b.joinURL.has_value();
    }
};
inline constexpr JoinLinkFirstOrder joinLinkFirstOrder{};

// Sorts `list` by `order`; elements that tie keep their relative order.
template <class T, class Order>
void sortStably(std::vector<T>& list, Order order) {
    if (list.size() > 1)
        std::stable_sort(list.begin(), list.end(), order);
}

// A sorted copy of `list`; see sortStably.
template <class T, class Order>
std::vector<T> sortedStably(std::vector<T> list, Order order) {
    sortStably(list, order);
    return list;
}

} // namespace brx
