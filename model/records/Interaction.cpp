/*
 * Implements the Interaction record and trims a list of interactions by age, then by count.
 */
#include "model/records/Interaction.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(Interaction, BRX_INTERACTION_FIELDS)

} // namespace brx

#include <algorithm>

namespace brx {

std::vector<Interaction> Interaction::trimmed(std::vector<Interaction> list, Timestamp now) {
    constexpr double kKeepFor = 31536000; // 365 days
    constexpr std::size_t kKeepAtMost = 5000;
    const Timestamp since = now - kKeepFor;
    // An entry closed exactly at `since` is removed too, as the test is strict.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Interaction& i) { return !(i.closedAt > since); }),
               list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const Interaction& a, const Interaction& b) { return a.closedAt > b.closedAt; });
    // Correct only after the sort: the tail holds the earliest closed, so of 5003 entries the
    // three oldest go.
    if (list.size() > kKeepAtMost)
        list.resize(kKeepAtMost);
    return list;
}

} // namespace brx
