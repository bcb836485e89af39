// The writing rules section: the rows in their order with their labels and
// remove help, what each "Remove" takes out, "Forget all of it", and the
// meeting hours and days as the menus show and store them.
#include "windows/WritingRules.h"

#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/WritingMemory.h"
#include "state/Preferences.h"

#include "tests/support/ModelEnv.h"

#include <gtest/gtest.h>
#include <optional>

namespace brx::windows {
namespace {

// Each test gets a new model and a section bound to it. Tests write through the section or the
// model and check the other side, so both display and storage are covered.
class WritingRulesSectionTest : public ::testing::Test {
  protected:
    void SetUp() override { section.setModel(model); }
    // Joins label and rule as "Email: Same", so order, wording and grouping are compared in one
    // list.
    QStringList shown() const {
        QStringList out;
        for (const QVariant& r : section.rules()) {
            const QVariantMap m = r.toMap();
            out << m.value(QStringLiteral("label")).toString() + QStringLiteral(": ") +
                       m.value(QStringLiteral("rule")).toString();
        }
        return out;
    }
    // Reads the model's preferences directly, to check what was stored and not what the section
    // reports.
    const Preferences& prefs() const { return coreState(model).prefs(); }

    // Order matters: the reference needs the owner to exist, and the section, declared last, is
    // destroyed before the model it points to.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    WritingRulesSectionModel section;
};

TEST_F(WritingRulesSectionTest, RulesShowTaughtFirstAndEachRemoveTakesOutItsOwn) {
    WritingMemory memory;
    memory.taught = TextList{QStringLiteral("No emoji"), QStringLiteral("Short")};
    // "Same" is in both the email and the Slack rules, so it must be listed twice and be removable
    // from one without touching the other.
    memory.emailRules = {QStringLiteral("Same"), QStringLiteral("Sign with D")};
    memory.slackRules = {QStringLiteral("Same")};
    listState(model).setWriting(memory);
    EXPECT_EQ(shown(), (QStringList{"Yours: No emoji", "Yours: Short", "Email: Same", "Email: Sign with D",
                                    "Slack: Same"}));
    const QVariantMap email = section.rules()[2].toMap();
    // The key is the scope and the rule's text joined by a bar. removeRule takes this same form,
    // and the scope tells equal rules apart.
    EXPECT_EQ(email.value(QStringLiteral("key")).toString(), QStringLiteral("email|Same"));
    EXPECT_EQ(email.value(QStringLiteral("removeHelp")).toString(),
              QStringLiteral("Drop this rule from email drafts for good"));
    EXPECT_EQ(section.rules()[4].toMap().value(QStringLiteral("removeHelp")).toString(),
              QStringLiteral("Drop this rule from Slack drafts for good"));
    EXPECT_EQ(section.rules()[0].toMap().value(QStringLiteral("removeHelp")).toString(),
              QStringLiteral("Drafts stop following this rule"));

    // The e-mail copy goes; the Slack one stays, and neither is learned again.
    section.removeRule(QStringLiteral("email|Same"));
    EXPECT_EQ(shown(), (QStringList{"Yours: No emoji", "Yours: Short", "Email: Sign with D", "Slack: Same"}));
    // The learned rule is remembered by its text alone, with no scope.
    EXPECT_EQ(listState(model).writing().removedRules, TextList{QStringLiteral("Same")});
    // A taught rule goes without being remembered as removed.
    section.removeRule(QStringLiteral("yours|No emoji"));
    section.removeRule(QStringLiteral("yours|No emoji")); // gone already: nothing
    EXPECT_EQ(shown(), (QStringList{"Yours: Short", "Email: Sign with D", "Slack: Same"}));
    EXPECT_EQ(listState(model).writing().removedRules, TextList{QStringLiteral("Same")});
    EXPECT_FALSE(section.noRulesShown());
    EXPECT_TRUE(section.forgetShown());

    // Taken beforehand because only the step matters: forgetting must raise the generation by
    // exactly one.
    const qint64 generation = listState(model).writingGeneration;
    section.forgetAll();
    EXPECT_EQ(listState(model).writingGeneration, generation + 1);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(section.noRulesShown());
    EXPECT_FALSE(section.forgetShown());
    // Equal to a fresh memory, so the list of removed rules is emptied along with the rules
    // themselves.
    EXPECT_EQ(listState(model).writing(), WritingMemory{});
}

TEST_F(WritingRulesSectionTest, RemovedRulesAloneLeaveNoRulesAndNoForget) {
    WritingMemory memory;
    // Removed rules are a record, not something to show: on their own they count as no rules and
    // offer nothing to forget.
    memory.removedRules = {QStringLiteral("Old")};
    listState(model).setWriting(memory);
    EXPECT_TRUE(section.noRulesShown());
    EXPECT_FALSE(section.forgetShown());

    memory.taught = TextList{QStringLiteral("Mine")};
    listState(model).setWriting(memory);
    EXPECT_FALSE(section.noRulesShown());
    EXPECT_EQ(shown(), QStringList{"Yours: Mine"});
}

// The look changes what is shown without touching the model: the name field appears, and an empty
// list of rules is left without the notice that the other look gives.
TEST_F(WritingRulesSectionTest, TheSimpleLookStartsWithTheNameAndShowsNothingInPlaceOfRules) {
    EXPECT_FALSE(section.firstNameShown());
    section.setLook(SettingsLook::simple);
    EXPECT_TRUE(section.firstNameShown());
    EXPECT_FALSE(section.noRulesShown());
    EXPECT_EQ(section.hoursIndent(), 12);
    section.setFirstName(QStringLiteral("Dana"));
    EXPECT_EQ(prefs().firstName, QStringLiteral("Dana"));
    EXPECT_EQ(section.firstName(), QStringLiteral("Dana"));

    WritingMemory memory;
    memory.emailRules = {QStringLiteral("Short")};
    listState(model).setWriting(memory);
    // The simple look writes the scope as "Email", where the default look has "email" in the same
    // sentence.
    EXPECT_EQ(section.rules()[0].toMap().value(QStringLiteral("removeHelp")).toString(),
              QStringLiteral("Drop this rule from Email drafts for good"));
}

TEST_F(WritingRulesSectionTest, MeetingHoursShowAndStoreWholeTimesAndDays) {
    // An uneven start of 8:30 shows that the minutes are carried over as well as the hour when
    // nothing has been picked.
    coreState(model).mutatePrefs([](Preferences& p) {
        p.morningHour = 8;
        p.morningMinute = 30;
        p.shutdownHour = 17;
        p.shutdownMinute = 0;
    });
    // Nothing stored: the morning plan and wind-down.
    EXPECT_TRUE(section.meetingHoursShown());
    EXPECT_EQ(std::pair(section.fromHour(), section.fromMinute()), std::pair(8, 30));
    EXPECT_EQ(std::pair(section.untilHour(), section.untilMinute()), std::pair(17, 0));
    // With no days stored the section offers days 2 to 6; picking exactly these is treated as no
    // choice of one's own further down.
    EXPECT_EQ(section.meetingDays(), (QVariantList{2, 3, 4, 5, 6}));

    section.pickFrom(10, 15);
    // Stored as minutes since midnight: 10 * 60 + 15 = 615.
    EXPECT_EQ(prefs().meetingFrom, 615);
    // Stored as they are, even when they make no window.
    section.pickFrom(18, 0);
    section.pickUntil(9, 0);
    EXPECT_EQ(std::pair(section.fromHour(), section.untilHour()), std::pair(18, 9));

    // Picked days are stored in ascending order, so 4 and 1 become 1 and 4. Picking the default
    // five, in whatever order, stores nothing, which leaves the preference unset.
    const struct {
        QVariantList chosen;
        std::optional<DayNumbers> stored;
    } days[] = {
        {{4, 1}, DayNumbers{1, 4}},
        {{6, 2, 3, 5, 4}, std::nullopt},
        {{}, std::nullopt}, // a menu keeps one day: nothing changes
    };
    // The cases run in order on one section, so each starts from what the one before stored; the
    // empty pick is compared with the unset value left by the default five.
    for (const auto& d : days) {
        section.setMeetingDays(d.chosen);
        EXPECT_EQ(prefs().meetingDays, d.stored);
    }

    // Turning off the offer of open times also hides the meeting hours, which have no use without
    // it.
    section.setOffersOpenTimes(false);
    EXPECT_FALSE(prefs().offersOpenTimes);
    EXPECT_FALSE(section.meetingHoursShown());
    section.setSignature(false);
    EXPECT_FALSE(prefs().addsSignature);
    EXPECT_FALSE(section.signature().value(QStringLiteral("on")).toBool());
}

} // namespace
} // namespace brx::windows
