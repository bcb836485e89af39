#include "day/GistLine.h"

#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

using test::q;

TEST(GistLineTest, AGistIsShownOnlyWhenItPassesEveryCheck) {
    const struct {
        const char* gist;
        const char* shown;
    } cases[] = {
        {"  \"Ana needs your sign-off\"  ", "Ana needs your sign-off."},
        {"ana needs you to review the contract?", "ana needs you to review the contract?"},
        {"Bo needs your sign-off", nullptr},
        {"Ana needs the user to sign", nullptr},
        {"Ana needs your users to sign", "Ana needs your users to sign."},
        {"Ana needs 2 signatures", nullptr},
        {"Ana needs it by Friday", nullptr},
        {"Ana needs $ for it", nullptr},
        {"Ana needs it by tomorrow", nullptr},
        {"Ana needs it in may", "Ana needs it in may."},
        {"Ana a b c d e f g h i j k l m", "Ana a b c d e f g h i j k l m."},
        {"Ana a b c d e f g h i j k l m n", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanGist(q(c.gist), "Ana"), c.shown ? std::optional<QString>(q(c.shown)) : std::nullopt) << c.gist;
    EXPECT_EQ(cleanGist(QStringLiteral("A") + QString(89, u'a'), ""), QStringLiteral("A") + QString(89, u'a') + u'.');
    EXPECT_FALSE(cleanGist(QStringLiteral("A") + QString(90, u'a'), "").has_value());
    EXPECT_FALSE(cleanGist(std::nullopt, "Ana").has_value());

    const MarkerSplit split = splitGist(u"Sure.\n  GIST: first\nThanks\ngist:  second  ");
    EXPECT_EQ(split.text, "Sure.\nThanks");
    EXPECT_EQ(split.value, "second");
}

} // namespace
} // namespace brx
