// Links of the application's scheme from other programs: what reads as a
// link, what is refused, and the card a link opens.

#include "shell/AppLinks.h"

#include "foundation/APIError.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/WidgetSnapshot.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using shell::AppLink;
using shell::parseAppLink;

struct LinkCase {
    const char* text;
    // Only presence is compared with the parse result at first; the value matters when a link is
    // accepted.
    std::optional<AppLink::Kind> kind; // none: refused
    // Left empty for the kinds that carry no card, so the table also checks that open, sign-in and
    // other links come back with an empty cardId.
    const char* cardId = "";
};

class AppLinkTable : public ::testing::TestWithParam<LinkCase> {};

TEST_P(AppLinkTable, ReadsOrRefuses) {
    const LinkCase& c = GetParam();
    QString why;
    const std::optional<AppLink> link = parseAppLink(QString::fromUtf8(c.text), &why);
    // An assert, because the lines below dereference both optionals: once it passes, a present
    // link means a present expected kind.
    ASSERT_EQ(link.has_value(), c.kind.has_value()) << c.text << " " << why.toStdString();
    if (!link) {
        // A refusal must also fill in the reason through the out parameter.
        EXPECT_FALSE(why.isEmpty());
        return;
    }
    EXPECT_EQ(link->kind, *c.kind);
    EXPECT_EQ(link->cardId, QString::fromUtf8(c.cardId));
}

// The id is judged after percent-decoding as well as before. An encoded slash is part of the id,
// so a%2Fb reads as a/b, while a bare a/b is refused as two segments; one trailing slash is
// dropped. Encoding does not hide a parent segment or a line break: %2E%2E and a%0Ab are refused.
// An unknown host such as loop is still a link, of kind other, but a scheme in capitals is not.
INSTANTIATE_TEST_SUITE_P(
    Links, AppLinkTable,
    ::testing::Values(LinkCase{"brenvix://open", AppLink::Kind::open},
                      LinkCase{"brenvix://card/abc", AppLink::Kind::card, "abc"},
                      LinkCase{"brenvix://card/a%2Fb", AppLink::Kind::card, "a/b"},
                      LinkCase{"brenvix://card/gmail:18c%20x/", AppLink::Kind::card, "gmail:18c x"},
                      LinkCase{"brenvix://card/caf%C3%A9", AppLink::Kind::card, "café"},
                      LinkCase{"brenvix://signin?code=abc", AppLink::Kind::signIn},
                      LinkCase{"brenvix://loop/abc", AppLink::Kind::other},
                      LinkCase{"brenvix://card/", std::nullopt},
                      LinkCase{"brenvix://card", std::nullopt},
                      LinkCase{"brenvix://card/..", std::nullopt},
                      LinkCase{"brenvix://card/a/../b", std::nullopt},
                      LinkCase{"brenvix://card/%2E%2E", std::nullopt},
                      LinkCase{"brenvix://card/a%2F..%2Fb", std::nullopt},
                      LinkCase{"brenvix://card/a%2", std::nullopt},
                      LinkCase{"brenvix://card/a%zz", std::nullopt},
                      LinkCase{"brenvix://card/%FF%FE", std::nullopt},
                      LinkCase{"brenvix://card/a%0Ab", std::nullopt},
                      LinkCase{"brenvix://card/a b", std::nullopt},
                      LinkCase{"brenvix://card/a/b", std::nullopt},
                      LinkCase{"brenvix://card//a%2Fb/c", std::nullopt},
                      LinkCase{"BRENVIX://open", std::nullopt},
                      LinkCase{"https://brenvix.example/card/x", std::nullopt},
                      LinkCase{"file:///etc/passwd", std::nullopt},
                      LinkCase{"--help", std::nullopt},
                      LinkCase{"", std::nullopt}));

// A row's link from the widget, as the desktop hands it over, names the
// card it was made for.
TEST(AppLinks, TheWidgetsCardLinksReadBackAsTheirCards) {
    // Ids that break if the link is built without full escaping: 50% would leave a cut-off escape,
    // a?b#c would start a query and a fragment, and the slash ending trail/ would be dropped as a
    // trailing one.
    for (const char* id : {"abc", "a/b", "gmail:18c x", "slack:C01:1700000000.123456", "caf\u00e9", "a'b!$&()*+,;=@c",
                           "50%", "a?b#c", "~me.name_-", "/lead", "trail/", "\u4e2d\U0001F600"}) {
        const QString card = QString::fromUtf8(id);
        // The trip through QUrl matters, since it may rewrite escapes; the parser has to accept
        // the rewritten text too.
        const QString link = QUrl(WidgetSnapshot::link(card)).toString(QUrl::FullyEncoded);
        QString why;
        const std::optional<AppLink> read = parseAppLink(link, &why);
        ASSERT_TRUE(read) << link.toStdString() << " " << why.toStdString();
        EXPECT_EQ(read->kind, AppLink::Kind::card) << link.toStdString();
        EXPECT_EQ(read->cardId, card) << link.toStdString();
    }
}

TEST(AppLinks, AnOversizeLinkIsRefused) {
    const QString longest = QStringLiteral("brenvix://card/") + QString(shell::kAppLinkMaxLength - 15, u'x');
    EXPECT_TRUE(parseAppLink(longest));
    EXPECT_FALSE(parseAppLink(longest + u'x'));
}

TEST(AppLinks, ACardLinkOpensAnOpenCardOnlyAndABadLinkIsLogged) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    addLoop(model, test::loop(QStringLiteral("a/b")));
    Loop done = test::loop(QStringLiteral("gone"));
    // The finished card is still in the model, so its refusal differs from that of nobody, which
    // matches no card.
    done.status = LoopStatus::done;
    addLoop(model, done);

    shell::openLink(model, QStringLiteral("brenvix://card/gone"));
    shell::openLink(model, QStringLiteral("brenvix://card/nobody"));
    EXPECT_FALSE(listState(model).shownLoopID());

    // Capturing starts only now, so the message found can come only from the malformed link below.
    test::LogCapture log;
    shell::openLink(model, QStringLiteral("brenvix://card/a%2"));
    EXPECT_TRUE(log.all().contains(QStringLiteral("refused a link"))) << log.all().toStdString();
    EXPECT_FALSE(listState(model).shownLoopID());

    // Run last: it shows that this model can open a card, so the empty results above are real
    // refusals. The id matches only once %2F is decoded.
    shell::openLink(model, QStringLiteral("brenvix://card/a%2Fb"));
    EXPECT_EQ(listState(model).shownLoopID(), QStringLiteral("a/b"));
}

} // namespace
} // namespace brx
