#include "slack/SlackColleagues.h"

#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

TEST(SlackColleagues, TheDomainAfterTheLastAt) {
    const struct {
        const char* address;
        std::optional<QString> domain;
    } cases[] = {
        {"ann@Acme.COM", QStringLiteral("acme.com")},
        {"a@b@Second.example", QStringLiteral("second.example")},
        {"acme.com", QStringLiteral("acme.com")},
        {"", std::nullopt},
        {"@@", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slack::emailDomain(QString::fromLatin1(c.address)), c.domain) << c.address;
}

TEST(SlackColleagues, AColleagueIsAtAWorkDomainOfTheUsersOwn) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    // No connected account: nobody is a colleague.
    EXPECT_FALSE(slack::isColleagueAddress(model, u"ann@acme.com"));

    connectedAddresses(model) = {QStringLiteral("Me@Acme.com"), QStringLiteral("me.too@gmail.com"),
                                 QStringLiteral("me@Labs.example@")};
    const struct {
        const char* address;
        bool colleague;
    } cases[] = {
        {"ann@acme.com", true},
        {"ANN@ACME.COM", true},
        {"bo@labs.example", true},     // an empty part after the last "@" is skipped
        {"bo@gmail.com", false},       // the user is there too, but it is nobody's workplace
        {"bo@sub.acme.com", false},    // the domain itself, not its subdomains
        {"bo@other.example", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slack::isColleagueAddress(model, QString::fromLatin1(c.address)), c.colleague) << c.address;
}

} // namespace
} // namespace brx
