// The consent sheet's layouts and what each button does to the agreement,
// and the survey sheet's answers: what Send needs, how choices change, and a
// fresh sheet each time the survey comes up, kept while it leaves.

#include "data/DataSharing.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/OwnedModel.h"
#include "model/records/TrackedUsage.h"
#include "tests/support/Async.h"
#include "tests/support/ModelEnv.h"
#include "windows/DataSharingSheet.h"
#include "windows/SurveySheet.h"

#include <QEasingCurve>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <optional>

namespace brx {
namespace {

using windows::DataSharingSheet;

// The agreement a case starts from. An older one has a time of agreement but no version, which is
// how agree() writes it.
enum class Agreed { never, older, current };

struct SheetCase {
    const char* name;
    Agreed agreed;
    const char* layout;
    // Titles in the order the sheet lists them, since the test compares the lists as a whole.
    QStringList buttons;
    // How many entries changes() holds. Of the three cases, just the older agreement has some to
    // list.
    int changes;
    // What Return and Escape leave: agreed, its version, hidden until.
    bool agreedAfterReturn;
    bool hiddenAfterEscape;
};

class ConsentSheetLayouts : public ::testing::TestWithParam<SheetCase> {};

// Puts the model into one of the three states. For never it returns after turning demo mode off,
// so the agreement fields stay as the new model has them; the other two get the same time and
// differ in the version.
void agree(AppModel& model, Agreed agreed) {
    coreState(model).mutatePrefs([agreed](Preferences& p) {
        p.demoMode = false;
        if (agreed == Agreed::never)
            return;
        p.dataSharingAgreedAt = Timestamp{1000};
        // With version 9 the sheet shows its agreed layout. With the time alone it falls back to
        // agreedOlder, so the version is what separates the two.
        p.dataSharingVersion = agreed == Agreed::current ? std::optional<qint64>(9) : std::nullopt;
    });
}

TEST_P(ConsentSheetLayouts, FollowTheAgreementAndAct) {
    const SheetCase& c = GetParam();
    // Return and Escape each get a new model and sheet, because a press can change the preferences
    // and the second key has to start from the same agreement as the first.
    for (const bool returnKey : {true, false}) {
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        agree(model, c.agreed);
        DataSharingSheet sheet(model);
        EXPECT_EQ(sheet.layout(), QString::fromLatin1(c.layout));
        QStringList titles;
        for (const QVariant& b : sheet.buttons())
            titles << b.toMap().value("title").toString();
        EXPECT_EQ(titles, c.buttons);
        EXPECT_EQ(sheet.changes().size(), c.changes);
        EXPECT_EQ(sheet.lines().size(), 10);
        // The line with the time of agreement shows for the current version alone; an older
        // agreement does not get it, although it has a time too.
        EXPECT_EQ(sheet.agreedLine().startsWith("Agreed "), c.agreed == Agreed::current);
        QSignalSpy closed(&sheet, &DataSharingSheet::closed);
        if (returnKey) {
            sheet.pressDefault();
            EXPECT_EQ(data::dataSharingAgreed(model), c.agreedAfterReturn) << "Return";
        } else {
            sheet.pressCancel();
            EXPECT_EQ(coreState(model).prefs().policyNoticeHiddenUntil.has_value(), c.hiddenAfterEscape)
                << "Escape";
            // An agreement without a version still counts as agreed here, so after Escape both
            // older and current read true and never reads false.
            EXPECT_EQ(data::dataSharingAgreed(model), c.agreed != Agreed::never) << "Escape changes no agreement";
        }
        // Escape on a current agreement is the one combination of the six that emits no closed
        // signal; the other five emit it once.
        EXPECT_EQ(closed.size(), c.agreed == Agreed::current && !returnKey ? 0 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    States, ConsentSheetLayouts,
    ::testing::Values(SheetCase{"never", Agreed::never, "notAgreed", {"Not now", "Agree"}, 0, true, false},
                      SheetCase{"olderWithoutVersion", Agreed::older, "agreedOlder", {"Withdraw", "Not now", "Agree"},
                                8, true, true},
                      SheetCase{"current", Agreed::current, "agreed", {"Withdraw", "Done"}, 0, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsentSheet, WithdrawingClosesAndTheNextOpeningAsksAgain) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    agree(model, Agreed::current);
    DataSharingSheet sheet(model);
    QSignalSpy closed(&sheet, &DataSharingSheet::closed);
    // The same sheet object switches to the notAgreed layout after this press. That layout offers
    // "Not now" and "Agree", which is why a second withdraw finds no button and the closed count
    // stays at 1.
    sheet.press(QStringLiteral("withdraw"));
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(data::dataSharingAgreed(model));
    EXPECT_EQ(sheet.layout(), QStringLiteral("notAgreed"));
    // A button the layout does not have does nothing.
    sheet.press(QStringLiteral("withdraw"));
    EXPECT_TRUE(coreState(model).prefs().dataSharingWithdrawnAt.has_value());
    EXPECT_EQ(closed.size(), 1);
}

TEST(SurveySheet, SendNeedsTheFirstAnswerAndChoicesReplaceOrClear) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    listState(model).setSurveyShown(true);
    windows::SurveySheet sheet(model);
    EXPECT_FALSE(sheet.canSend());
    sheet.send();
    EXPECT_TRUE(usageTracked(model).empty()) << "Send does nothing before the first answer";
    EXPECT_TRUE(listState(model).surveyShown());

    // A second choice replaces the first, and a text that is not among the choices is ignored
    // instead of clearing the answer.
    sheet.chooseFeeling(QStringLiteral("Very disappointed"));
    sheet.chooseFeeling(QStringLiteral("Somewhat disappointed"));
    sheet.chooseFeeling(QStringLiteral("not a choice"));
    EXPECT_EQ(sheet.feeling(), QStringLiteral("Somewhat disappointed"));
    // Toggling the same role twice clears it again. The comparison of the sent properties below
    // relies on this: with no role chosen there must be no entry for it, not an empty one.
    sheet.toggleRole(QStringLiteral("Engineering lead"));
    sheet.toggleRole(QStringLiteral("Engineering lead"));
    EXPECT_EQ(sheet.role(), QString());
    sheet.setImprove(QStringLiteral("More keys"));
    // The feeling alone makes the survey ready to send. The role is empty at this point, and the
    // text about improvements is optional as well.
    ASSERT_TRUE(sheet.canSend());
    sheet.send();
    ASSERT_EQ(usageTracked(model).size(), 1u);
    EXPECT_EQ(usageTracked(model)[0].properties,
              (UsageProperties{{"$survey_id", QStringLiteral("brenvix-survey-2026-11")},
                               {"$survey_response", QStringLiteral("Somewhat disappointed")},
                               {"$survey_response_3", QStringLiteral("More keys")}}));
    // Sending also takes the survey down, so the caller does not have to do so.
    EXPECT_FALSE(listState(model).surveyShown());
}

TEST(SurveyHost, MakesAFreshSheetEachTimeTheSurveyComesUp) {
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    windows::SurveyHostView host(model);
    EXPECT_FALSE(host.shown());
    listState(model).setSurveyShown(true);
    ASSERT_TRUE(host.sheet());
    host.sheet()->chooseFeeling(QStringLiteral("Not disappointed"));
    // Dismissing records a usage event of its own, which is read below as the last one tracked,
    // and hides the survey without an answer being sent.
    host.sheet()->dismiss();
    EXPECT_FALSE(host.shown());
    EXPECT_EQ(usageTracked(model).back().name, QStringLiteral("survey dismissed"));
    listState(model).setSurveyShown(true);
    ASSERT_TRUE(host.sheet());
    // The answer given before the dismissal must not come back with the next showing.
    EXPECT_EQ(host.sheet()->feeling(), QString());
}

TEST(SurveyHost, SlidesInAndOutUnlessMotionIsReduced) {
    const struct {
        bool reduceMotion;
        bool slides;
        int moveMs;
        int easing;
    } rows[] = {
        {false, true, 700, QEasingCurve::OutCubic},
        {true, false, 200, QEasingCurve::InOutQuad},
    };
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    windows::SurveyHostView host(model);
    // One host serves both rows, so the second row also shows that turning reduced motion on
    // changes the values of a host that already exists.
    for (const auto& r : rows) {
        host.setReduceMotion(r.reduceMotion);
        EXPECT_EQ(host.slides(), r.slides) << r.reduceMotion;
        EXPECT_EQ(host.moveMs(), r.moveMs) << r.reduceMotion;
        EXPECT_EQ(host.moveEasing(), r.easing) << r.reduceMotion;
    }
}

// The sheet stays on screen with its answers while it leaves, and goes when
// it is out of sight; coming up again meanwhile gives a fresh one at once.
TEST(SurveyHost, KeepsALeavingSheetUntilItIsOutOfSight) {
    // Reduced motion drops the slide but still has a leaving time, so the sheet has to outlive the
    // dismissal in both modes.
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion);
        OwnedModel modelOwned(test::modelEnv());
        AppModel& model = *modelOwned;
        windows::SurveyHostView host(model);
        host.setReduceMotion(reduceMotion);
        listState(model).setSurveyShown(true);
        // A QPointer turns null when its object is destroyed, which lets the test see the sheet go
        // without owning it.
        QPointer<windows::SurveySheet> first = host.sheet();
        ASSERT_TRUE(first);
        first->chooseFeeling(QStringLiteral("Not disappointed"));
        first->dismiss();
        EXPECT_FALSE(host.shown());
        ASSERT_EQ(host.sheet(), first.data());
        EXPECT_EQ(host.sheet()->feeling(), QStringLiteral("Not disappointed"));

        listState(model).setSurveyShown(true);
        EXPECT_TRUE(host.shown());
        ASSERT_TRUE(host.sheet());
        EXPECT_NE(host.sheet(), first.data());
        EXPECT_EQ(host.sheet()->feeling(), QString());
        // The limit of 100 is below both move times, 200 and 700, so a replaced sheet that waited
        // out its leaving time would fail here.
        EXPECT_TRUE(test::spinUntil([&] { return first.isNull(); }, 100));

        QPointer<windows::SurveySheet> second = host.sheet();
        listState(model).setSurveyShown(false);
        // Halfway through, after 350 or 100 ms, the sheet has to be alive still. The wait after it
        // allows the full move time and 500 more, by which point both the sheet and the host's
        // pointer to it must be gone.
        QTest::qWait(host.moveMs() / 2);
        EXPECT_TRUE(second) << "gone before it was out of sight";
        EXPECT_TRUE(test::spinUntil([&] { return second.isNull() && !host.sheet(); }, host.moveMs() + 500));
    }
}

} // namespace
} // namespace brx
