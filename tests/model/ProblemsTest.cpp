#include "model/Problems.h"

#include <gtest/gtest.h>

#include <map>

using namespace brx;

namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

// Sources key the health table: one key per kind and payload, and a payload
// that differs only in its Unicode form is the same key.
TEST(ErrorSource, KeysTheHealthTableByKindAndPayload) {
    const ErrorSource composed = ErrorSource::connector(q("caf\u00e9"));
    const ErrorSource decomposed = ErrorSource::connector(q("cafe\u0301"));
    ASSERT_EQ(composed, decomposed);
    EXPECT_EQ(qHash(composed), qHash(decomposed));
    EXPECT_FALSE(composed < decomposed);
    EXPECT_FALSE(decomposed < composed);

    std::map<ErrorSource, SourceHealth> health;
    health[composed].reason = q("one");
    health[decomposed].reason = q("two");
    health[ErrorSource::google(q("cafe"))].reason = q("three");
    health[ErrorSource::connector(q("cafe"))].reason = q("four");
    health[ErrorSource{ErrorSource::Kind::slack}].reason = q("five");
    EXPECT_EQ(health.size(), 4u);
    EXPECT_EQ(health.at(composed).reason, q("two"));

    EXPECT_NE(ErrorSource::google(q("a@example.com")), ErrorSource::google(q("b@example.com")));
    EXPECT_NE(ErrorSource::google(q("")), ErrorSource{ErrorSource::Kind::googleSignIn});
}

TEST(DismissedProblem, AbsentSourceDiffersFromAnySource) {
    const DismissedProblem without{q("Lost connection to Slack."), std::nullopt, Timestamp{10}};
    DismissedProblem with = without;
    with.source = ErrorSource{ErrorSource::Kind::slack};
    EXPECT_NE(without, with);
    EXPECT_EQ(with, (DismissedProblem{q("Lost connection to Slack."), ErrorSource{ErrorSource::Kind::slack},
                                      Timestamp{10}}));
}
