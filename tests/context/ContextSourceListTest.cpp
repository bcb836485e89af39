/*
 * Checks which live sources contextSources builds from the state of the model, in which order, and
 * what the calendar and card sources then hold. The list is made afresh on each call from
 * accounts, secrets, preferences and the layer, so a test changes the state and asks again.
 * Sources over the app's own data are present even with nothing connected; the others depend on
 * their connection. A list set on the layer takes the place of all this.
 */
#include "context/CalendarContextSource.h"
#include "context/CardContextSource.h"
#include "context/ContextLayer.h"
#include "context/ContextSourceList.h"

#include "foundation/APIError.h"
#include "foundation/Keychain.h"
#include "foundation/Timestamp.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "tests/support/Async.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace brx {
namespace context_source_list_test {
namespace {

using Source = ContextItem::Source;

Meeting meeting(const char* id) {
    Meeting m;
    m.id = QString::fromUtf8(id);
    m.title = QStringLiteral("Budget");
    m.start = Timestamp{800'000'000};
    m.end = Timestamp{800'003'600};
    return m;
}

// Searches with no text, so a source gives all it holds up to the limit of 50, in its own order. A
// source missing from the list also gives an empty result, so an empty vector alone doesn't prove
// that the source is there.
std::vector<QString> keysOf(AppModel& model, Source source) {
    for (const auto& s : context::contextSources(model))
        if (s->id() == source) {
            ContextQuery q;
            q.limit = 50;
            std::vector<QString> keys;
            const auto items = test::finish(s->search(q, {}));
            for (const ContextItem& i : items.value())
                keys.push_back(i.key);
            return keys;
        }
    return {};
}

class ContextSourceListTest : public ::testing::Test {
  public:
    // Also called by hand between table rows. It turns the sample day off and installs a new layer
    // with no list of its own, which is what lets contextSources build the usual one.
    void SetUp() override {
        coreState(model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        agentsState(model).contextLayer = std::make_shared<ContextLayer>();
    }
    std::vector<Source> ids() {
        std::vector<Source> out;
        for (const auto& s : context::contextSources(model))
            out.push_back(s->id());
        return out;
    }
    // Two Google accounts still lead to a single gmail source. The Drive account repeats the first
    // address in other letter case, and Drive is expected in the list all the same.
    void connectEverything() {
        sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("Me@Firm.example")),
                                               test::googleAccount(QStringLiteral("other@firm.example"))});
        sourcesState(model).setDriveAccounts({QStringLiteral("me@firm.example")});
        sourcesState(model).setSecrets({{QString(Keychain::slackUserToken), QStringLiteral("xoxp-1")}});
        sourcesState(model).slackIdentity = SlackIdentity{QStringLiteral("U1"), QStringLiteral("T1"),
                                                          QStringLiteral("https://t1.slack.com/")};
    }
    // Declared before the reference, which is bound to the object it owns.
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
};

// Calendar, card and meeting come first and in that order, followed by gmail, drive and slack
// where connected. The comparison is on whole vectors, so a changed order fails as much as a
// missing source.
TEST_F(ContextSourceListTest, TheSourcesPresentInTheirFixedOrder) {
    struct Row {
        const char* what;
        std::function<void(ContextSourceListTest&)> setUp;
        std::vector<Source> ids;
    };
    const Row rows[] = {
        {"nothing connected", [](ContextSourceListTest&) {}, {Source::calendar, Source::card, Source::meeting}},
        {"Google, Drive and Slack", [](ContextSourceListTest& t) { t.connectEverything(); },
         {Source::calendar, Source::card, Source::meeting, Source::gmail, Source::drive, Source::slack}},
        {"the sample day asks only what the app holds",
         [](ContextSourceListTest& t) {
             // Everything is connected before the sample day is turned on, so the preference alone
             // accounts for the missing gmail, drive and slack.
             t.connectEverything();
             coreState(t.model).mutatePrefs([](Preferences& p) { p.demoMode = true; });
         },
         {Source::calendar, Source::card, Source::meeting}},
        {"a Slack token without the identity",
         [](ContextSourceListTest& t) {
             t.connectEverything();
             // The token is still in the secrets here, which shows that Slack needs the identity
             // too. Drive leaves with its own account list even though the Google accounts remain.
             sourcesState(t.model).slackIdentity.reset();
             sourcesState(t.model).setDriveAccounts({});
         },
         {Source::calendar, Source::card, Source::meeting, Source::gmail}},
    };
    for (const Row& row : rows) {
        // All rows share one model, so each has to start clean. SetUp resets the preference and
        // the layer, and the next four lines drop accounts, secrets and identity; without them a
        // row would inherit the connections of the one before.
        SetUp();
        sourcesState(model).setGoogleAccounts({});
        sourcesState(model).setDriveAccounts({});
        sourcesState(model).setSecrets({});
        sourcesState(model).slackIdentity.reset();
        row.setUp(*this);
        EXPECT_EQ(ids(), row.ids) << row.what;
    }
}

// Of the four loops the handoff and the finished one become cards, in the order they were set. The
// claudeCode question and the demo loop give none, so being done doesn't remove a card but being a
// sample does.
TEST_F(ContextSourceListTest, CardsAndCalendarEventsTheSourcesHold) {
    Loop question = test::loop(QStringLiteral("q"), Loop::Kind::question, Loop::Source::claudeCode);
    Loop handoff = test::loop(QStringLiteral("h"), Loop::Kind::handoff, Loop::Source::cursor);
    Loop done = test::loop(QStringLiteral("d"));
    done.status = Loop::Status::done;
    Loop sample = test::loop(QStringLiteral("s"));
    sample.isDemo = true;
    coreState(model).setLoops({question, handoff, done, sample});
    EXPECT_EQ(keysOf(model, Source::card), (std::vector<QString>{QStringLiteral("card:h"), QStringLiteral("card:d")}));

    // Without meetings by account, the day's meetings go under the first
    // account's address.
    sourcesState(model).setGoogleAccounts({test::googleAccount(QStringLiteral("me@firm.example"))});
    coreState(model).setMeetings({meeting("m1")});
    EXPECT_EQ(keysOf(model, Source::calendar), std::vector<QString>{QStringLiteral("cal:me@firm.example:m1")});
    // Once meetings by account exist they replace the day's meetings and aren't added to them: m1
    // is gone and m2 appears under its own account.
    dayState(model).meetingsByAccount = {{QStringLiteral("work@firm.example"), {meeting("m2")}}};
    EXPECT_EQ(keysOf(model, Source::calendar), std::vector<QString>{QStringLiteral("cal:work@firm.example:m2")});
}

// Even with everything connected, the layer's list is used whole and nothing is added to it.
// ContextSearchingTest relies on this to put its own sources in place.
TEST_F(ContextSourceListTest, TheLayersOwnListStandsInstead) {
    connectEverything();
    // Built over no loops at all, the source is still listed: presence in the list doesn't depend
    // on having items.
    agentsState(model).contextLayer->sources =
        ContextSourceList{std::make_shared<CardsContextSource>(std::vector<Loop>{})};
    EXPECT_EQ(ids(), std::vector<Source>{Source::card});
}

} // namespace
} // namespace context_source_list_test
} // namespace brx
