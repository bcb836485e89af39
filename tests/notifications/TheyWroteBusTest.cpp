// Cards that came back because their person wrote, as they reach a
// notification server on the test's own bus: the lone card's notice is
// replaced by the group's, the group keeps its server number while it grows,
// only the first notice asks with sound, and a click opens an open member.

#include "day/NotificationGroups.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "tests/notifications/NotifierOnBus.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "triage/TheyWrote.h"
#include "ui/NotificationDelegate.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx::they_wrote_bus {
namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

const Timestamp kStart{1'800'000'000};

struct TheyWroteOnBus : test::ModelOnBus {
    void SetUp() override {
        ModelOnBus::SetUp();
        if (IsSkipped())
            return;
        std::vector<Loop> cards;
        for (const char* id : {"gmail:a", "gmail:b", "gmail:c"}) {
            Loop card = test::loop(q(id));
            card.title = q("<img src=x> & more");
            cards.push_back(card);
        }
        coreState(model).setLoops(cards);
    }
    // Hands over one note `at` seconds after the start and gives what the
    // server got, once the server's number is known for it.
    std::optional<test::FakeNotificationServer::Notified> wrote(double at, const char* card, const char* writer) {
        return nextNotified([&] {
            test::setNow(model, Timestamp{kStart.seconds + at});
            triage::notifyTheyWrote(model, {{q(card), q(writer), q("T"), q("B")}});
        });
    }
};

bool withSound(const test::FakeNotificationServer::Notified& n) {
    return !n.hints.value(QStringLiteral("suppress-sound")).toBool();
}

TEST_F(TheyWroteOnBus, AGroupKeepsItsNumberClosesItsMembersAndOnlyTheFirstRings) {
    const auto lone = wrote(0, "gmail:a", "Ann");
    ASSERT_TRUE(lone);
    EXPECT_TRUE(withSound(*lone));
    EXPECT_EQ(answers->identifierOf(lone->number), q("gmail:a"));

    const auto group = wrote(30, "gmail:b", "Bo");
    ASSERT_TRUE(group);
    EXPECT_FALSE(withSound(*group));
    const QString banner = answers->identifierOf(group->number);
    EXPECT_TRUE(banner.startsWith(q("they-wrote:")));
    EXPECT_NE(group->number, lone->number);
    // The lone card's notice is closed, the asks escaped for a markup server.
    ASSERT_TRUE(test::spinUntil([&] { return !server->closeCalls.empty(); }));
    EXPECT_EQ(server->closeCalls, std::vector<uint>{lone->number});
    EXPECT_EQ(group->summary, q("Ann and Bo wrote"));
    EXPECT_FALSE(group->body.contains(u'<')) << group->body.toStdString();
    EXPECT_TRUE(group->body.contains(q("&lt;img src=x&gt; &amp; more"))) << group->body.toStdString();

    const auto grown = wrote(70, "gmail:c", "Cy");
    ASSERT_TRUE(grown);
    EXPECT_FALSE(withSound(*grown));
    EXPECT_EQ(grown->replacesId, group->number);
    EXPECT_EQ(grown->number, group->number);
    EXPECT_EQ(server->closeCalls, std::vector<uint>{lone->number});
    EXPECT_EQ(listState(model).notifier->groups.at(banner),
              (std::vector<QString>{q("gmail:a"), q("gmail:b"), q("gmail:c")}));

    // A click on the group opens its first member that is still open.
    changeLoop(model, q("gmail:a"), [](Loop& l) { l.status = Loop::Status::done; });
    EXPECT_EQ(day::firstOpenCardOfGroup(model, banner), q("gmail:b"));
}

} // namespace
} // namespace brx::they_wrote_bus
