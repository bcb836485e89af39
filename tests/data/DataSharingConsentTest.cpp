// The data-sharing agreement: what each state allows, and how agreeing,
// "Not now", the notice's appearance and withdrawing move between states.

#include "data/ContextSearch.h"
#include "data/DataSharing.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/CardWork.h"
#include "platform/UserDefaults.h"
#include "tests/support/ModelEnv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace brx {
namespace {

// Checks the consent functions in data:: against preferences, in three ways. A table sets the
// stored state directly and compares what is allowed, due and reported. The Consent fixture
// instead runs the actions (agree, put off, mark as shown, withdraw) under a clock set by hand,
// then reads the preferences and looks for a written defaults file. A last test reads the list of
// changes by version. Version 9 is the one that agreeing records; an older or absent version
// leaves the agreement standing, but search waits for the notice.
constexpr double kWeek = 604800;

// With never, neither date is written, so that row starts from a model that has neither agreed nor
// withdrawn.
enum class State { never, agreed, withdrawn };

// One stored state and the answers expected for it. The fields allowed and noticeDue are
// independent: version 5 with the notice shown expects both to be true, because showing the notice
// starts search but does not bring the agreement up to date.
struct PredicateCase {
    const char* name;
    State state;
    std::optional<qint64> version;
    bool noticeShown;
    bool allowed;
    bool noticeDue;
    const char* status;
};

const char* const kAllowed = "Agents can search who, when and what about, and read the text of what they find, which "
                             "goes to their model provider.";
const char* const kNeedsNotice = "Starts once Brenvix shows you the notice of its updated policy.";
const char* const kNeedsAgreement = "Starts once you agree to the Terms and Privacy Policy.";

class ConsentPredicates : public ::testing::TestWithParam<PredicateCase> {};

// Writes the row straight into the preferences instead of calling the actions, so a mistake in
// agreeing or withdrawing can't hide one in the predicates. Demo mode is off at first because it
// would hide the notice, and is turned on at the end to check just that.
TEST_P(ConsentPredicates, FollowTheStateAndTheVersion) {
    const PredicateCase& c = GetParam();
    OwnedModel modelOwned(test::modelEnv());
    AppModel& model = *modelOwned;
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.demoMode = false;
        if (c.state == State::agreed)
            p.dataSharingAgreedAt = Timestamp{1000};
        if (c.state == State::withdrawn)
            p.dataSharingWithdrawnAt = Timestamp{2000};
        // Written whatever the state is; the never and withdrawn rows carry no version, the same
        // as withdrawing leaves behind.
        p.dataSharingVersion = c.version;
        if (c.noticeShown)
            p.contextNoticeShownAt = Timestamp{1500};
    });
    EXPECT_EQ(data::dataSharingAgreed(model), c.state == State::agreed);
    EXPECT_EQ(data::contextSearchAllowed(model), c.allowed);
    EXPECT_EQ(data::policyNoticeDue(model), c.noticeDue);
    EXPECT_EQ(data::contextSearchStatus(model), QString::fromUtf8(c.status));
    // Samples hide the notice for every agreement.
    coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_FALSE(data::policyNoticeDue(model));
}

// The withdrawn row has the notice shown and is still refused, so an earlier appearance can't
// stand in for an agreement. Version 8 without the notice waits, while version 9 is allowed at
// once with no notice due: the boundary lies between those two.
INSTANTIATE_TEST_SUITE_P(
    States, ConsentPredicates,
    ::testing::Values(PredicateCase{"never", State::never, std::nullopt, false, false, false, kNeedsAgreement},
                      PredicateCase{"withdrawn", State::withdrawn, std::nullopt, true, false, false, kNeedsAgreement},
                      PredicateCase{"agreedNoVersion", State::agreed, std::nullopt, false, false, true, kNeedsNotice},
                      PredicateCase{"agreedNoVersionShown", State::agreed, std::nullopt, true, true, true, kAllowed},
                      PredicateCase{"agreed5", State::agreed, 5, false, false, true, kNeedsNotice},
                      PredicateCase{"agreed5Shown", State::agreed, 5, true, true, true, kAllowed},
                      PredicateCase{"agreed8", State::agreed, 8, false, false, true, kNeedsNotice},
                      PredicateCase{"agreed9", State::agreed, 9, false, true, false, kAllowed}),
    [](const auto& info) { return std::string(info.param.name); });

// Gives the action tests a model whose preferences are saved to a file in a temporary directory.
// The member order matters: defaults takes its path from dir, and the model is given a pointer to
// defaults, so the model must be destroyed first, then defaults, then the directory.
struct Consent : ::testing::Test {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    ModelHolder model;
    Consent() {
        AppModelEnv env = test::modelEnv();
        env.defaults = &defaults;
        model = makeModel(env);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        // Turning demo mode off may itself have written the file. Removing it lets saved() speak
        // for what the test does next.
        forgetSaves();
    }
    const Preferences& prefs() const { return coreState(*model).prefs(); }
    void at(Timestamp t) { test::setNow(*model, t); }
    // Tells only that the file exists, not when it was written, so a test that checks for a second
    // save must call forgetSaves() in between.
    bool saved() const { return QFile::exists(defaults.filePath()); }
    void forgetSaves() { QFile::remove(defaults.filePath()); }
};

TEST_F(Consent, AgreeingTwiceKeepsTheFirstDateAndSavesNothing) {
    at(Timestamp{10000});
    data::agreeToDataSharing(*model);
    EXPECT_TRUE(saved());
    EXPECT_EQ(prefs().dataSharingAgreedAt, Timestamp{10000});
    EXPECT_EQ(prefs().dataSharingVersion, 9);
    forgetSaves();
    // The clock moves on so that a second stamp would show: the date would read 20000 instead of
    // 10000.
    at(Timestamp{20000});
    data::agreeToDataSharing(*model);
    EXPECT_EQ(prefs().dataSharingAgreedAt, Timestamp{10000});
    EXPECT_FALSE(saved());
}

// An agreement to version 8 counts as a new one here: the date moves from 100 to 5000 and the
// version becomes 9. The hiding date lies far beyond 5000, so it is checked to be cleared;
// otherwise the notice could be absent merely because it was still put off.
TEST_F(Consent, AgreeingAtAnOlderVersionRestampsAndShowsTheNoticeNoMore) {
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{100};
        p.dataSharingVersion = 8;
        p.policyNoticeHiddenUntil = Timestamp{1e9};
    });
    at(Timestamp{5000});
    data::agreeToDataSharing(*model);
    EXPECT_EQ(prefs().dataSharingAgreedAt, Timestamp{5000});
    EXPECT_EQ(prefs().dataSharingVersion, 9);
    EXPECT_FALSE(prefs().policyNoticeHiddenUntil.has_value());
    EXPECT_FALSE(data::policyNoticeDue(*model));
}

// The end of the week is inclusive: put off at 36000, the notice is still hidden at 640799.999 and
// due at 640800. Putting it off leaves version 5 in place, which is why it comes due again.
TEST_F(Consent, NotNowHidesTheNoticeForExactlyAWeek) {
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{100};
        p.dataSharingVersion = 5;
    });
    const Timestamp tenOClock{36000};
    at(tenOClock);
    data::askAgainInAWeek(*model);
    EXPECT_TRUE(saved());
    EXPECT_EQ(prefs().dataSharingVersion, 5) << "the agreement stays";
    at(tenOClock + kWeek - 0.001);
    EXPECT_FALSE(data::policyNoticeDue(*model));
    at(tenOClock + kWeek);
    EXPECT_TRUE(data::policyNoticeDue(*model));
}

// Marking the notice as shown stamps the time once, and that stamp is what opens search for
// version 5. The second call at 8000 must leave 7000 standing.
TEST_F(Consent, TheNoticeOnScreenLetsSearchStartForAnOlderAgreement) {
    coreState(*model).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{100};
        p.dataSharingVersion = 5;
    });
    at(Timestamp{7000});
    EXPECT_FALSE(data::contextSearchAllowed(*model));
    data::markPolicyNoticeShown(*model);
    EXPECT_EQ(prefs().contextNoticeShownAt, Timestamp{7000});
    EXPECT_TRUE(data::contextSearchAllowed(*model));
    at(Timestamp{8000});
    data::markPolicyNoticeShown(*model);
    EXPECT_EQ(prefs().contextNoticeShownAt, Timestamp{7000}) << "the first appearance counts";

    // In samples the notice is not due, so showing it records nothing.
    OwnedModel demoOwned(test::modelEnv());
    // A second model is needed because the fixture's has demo mode off. It has an agreement
    // without a version, which would make the notice due outside demo mode, so demo mode alone
    // accounts for the missing stamp.
    AppModel& demo = *demoOwned;
    coreState(demo).mutatePrefs([](Preferences& p) {
        p.dataSharingAgreedAt = Timestamp{100};
        p.demoMode = true;
    });
    data::markPolicyNoticeShown(demo);
    EXPECT_FALSE(coreState(demo).prefs().contextNoticeShownAt.has_value());
}

// Withdrawing clears both the date and the version, so agreeing again is a fresh agreement and not
// a repeat that changes nothing. It must also clear the withdrawal date, after which search is
// allowed at once.
TEST_F(Consent, WithdrawingEndsSearchAndAgreeingAgainClearsTheWithdrawal) {
    at(Timestamp{100});
    data::agreeToDataSharing(*model);
    ASSERT_TRUE(data::contextSearchAllowed(*model));
    at(Timestamp{200});
    data::withdrawDataSharing(*model);
    EXPECT_FALSE(prefs().dataSharingAgreedAt.has_value());
    EXPECT_FALSE(prefs().dataSharingVersion.has_value());
    EXPECT_EQ(prefs().dataSharingWithdrawnAt, Timestamp{200});
    EXPECT_FALSE(data::contextSearchAllowed(*model));
    EXPECT_EQ(data::contextSearchStatus(*model), QString::fromUtf8(kNeedsAgreement));
    data::agreeToDataSharing(*model);
    EXPECT_FALSE(prefs().dataSharingWithdrawnAt.has_value());
    EXPECT_TRUE(data::contextSearchAllowed(*model));
}

// The agreement is made first so that the managed value is what holds search back. The hook
// answers by key, and no value means the organisation has no say on that key.
TEST_F(Consent, TheOrganisationCanForceSearchOff) {
    data::agreeToDataSharing(*model);
    listState(*model).managed = [](const QString& key) -> std::optional<bool> {
        if (key == QStringLiteral("ContextSearch"))
            return false;
        return std::nullopt;
    };
    EXPECT_FALSE(data::contextSearchAllowed(*model));
    EXPECT_EQ(data::contextSearchStatus(*model),
              QStringLiteral("Off, as your organization set it. Nothing is indexed, and no chats are kept."));
    // A managed true lifts the block but does not override the user's own switch: with
    // contextSearch off, the status is the user's "Off" text and not the organisation's.
    listState(*model).managed = [](const QString&) -> std::optional<bool> { return true; };
    EXPECT_TRUE(data::contextSearchAllowed(*model));
    coreState(*model).mutatePrefs([](Preferences& p) { p.contextSearch = false; });
    EXPECT_EQ(data::contextSearchStatus(*model),
              QStringLiteral("Off. Nothing is indexed, and the index and chats it kept are deleted."));
}

// The argument is the version already agreed to, and the result holds what came after it. From 8
// one entry remains; from 9, or from a number beyond it such as 12, the list is empty.
TEST(ConsentChanges, ListWhatEachLaterVersionAdded) {
    EXPECT_EQ(data::dataSharingChanges(1).size(), 8);
    // Asserted rather than expected, since the next line reads the first entry and must not run on
    // an empty list.
    ASSERT_EQ(data::dataSharingChanges(8).size(), 1);
    EXPECT_TRUE(data::dataSharingChanges(8)[0].startsWith(QStringLiteral("Brenvix keeps a search index")));
    EXPECT_TRUE(data::dataSharingChanges(9).isEmpty());
    EXPECT_TRUE(data::dataSharingChanges(12).isEmpty());
}

} // namespace
} // namespace brx
