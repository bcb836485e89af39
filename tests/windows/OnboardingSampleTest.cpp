// The sample morning and the voice pages of the first run: which sample
// cards show for the places and the role, the pretend send, the clock that
// must not make the cards again, and the voice kept as taught rules.

#include "windows/OnboardingSample.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/LocalCipher.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/records/Moment.h"
#include "model/records/WritingMemoryFile.h"
#include "tests/support/FakeSecretStore.h"
#include "tests/support/EdgeTravel.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ServedModel.h"
#include "tests/support/TempHome.h"
#include "windows/DraftPreview.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingName.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

// Tests the sample morning and the voice choice of the first run, first as plain functions over a
// hand-made demo day, then through page objects tied to a model. The card tests feed nine built
// cards to the choosing function and compare ids and texts. The page fixture loads the demo data
// and joins one flow and one page to the model, so a test can change the flow, the clock or the
// preferences and read the effect on the page. The voice tests press pills, compare the taught
// sentences that result, and finally load them back from disk.
Loop onboardingSampleCard(const char* id, Loop::Source source, Loop::Kind kind, double rank, bool drafted, const char* who,
                          const char* title) {
    // The "demo:" prefix is five characters long, and onboardingSampleIds cuts exactly that many,
    // so the two must change together.
    Loop l = test::loop(QStringLiteral("demo:") + QString::fromLatin1(id), kind, source);
    l.rank = rank;
    // A card without a draft holds nullopt rather than an empty string; the promise card's "Done"
    // title is tested on such a card.
    l.draft = drafted ? std::optional(QStringLiteral("Hi, yes.")) : std::nullopt;
    l.counterpart = QString::fromLatin1(who);
    l.title = QString::fromLatin1(title);
    l.isDemo = true;
    return l;
}

// The nine cards of the full demo day, in its order.
std::vector<Loop> onboardingSampleDemoDay() {
    using Kind = Loop::Kind;
    using Source = Loop::Source;
    // The list is deliberately not in rank order: linnea (2.4) stands before iben (2.9), while the
    // expected choices put iben first. A choice that just kept this order would fail the sales
    // case.
    return {
        onboardingSampleCard("rhona", Source::gmail, Kind::reply, 3.9, true, "Rhona Vale",
                             "Can you confirm the pilot start date?"),
        onboardingSampleCard("linnea", Source::gmail, Kind::reply, 2.4, true, "Linnea Hart",
                             "Feedback on the Q4 roadmap doc?"),
        onboardingSampleCard("iben", Source::gmail, Kind::reply, 2.9, true, "Iben Sorel",
                             "Are we still shipping Thursday?"),
        onboardingSampleCard("tove", Source::slack, Kind::reply, 2.6, true, "Tove Arden",
                             "Can we move the pricing page review to Thursday?"),
        onboardingSampleCard("pr482", Source::github, Kind::review, 2.7, false, "Iben Sorel",
                             "Add a dead-letter table to the retry queue"),
        onboardingSampleCard("maren", Source::gmail, Kind::followUp, 0, true, "Maren Holt", "Contract redlines"),
        onboardingSampleCard("promise", Source::granola, Kind::promise, 3.2, false, "Rhona Vale",
                             "Send the onboarding checklist"),
        onboardingSampleCard("agent-approval", Source::claudeCode, Kind::approval, 0, false, "Claude Code",
                             "Wants to run pnpm db:migrate"),
        onboardingSampleCard("agent-question", Source::claudeCode, Kind::question, 0, false, "Claude Code",
                             "Should the retry queue drop old events?"),
    };
}

// Reduces cards to their short ids in the given order, so one list comparison checks both which
// cards were chosen and how they are sorted.
QStringList onboardingSampleIds(const std::vector<Loop>& cards) {
    QStringList ids;
    for (const Loop& card : cards)
        ids << card.id.mid(5);
    return ids;
}

TEST(OnboardingSampleCards, PlacesAndRoleChooseTheCardsAndTheBestReplyLeads) {
    struct Case {
        QStringList picked;
        std::optional<WorkRole> role;
        QStringList ids;
        // Tells whether the cards come from the places picked or from the typical morning used
        // instead. The ids can't show this: the founder with every place and the founder with only
        // "linear" both get rhona, iben, tove.
        bool fromPicked;
    };
    // At most three cards are expected. For sales with email and meetings, rhona (3.9) leads, then
    // iben (2.9) and linnea (2.4) follow; the promise from the meetings is left out although its
    // rank is 3.2, so rank alone does not decide. With meetings alone the promise is all there is,
    // and the list is one card long.
    const Case cases[] = {
        {{"email", "slack", "meetings"}, WorkRole::founder, {"rhona", "iben", "tove"}, true},
        {{"email", "slack", "meetings"}, WorkRole::manager, {"rhona", "iben", "tove"}, true},
        // Rhona's reply leads although an engineer's order starts with reviews.
        {{"email", "slack", "github", "agents"}, WorkRole::engineer, {"rhona", "pr482", "agent-approval"}, true},
        {{"email", "meetings"}, WorkRole::sales, {"rhona", "iben", "linnea"}, true},
        {{"email"}, WorkRole::other, {"rhona", "iben", "linnea"}, true},
        {{"slack", "github", "agents"}, std::nullopt, {"tove", "pr482", "agent-approval"}, true},
        {{"meetings"}, WorkRole::founder, {"promise"}, true},
        // No demo card of the places picked, or nothing picked: a typical morning.
        {{"linear"}, WorkRole::founder, {"rhona", "iben", "tove"}, false},
        {{}, std::nullopt, {"rhona", "iben", "tove"}, false},
        // Every place keeps every card, yet they are the places picked.
        {{"email", "slack", "meetings", "github", "linear", "agents"}, WorkRole::founder, {"rhona", "iben", "tove"},
         true},
    };
    for (const Case& c : cases) {
        // The picked places label a failure; the founder and manager rows share a label, since the
        // role is not part of it.
        SCOPED_TRACE(c.picked.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(onboardingSampleIds(sampleCardsFrom(onboardingSampleDemoDay(), c.picked, c.role)), c.ids);
        EXPECT_EQ(sampleFromPickedPlaces(onboardingSampleDemoDay(), c.picked), c.fromPicked);
    }
    // Only meetings: the promise, without a draft, is marked done.
    const Loop promise = sampleCardsFrom(onboardingSampleDemoDay(), {QStringLiteral("meetings")}, std::nullopt).front();
    // The missing draft is checked first because the two texts below depend on this being a card
    // with nothing to send.
    EXPECT_EQ(promise.draft, std::nullopt);
    EXPECT_EQ(sampleSendTitle(promise), QStringLiteral("Done"));
    EXPECT_EQ(sampleSendHelp(promise), QStringLiteral("Try marking it done: it's only a sample (Return)"));
    // The first card of the demo day is Rhona's reply with a draft, the opposite case to the
    // promise.
    EXPECT_EQ(sampleSendTitle(onboardingSampleDemoDay().front()), QStringLiteral("Send"));

    EXPECT_EQ(samplePageDetail(false, false),
              QStringLiteral("Sample messages from a typical morning. Send the first reply."));
    // The three titles cover a named role, the role "other", which drops the role from the
    // sentence, and the state after sending, where the role no longer matters.
    EXPECT_EQ(samplePageTitle(WorkRole::founder, false), QStringLiteral("Here's a founder's morning with Brenvix."));
    EXPECT_EQ(samplePageTitle(WorkRole::other, false), QStringLiteral("Here's a morning with Brenvix."));
    EXPECT_EQ(samplePageTitle(WorkRole::engineer, true), QStringLiteral("That's the whole idea."));
}

TEST(OnboardingSampleCards, CardsLeftDropsOnlyTheSentCard) {
    // With no places and no role the choice is rhona, iben, tove, so the lead to drop is rhona.
    const auto cards = sampleCardsFrom(onboardingSampleDemoDay(), {}, std::nullopt);
    EXPECT_EQ(onboardingSampleIds(cardsLeft(cards, false)), onboardingSampleIds(cards));
    EXPECT_EQ(onboardingSampleIds(cardsLeft(cards, true)), (QStringList{"iben", "tove"}));
    // An empty list with the sent flag set must stay empty; there is no first card to drop.
    EXPECT_TRUE(cardsLeft({}, true).empty());
}

// Holds the model, the flow and the page in that order. Members are destroyed in reverse, so the
// page goes before the flow it was given, and the flow before the model it refers to; keep this
// order when adding members.
struct OnboardingSamplePageFixture : ::testing::Test {
    OwnedModel modelOwned{test::modelEnv()};
    AppModel& model = *modelOwned;
    OnboardingFlow flow{model};
    SamplePage page;
    // This is 08:00 UTC (28800 seconds past a multiple of 86400), so the sixty ticks of the clock
    // test stay inside one UTC day.
    const Timestamp start = Timestamp::fromUnixSeconds(1797580800);

    // The clock, the preferences and the demo data are set before the page gets its flow, so the
    // page starts from the finished state. The tests take builds() as their starting count after
    // this point.
    OnboardingSamplePageFixture() {
        test::setNow(model, start);
        coreState(model).savingStopped = true;
        coreState(model).mutatePrefs([](Preferences& p) {
            p.demoMode = true;
            p.role = QStringLiteral("founder");
        });
        loadDemoData(model);
        page.setFlow(&flow);
    }
};

// The lead card button is the pretend send: the flow remembers it and the
// model's copy of that sample closes as sent; nothing else changes.
TEST_F(OnboardingSamplePageFixture, SendingTheLeadSampleClosesTheModelsCopy) {
    ASSERT_TRUE(page.hasLead());
    // A copy, taken before the send, so the id and kind can still be compared once the page has no
    // lead.
    const Loop lead = page.cards().front();
    EXPECT_EQ(sentSampleCard(flow), std::nullopt);

    page.send();

    EXPECT_TRUE(flow.sampleSent());
    EXPECT_FALSE(page.hasLead());
    EXPECT_EQ(page.title(), QStringLiteral("That's the whole idea."));
    EXPECT_EQ(sentSampleCard(flow), lead.id);
    // The model's own copy is found by id. Its resolution depends on the kind of card: a reply
    // closes as "Sent", another kind as "Done".
    for (const Loop& card : coreState(model).loops()) {
        if (card.id != lead.id)
            continue;
        EXPECT_EQ(card.status, Loop::Status::done);
        EXPECT_EQ(card.resolution, lead.kind == Loop::Kind::reply ? QStringLiteral("Sent") : QStringLiteral("Done"));
    }
    // The rows after the lead stay where they were.
    EXPECT_EQ(page.others()->rowCount(), int(page.cards().size()) - 1);
}

// The clock ticks every second; the cards are made again only for a new
// day, so the list keeps its rows (and the send button its focus).
TEST_F(OnboardingSamplePageFixture, ClockTicksMakeNoCardsAgainUntilTheDayChanges) {
    // Kept as a starting count, because setting up the fixture may already have built the cards;
    // the test compares differences.
    const int builds = page.builds();
    // Three spies watch the list model and one the page, since a rebuild could show as a reset, as
    // rows taken out and put back, or as a plain change of the page.
    QSignalSpy resets(page.others(), &QAbstractItemModel::modelReset);
    QSignalSpy removed(page.others(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(page.others(), &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&page, &SamplePage::changed);
    for (int second = 1; second <= 60; ++second)
        list::advanceClock(model, Timestamp{start.seconds + second});
    EXPECT_EQ(page.builds(), builds);
    // Counts can't be negative, so a sum of zero means that none of the four signals came in sixty
    // ticks.
    EXPECT_EQ(resets.count() + removed.count() + inserted.count() + changed.count(), 0);

    // Exactly one day after the start: one more build, and still no reset of the list, which would
    // throw away the delegates and with them the focus.
    list::advanceClock(model, Timestamp{start.seconds + 86400});
    EXPECT_EQ(page.builds(), builds + 1);
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(OnboardingSamplePageFixture, PlacesRoleAndNameMakeTheCardsAgain) {
    // Each step below adds one to this count or leaves it alone, so the checks depend on the order
    // of the steps.
    const int builds = page.builds();
    flow.setShortcutTried(true); // another field of the flow
    EXPECT_EQ(page.builds(), builds);
    flow.setPicked({QStringLiteral("github")});
    EXPECT_EQ(page.builds(), builds + 1);
    coreState(model).mutatePrefs([](Preferences& p) { p.role = QStringLiteral("engineer"); });
    EXPECT_EQ(page.builds(), builds + 2);
    // Also checks the article: "an engineer's" here, against "a founder's" in the card test.
    EXPECT_EQ(page.title(), QStringLiteral("Here's an engineer's morning with Brenvix."));
    // The name arrives with a space and a line break around it. It causes one build, and the clean
    // "Dana" set next causes none, so the page compares the tidied name and not the raw
    // preference.
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral(" Dana\n"); });
    EXPECT_EQ(page.builds(), builds + 3);
    coreState(model).mutatePrefs([](Preferences& p) { p.firstName = QStringLiteral("Dana"); });
    EXPECT_EQ(page.builds(), builds + 3);
}

// On the page, the lead card's button holds the keyboard: Return sends the
// sample (the bar shows no Return button until then), and the lead card
// fades out moving off to the leading edge, its whole width. No QML
// warning.
TEST_F(OnboardingSamplePageFixture, ReturnOnThePageSendsTheSample) {
    // Declared before the component and the window object, so it is destroyed after them; QML
    // objects must not outlive their engine.
    QQmlEngine engine;
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& w) { warnings += w; });
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Brenvix
Window {
    id: shown
    width: 520; height: 470; visible: true
    required property OnboardingFlow flow
    OnboardingSamplePage { anchors.fill: parent; flow: shown.flow }
})",
                      QUrl(QStringLiteral("file:///sample-page.qml")));
    // The window declares its flow as a required property, so it has to be given at creation;
    // setting it afterwards would be too late and creation would fail.
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("flow"), QVariant::fromValue(&flow)}}));
    ASSERT_TRUE(made) << component.errorString().toStdString();
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    ASSERT_TRUE(window);
    window->requestActivate();
    // Focus inside a window takes effect once the window is active, so the key press has to wait
    // for this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QQuickItem* lead = window->findChild<QQuickItem*>(QStringLiteral("sampleLead"));
    ASSERT_TRUE(lead);
    // The key press is passed in as the action, so the card's movement is measured around it. The
    // click goes to the window, not to a button, which proves that the focus was already in the
    // right place.
    const test::Travel going = test::travelOf(lead, [&] { QTest::keyClick(window, Qt::Key_Return); }, test::Rest::before);

    EXPECT_TRUE(flow.sampleSent());
    // The distance is compared with a share of the card's own width, so the check holds if the
    // layout makes the card wider or narrower.
    EXPECT_GE(going.farthest.x(), test::kSeenShare * going.size.width());
    // Read last, so warnings from creation, from the key press and from the movement are all
    // reported, each as its own failure.
    for (const QQmlError& w : warnings)
        ADD_FAILURE() << w.toString().toStdString();
}

// One sample person through the first run: the sample page leads with the
// sample day's pilot mail, and the name page's preview, the voice page's
// words, its sample reply and the sample draft's head all name its sender.
TEST_F(OnboardingSamplePageFixture, TheSamplesNameOnePersonOnEveryPage) {
    ASSERT_TRUE(page.hasLead());
    const Loop lead = page.cards().front();
    EXPECT_EQ(lead.counterpart, u"Rhona Vale");
    // The shared sender is compared with the card from the demo data, so changing the name or
    // subject in one place without the other fails here.
    const SampleSender sender = sampleSender();
    EXPECT_EQ(sender.name, lead.counterpart);
    EXPECT_EQ(sender.subject, lead.title);
    EXPECT_TRUE(lead.draft->startsWith(u"Hi Rhona,"));

    OnboardingName name;
    name.setFlow(&flow);
    EXPECT_EQ(name.senderName(), lead.counterpart);
    EXPECT_EQ(name.senderSubject(), lead.title);

    EXPECT_TRUE(VoicePage::detail().contains(u"the reply to Rhona change"));
    // A default choice with an empty name still has to greet the same person; the name passed in
    // is the one who signs.
    EXPECT_TRUE(VoiceChoice{}.sampleReply(QString()).startsWith(u"Hi Rhona,\n"));
    EXPECT_TRUE(draftPreviewSpokenLabel(QStringLiteral("x")).startsWith(u"Sample draft to Rhona: "));
    // The sample day's other cards from her give the same address.
    for (const Loop& card : coreState(model).loops()) {
        if (card.counterpart == lead.counterpart) {
            EXPECT_EQ(card.counterpartEmail, lead.counterpartEmail) << card.id.toStdString();
        }
    }
}

TEST(OnboardingVoice, SampleReplyGoldens) {
    using V = VoiceChoice;
    // The spaces around " Dana " are gone in the signature, and the direct tone drops "Hi" from
    // the greeting. The extra parentheses keep the macro from splitting its arguments at the comma
    // inside the braces.
    EXPECT_EQ((V{V::Length::brief, V::Tone::direct}.sampleReply(QStringLiteral(" Dana "))),
              QStringLiteral("Rhona,\n\nConfirmed: we kick off Monday. Checklist coming today.\n\nDana"));
    // With no name given the reply is signed "Ilka", so the sample never ends without a signature.
    EXPECT_EQ((V{V::Length::fuller, V::Tone::warm}.sampleReply(QString())),
              QStringLiteral("Hi Rhona,\n\nThanks for checking in. Confirmed: the pilot kicks off Monday. I'll send "
                             "the calendar invite and the onboarding checklist today, and Tove is setting up your "
                             "team's accounts by Friday so everyone can sign in on day one.\n\nLooking forward to "
                             "it,\nIlka"));
    // A default choice gives the usual length with no tone: no thanks at the start and no closing
    // phrase before the name.
    EXPECT_EQ(V{}.sampleReply(QStringLiteral("Dana")),
              QStringLiteral("Hi Rhona,\n\nConfirmed: the pilot kicks off Monday. I'll send the invite and the "
                             "onboarding checklist today.\n\nDana"));
    EXPECT_EQ((V{V::Length::usual, V::Tone::polished}.sampleReply(QStringLiteral("Dana"))),
              QStringLiteral("Hi Rhona,\n\nThank you for following up. Confirmed: the pilot kicks off Monday. I'll "
                             "send the invite and the onboarding checklist today.\n\nBest regards,\nDana"));
}

TEST(OnboardingVoice, PillsEditTheTaughtRulesAndNothingElse) {
    // These sentences are what gets stored when a pill is chosen, so they must match the stored
    // rules letter for letter; own is a rule that no pill stands for.
    const QString brief = QStringLiteral("Keep replies to two or three sentences.");
    const QString fuller = QStringLiteral("Give a little more context than the bare answer, in full sentences.");
    const QString warm = QStringLiteral("Sound warm and friendly, with a quick thanks where it fits.");
    const QString direct = QStringLiteral("Be direct: lead with the answer and skip the pleasantries.");
    const QString own = QStringLiteral("Never use exclamation marks.");
    struct Case {
        const char* name;
        // nullopt means that nothing was ever taught, which the first row starts from.
        std::optional<TextList> taught;
        TextList removed;
        std::vector<std::pair<bool, const char*>> pills; // (length?, key)
        TextList wantTaught;
        TextList wantRemoved;
    };
    // The two kinds of pill differ on a second press: "short" twice keeps the short rule, while
    // the chosen "warm" again removes it. With both length rules taught, the choice reads as
    // short, so pressing "fuller" is a real change and leaves just fuller. A new rule goes to the
    // end, as in fuller, direct. Teaching direct again takes it off the removed list but leaves
    // own there.
    const Case cases[] = {
        {"short twice", std::nullopt, {}, {{true, "short"}, {true, "short"}}, {brief}, {}},
        {"both lengths read as short; fuller drops short", TextList{brief, fuller}, {}, {{true, "fuller"}},
         {fuller}, {}},
        {"just right drops the length, keeps the rest", TextList{brief, own, warm}, {}, {{true, "usual"}},
         {own, warm}, {}},
        {"the chosen tone again clears it, length stays", TextList{brief, warm}, {}, {{false, "warm"}}, {brief}, {}},
        {"a tone never changes the length", TextList{fuller}, {}, {{false, "direct"}}, {fuller, direct}, {}},
        {"another tone replaces the tone", TextList{warm}, {}, {{false, "direct"}}, {direct}, {}},
        {"a removed sentence comes back", std::nullopt, {direct, own}, {{false, "direct"}}, {direct}, {own}},
        {"an unknown key changes nothing", TextList{warm}, {}, {{true, "long"}, {false, "loud"}}, {warm}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each row, so no rule taught in one case reaches the next.
        OwnedModel modelOwned{test::modelEnv()};
        AppModel& model = *modelOwned;
        OnboardingFlow flow{model};
        VoicePage page;
        page.setFlow(&flow);
        // The rules are set after the page has its flow, so the presses must work on the rules as
        // they are now, not on those the page first saw.
        listState(model).mutateWriting([&](WritingMemory& m) {
            m.taught = c.taught;
            m.removedRules = c.removed;
        });
        for (const auto& [length, key] : c.pills) {
            if (length)
                page.chooseLength(QString::fromLatin1(key));
            else
                page.chooseTone(QString::fromLatin1(key));
        }
        // An absent list is compared as an empty one, so a failure prints a difference instead of
        // reading an empty optional.
        EXPECT_EQ(listState(model).writing().taught.value_or(TextList{}), c.wantTaught);
        EXPECT_EQ(listState(model).writing().removedRules, c.wantRemoved);
    }
}

// Saving needs the local data key, as the app has it.
class OnboardingVoiceSaved : public test::TempHome {
  protected:
    // The order matters: the temporary home must exist before dataHome() is read, and the key
    // cache is cleared and the fake secret store installed before the model is made, so no key
    // from an earlier test is used.
    void SetUp() override {
        TempHome::SetUp();
        LocalCipher::resetKeyCacheForTesting();
        secrets.install();
        folder = dataHome() + QStringLiteral("/Brenvix");
        served.emplace(nullptr, folder);
    }
    void TearDown() override {
        // The model goes first, while its folder and the secret store are still there; then the
        // cached key is dropped so that the next test starts without it.
        served.reset();
        LocalCipher::resetKeyCacheForTesting();
        TempHome::TearDown();
    }
    test::FakeSecretStore secrets;
    QString folder;
    // Optional so that the model is made in SetUp, after the home and the secrets are ready, and
    // not together with the fixture.
    std::optional<test::ServedModel> served;
};

TEST_F(OnboardingVoiceSaved, TheChoiceIsReadFromTheTaughtRulesAndSaved) {
    AppModel& model = *served->model;
    OnboardingFlow flow{model};
    VoicePage page;
    page.setFlow(&flow);
    EXPECT_TRUE(voiceIsPlain(model));
    EXPECT_EQ(page.length(), QStringLiteral("usual"));
    // An empty tone means that none is chosen, while the length always has a value and starts at
    // "usual".
    EXPECT_EQ(page.tone(), QString());

    // A rule taught elsewhere shows as the choice.
    QSignalSpy changed(&page, &VoicePage::changed);
    listState(model).mutateWriting([](WritingMemory& m) {
        m.teach(QStringLiteral("Sound warm and friendly, with a quick thanks where it fits."));
    });
    // At least one signal is required rather than exactly one, so the page is free to announce a
    // change in more than one step.
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(page.tone(), QStringLiteral("warm"));
    EXPECT_FALSE(voiceIsPlain(model));

    page.chooseLength(QStringLiteral("short"));
    // Loaded from the folder right after the press, with no wait in between: the choice has to be
    // on disk when chooseLength returns.
    const WritingMemory saved = WritingMemoryFile::load(folder);
    EXPECT_EQ(saved.taught, listState(model).writing().taught);
    // The saved rules hold the warm tone taught earlier as well as the new short length, so saving
    // one choice has not lost the other.
    EXPECT_EQ(VoiceChoice::fromTaught(saved.taught),
              (VoiceChoice{VoiceChoice::Length::brief, VoiceChoice::Tone::warm}));
}

} // namespace
} // namespace brx::windows
