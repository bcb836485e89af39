// Which shared role address a mail came through, and the list and heading of
// the replies that came that way.

#include "model/records/TeamInbox.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/EmailAddress.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/EmailMessage.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Moments.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

// Builds a mail from an outside client, with bare addresses and no display names, so that only the
// recipients decide the result. Cc is optional and counts as much as To.
EmailMessage mailTo(std::initializer_list<const char*> to, std::initializer_list<const char*> cc = {}) {
    EmailMessage m;
    m.from = EmailAddress{{}, QStringLiteral("client@customer.example")};
    for (const char* a : to)
        m.to.push_back(EmailAddress{{}, QString::fromUtf8(a)});
    for (const char* a : cc)
        m.cc.push_back(EmailAddress{{}, QString::fromUtf8(a)});
    return m;
}

TEST(TeamInbox, TheRoleAddressAMailCameThrough) {
    // The user: the account me@firm.example with the aliases support@ (a
    // role) and jo@ (personal), both at firm.example.
    const TextList own = {QStringLiteral("me@firm.example"), QStringLiteral("Support@firm.example"),
                          QStringLiteral("jo@firm.example")};
    // The account is in capitals here and in small letters in the list of own addresses, so the
    // lookup has to ignore case.
    const TextList accounts = {QStringLiteral("ME@firm.example")};
    struct Case {
        const char* what;
        EmailMessage message;
        std::optional<QString> inbox;
    };
    const Case cases[] = {
        {"to the account and a team address", mailTo({"sales@firm.example"}, {"me@firm.example"}), std::nullopt},
        {"to the user's role alias", mailTo({"SUPPORT@firm.example"}), QStringLiteral("support@firm.example")},
        {"a role address at the user's domain", mailTo({"ann@customer.example", "sales@firm.example"}),
         QStringLiteral("sales@firm.example")},
        {"another company's role address beside the user's alias",
         mailTo({"help@customer.example", "support@firm.example"}), QStringLiteral("support@firm.example")},
        {"another company's role address, user not named", mailTo({"ann@customer.example", "team@customer.example"}),
         QStringLiteral("team@customer.example")},
        {"a personal alias among role addresses", mailTo({"sales@firm.example"}, {"jo@firm.example"}), std::nullopt},
        {"no-reply and notifications addresses", mailTo({"noreply@firm.example", "notifications@firm.example"}),
         std::nullopt},
        {"no recipients", mailTo({}), std::nullopt},
        {"an address that does not split", mailTo({"support@"}), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::teamInbox(c.message, own, accounts), c.inbox) << c.what;
}

TEST(TeamInbox, SplittingAnAddress) {
    using Parts = std::optional<std::pair<QString, QString>>;
    struct Case {
        const char* address;
        Parts parts;
    };
    const Case cases[] = {
        {"ann@x.com", std::pair{QStringLiteral("ann"), QStringLiteral("x.com")}},
        {"ann@b@x.com", std::pair{QStringLiteral("ann"), QStringLiteral("b@x.com")}},
        {"@x.com", std::nullopt},
        {"ann@", std::nullopt},
        {"ann", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triage::splitAddress(QString::fromUtf8(c.address)), c.parts) << c.address;
}

TEST(TeamInbox, CardsByRankAndTheirHeading) {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    test::setNow(model, test::local(test::kWednesday, 10, 0));
    // With no cards there is no single address to name, so the heading is the general one.
    EXPECT_EQ(triage::teamInboxTitle(model), "Team inboxes");
    // Cards differ only in rank, inbox and kind; they share one received time, so time can't
    // settle the order between them.
    const auto add = [&](const char* id, double rank, std::optional<QString> inbox,
                         Loop::Kind kind = Loop::Kind::reply) {
        Loop l = test::rankedReply(QString::fromLatin1(id), rank, test::local(test::kWednesday, 9, 0));
        l.kind = kind;
        // The inbox is stored in the Gmail reference, which has to exist before it can be filled.
        if (!l.gmail)
            l.gmail = GmailRef{};
        l.gmail->teamInbox = std::move(inbox);
        addLoop(model, l);
    };
    // Added out of rank order on purpose, so that the list has to sort them.
    add("low", 0.2, QStringLiteral("support@firm.example"));
    add("personal", 0.9, std::nullopt);
    add("first equal", 0.5, QStringLiteral("support@firm.example"));
    add("second equal", 0.5, QStringLiteral("support@firm.example"));
    add("follow-up", 0.8, QStringLiteral("support@firm.example"), Loop::Kind::followUp);
    // The two at 0.5 stay in the order they were added, ahead of 0.2. The card at 0.9 is missing
    // because it came through no team inbox, and the one at 0.8 because it is a follow-up and not
    // a reply.
    EXPECT_EQ(test::ids(triage::teamInboxCards(model)),
              (std::vector<QString>{"first equal", "second equal", "low"}));
    EXPECT_EQ(triage::teamInboxTitle(model), "support@firm.example");
    // A second address among the cards makes the heading general again. The low rank doesn't
    // matter, since the heading looks at which addresses occur and not at the top card.
    add("sales", 0.1, QStringLiteral("sales@firm.example"));
    EXPECT_EQ(triage::teamInboxTitle(model), "Team inboxes");
}

} // namespace
} // namespace brx
