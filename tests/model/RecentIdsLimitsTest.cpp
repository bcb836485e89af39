// The memory of processed mail at its full size: every id is kept up to the
// limit plus a tenth, and the insertion past that cuts it back to the limit.

#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>

using namespace brx;

TEST(RecentIdsLimits, ProcessedIdsKeepTwentyTwoThousandThenCutToTwenty) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    RecentIDs& ids = sourcesState(model).processedIDs;
    ASSERT_EQ(ids.limit(), 20000);
    for (int i = 1; i <= 22000; ++i)
        ids.insert(QString::number(i));
    ASSERT_EQ(ids.count(), 22000);
    EXPECT_TRUE(ids.contains(QStringLiteral("1")));

    ids.insert(QStringLiteral("22001"));
    EXPECT_EQ(ids.count(), 20000);
    // The 2001 oldest are gone; the newest 20000 remain in order.
    EXPECT_FALSE(ids.contains(QStringLiteral("2001")));
    EXPECT_TRUE(ids.contains(QStringLiteral("2002")));
    EXPECT_EQ(ids.order().front(), QStringLiteral("2002"));
    EXPECT_EQ(ids.order().back(), QStringLiteral("22001"));
    EXPECT_EQ(qsizetype(ids.members().size()), ids.count());
}
