// The last few results kept by their exact arguments.
#include "foundation/RecentResults.h"

#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace brx {
namespace {

// Each step asks for a key; the result is the key's own, and `made` says
// whether it had to be worked out again.
TEST(RecentResults, KeepsTheLastFourByExactKeyAndWorksOutTheRest) {
    RecentResults<std::tuple<double, QString>, QString> recent;
    int makes = 0;
    const auto ask = [&](double at, const QString& zone) {
        return recent.get({at, zone}, [&] {
            ++makes;
            return zone + QString::number(at);
        });
    };
    struct Step {
        double at;
        const char* zone;
        bool made;
    };
    const double nan = std::nan("");
    const std::vector<Step> steps{
        {1, "A", true},  {1, "A", false}, {1, "B", true},  // another zone is another result
        {1.5, "A", true}, {1, "A", false},                // another moment too; the first is still kept
        {2, "A", true},  {3, "A", true},                  // a fifth: the oldest, 1 A, goes
        {1, "A", true},  {3, "A", false},
        {nan, "A", true}, {nan, "A", true},               // a key that equals nothing is never kept
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const int before = makes;
        const QString got = ask(s.at, QString::fromLatin1(s.zone));
        EXPECT_EQ(got, QString::fromLatin1(s.zone) + QString::number(s.at)) << i;
        EXPECT_EQ(makes - before, s.made ? 1 : 0) << i;
    }
}

} // namespace
} // namespace brx
