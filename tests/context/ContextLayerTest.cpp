/*
 * Checks the layer's two in-memory stores: a list of remembered results limited to 200 keys, and
 * one notice per source. Clearing the layer empties both, and noticesChanged is emitted only when
 * the notices really change.
 */
#include "context/ContextLayer.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace brx {
namespace {

ContextResult result(QString key, QString title = {}) {
    ContextResult r;
    r.key = std::move(key);
    r.title = std::move(title);
    return r;
}

TEST(ContextLayerTest, RememberedResultsLeaveInTheOrderTheyWereFirstRemembered) {
    ContextLayer layer;
    std::vector<ContextResult> results;
    for (int i = 0; i < 200; ++i)
        results.push_back(result(QString::number(i)));
    // The same key twice in one call: the later value, one place.
    results.push_back(result(QStringLiteral("0"), QStringLiteral("again")));
    layer.remember(results);
    ASSERT_EQ(layer.rememberedOrder().size(), 200u);
    EXPECT_EQ(layer.remembered(QStringLiteral("0"))->title, QStringLiteral("again"));

    // Key "0" goes although its value was the last one written. Updating a result does not renew
    // its place, so eviction follows first arrival and not latest use.
    layer.remember({result(QStringLiteral("new"))});
    EXPECT_FALSE(layer.remembered(QStringLiteral("0")));
    EXPECT_EQ(layer.rememberedOrder().front(), QStringLiteral("1"));
    EXPECT_EQ(layer.rememberedOrder().back(), QStringLiteral("new"));
    EXPECT_EQ(layer.rememberedOrder().size(), 200u);
}

TEST(ContextLayerTest, TheFirstNoticeOfASourceStaysUntilTheNoticesAreCleared) {
    ContextLayer layer;
    // Counts from its creation, so it must exist before the first notice is added.
    QSignalSpy changes(&layer, &ContextLayer::noticesChanged);
    EXPECT_TRUE(layer.addNotice(QStringLiteral("Reconnect Slack"), ContextItem::Source::slack));
    EXPECT_FALSE(layer.addNotice(QStringLiteral("Other"), ContextItem::Source::slack));
    EXPECT_EQ(layer.notices().at(ContextItem::Source::slack), QStringLiteral("Reconnect Slack"));
    // Setting the same notices again emits nothing, and neither does the refused second notice,
    // which leaves the count at one.
    layer.setNotices(layer.notices());
    EXPECT_EQ(changes.count(), 1);

    layer.remember({result(QStringLiteral("slack:T:C:1"))});
    layer.clear();
    EXPECT_TRUE(layer.notices().empty());
    EXPECT_FALSE(layer.remembered(QStringLiteral("slack:T:C:1")));
    EXPECT_EQ(changes.count(), 2);
    // There are no notices left to remove, so this second call stays silent.
    layer.clear();
    EXPECT_EQ(changes.count(), 2);
}

} // namespace
} // namespace brx
