/*
 * Checks how the first run finds people to put first: the suggestions drawn from the week's cards
 * and meetings, the chips and closing sentence for those chosen, and the move of a person between
 * the two rows. The helpers build cards and meetings, the tests put them into the model's core and
 * day state, and the people functions or a PeoplePage are then read from that model. Chosen people
 * live in the preferences as keys, and the page follows them. The last test loads the real QML
 * pages against a local fake server to see that markup in outside texts is not fetched.
 */
#include "windows/OnboardingPeople.h"
#include "windows/PersonChipRows.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/ModelRuns.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "people/WeekPeople.h"
#include "tests/support/FakeHttpServer.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ServedModel.h"
#include "tests/support/Text.h"
#include "windows/OnboardingConnect.h"
#include "windows/OnboardingFlow.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::windows {
namespace {

QString peopleTestText(const char* s) { return QString::fromUtf8(s); }

// Without `address` the card's counterpart is known by name alone, which matters to the tests:
// such a person gets a "name:" key and is kept apart from one with an address.
Loop peopleTestCard(const char* id, const char* name, const char* address = nullptr,
                    Loop::Source source = Loop::Source::gmail, Loop::Kind kind = Loop::Kind::reply) {
    Loop l = test::loop(QString::fromLatin1(id), kind, source);
    l.counterpart = QString::fromUtf8(name);
    if (address)
        l.counterpartEmail = QString::fromUtf8(address);
    return l;
}

// Takes name and address pairs; an empty name is passed on as it is, for the case of an attendee
// who must not be counted. The start is fixed, so the result does not depend on the clock.
Meeting peopleTestMeeting(const char* id, std::initializer_list<std::pair<const char*, const char*>> people) {
    Meeting m = test::halfHourMeeting(QString::fromLatin1(id), Timestamp{800000000});
    for (const auto& [name, address] : people) {
        Meeting::Attendee a;
        a.name = QString::fromUtf8(name);
        a.email = QString::fromUtf8(address);
        m.attendees.push_back(a);
    }
    return m;
}

QStringList peopleTestNames(const std::vector<Person>& people) {
    QStringList names;
    for (const Person& p : people)
        names.append(p.name);
    return names;
}

// A week of cards and meetings: Rhona three times (two cards, one meeting),
// Tove twice, Iben and Zed once each (Iben met first); the samples, the
// agents, the recaps, blank names and the user are not counted.
void peopleTestWeek(AppModel& model) {
    connectedAddresses(model) = {QStringLiteral("me@own.com")};
    Loop sample = peopleTestCard("s", "Sam Sample", "sam@x.com");
    sample.isDemo = true;
    // Rhona's two cards spell her address with different capitals and still count as one person.
    // Iben has no address and is counted by name. The blank name has a usable address, yet that is
    // not enough to suggest someone.
    coreState(model).setLoops({
        peopleTestCard("1", "Rhona Vale", "Rhona@X.com"),
        sample,
        peopleTestCard("2", "Iben Sorel"),
        peopleTestCard("3", "Claude Code", nullptr, Loop::Source::claudeCode, Loop::Kind::question),
        peopleTestCard("4", "Recap Person", "recap@x.com", Loop::Source::granola, Loop::Kind::recap),
        peopleTestCard("5", "  ", "blank@x.com"),
        peopleTestCard("6", "Rhona Vale", "rhona@x.com"),
    });
    // In the meeting Rhona goes by "Rhona" alone and is matched by her address. Tove stands twice
    // in the first meeting but counts once for it, so the second meeting brings her to two and
    // keeps her behind Rhona.
    dayState(model).setWeekMeetings({
        peopleTestMeeting("m1", {{"Tove Arden", "tove@acme.com"},
                                 {"Me", "ME@own.com"},
                                 {"Rhona", "rhona@x.com"},
                                 {"", "nameless@x.com"},
                                 {"Tove Arden", "tove@acme.com"}}),
        peopleTestMeeting("m2", {{"Tove Arden", "tove@acme.com"}, {"Zed Quist", "zed@q.com"}}),
    });
}

TEST(OnboardingPeople, TheWeekGivesItsThreeMostMetPeopleMinusThoseAlreadyFirst) {
    test::ServedModel w;
    AppModel& m = *w.model;
    // Demo mode would empty the suggestions, as the end of this test checks, so it is turned off
    // first.
    coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = false; });

    // One person is no suggestion at all.
    coreState(m).setLoops({peopleTestCard("1", "Rhona Vale", "rhona@x.com")});
    EXPECT_TRUE(people::peopleFromYourWeek(m).empty());

    peopleTestWeek(m);
    // Most met comes first: Rhona with three, then Tove with two. Iben and Zed tie at one, and the
    // third and last place goes to Iben.
    EXPECT_EQ(peopleTestNames(people::peopleFromYourWeek(m)),
              QStringList({QStringLiteral("Rhona Vale"), QStringLiteral("Tove Arden"), QStringLiteral("Iben Sorel")}));
    EXPECT_EQ(peopleTestNames(prioritySuggestions(m)).size(), 3);

    // Rhona by her address, Tove by her company: only Iben is left.
    coreState(m).mutatePrefs([](Preferences& p) {
        p.priorityPeople = {QStringLiteral("rhona@x.com"), QStringLiteral("org:acme.com")};
    });
    EXPECT_EQ(peopleTestNames(prioritySuggestions(m)), QStringList({QStringLiteral("Iben Sorel")}));

    // The same week and the same chosen people as above, so the empty result is due to demo mode
    // alone.
    coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = true; });
    EXPECT_TRUE(prioritySuggestions(m).empty());
}

TEST(OnboardingPeople, TheClosingSentenceNamesCompaniesAndFirstNamesAsTheLocaleLists) {
    // A person is named by the first word with a capital, so "iben sorel" gives "Iben", while an
    // entry with a company domain keeps its name whole. The American list has a comma before "and"
    // and the British one has none.
    const std::vector<Person> first{
        {QStringLiteral("Rhona Vale"), QStringLiteral("rhona@x.com"), std::nullopt},
        {QStringLiteral("Acme"), std::nullopt, QStringLiteral("acme.com")},
        {QStringLiteral("iben sorel"), std::nullopt, std::nullopt},
    };
    EXPECT_EQ(priorityNamesText(first, QLocale(QLocale::English, QLocale::UnitedStates)), u"Rhona, Acme, and Iben");
    EXPECT_EQ(priorityNamesText(first, QLocale(QLocale::English, QLocale::UnitedKingdom)), u"Rhona, Acme and Iben");
    EXPECT_EQ(priorityNamesText({first[1]}, QLocale(QLocale::English, QLocale::UnitedStates)), u"Acme");

    // The chips: a known person for a name key, a company by its label, an
    // address as it is.
    test::ScopedLocale english;
    test::ServedModel w;
    AppModel& m = *w.model;
    // The three shapes a stored key can have: "org:" with a domain, "name:" with a lower-case
    // name, and a bare address. Their order here is the order of the chips.
    coreState(m).mutatePrefs([](Preferences& p) {
        p.demoMode = false;
        p.priorityPeople = {QStringLiteral("org:acme.com"), QStringLiteral("name:tove arden"),
                            QStringLiteral("zed@q.com")};
    });
    // The name key holds no capitals and no address; this card supplies both, so the chip reads
    // "Tove Arden" and carries her address.
    coreState(m).setLoops({peopleTestCard("1", "Tove Arden", "tove@x.com")});
    const std::vector<Person> chosen = people::priorityPersons(m);
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_EQ(peopleTestNames(chosen),
              QStringList({QStringLiteral("Acme"), QStringLiteral("Tove Arden"), QStringLiteral("zed@q.com")}));
    EXPECT_EQ(chosen[1].email, QStringLiteral("tove@x.com"));

    OnboardingFlow flow(m);
    PeoplePage page;
    page.setFlow(&flow);
    ASSERT_EQ(page.chips()->rows().size(), 3u);
    EXPECT_EQ(page.chips()->rows()[2].key, u"zed@q.com");
    EXPECT_EQ(page.closing(), u"Acme, Tove, and Zed first, from now on.");
    coreState(m).mutatePrefs([](Preferences& p) { p.priorityPeople.clear(); });
    EXPECT_EQ(page.closing(), u"Skip it if nobody comes to mind. Star anyone on their card later.");
}

TEST(OnboardingPeople, TappingASuggestionPutsThatVeryPersonFirst) {
    // Dana from Slack by name only and Dana from mail with an address.
    test::ServedModel w;
    AppModel& m = *w.model;
    coreState(m).mutatePrefs([](Preferences& p) { p.demoMode = false; });
    // Three cards but two suggestions: the two Slack cards join into one person known by name, and
    // the card with an address stays separate. The joined one has two cards and so comes first, at
    // index 0.
    coreState(m).setLoops({peopleTestCard("1", "Dana Reyes", nullptr, Loop::Source::slack),
                           peopleTestCard("2", "Dana Reyes", nullptr, Loop::Source::slack),
                           peopleTestCard("3", "Dana Reyes", "dana@x.com")});
    OnboardingFlow flow(m);
    PeoplePage page;
    page.setFlow(&flow);
    // Writes each row as its name, its `pick` and, while it fades out, "leaving". A `pick` of -1
    // marks a chip that cannot be tapped as a suggestion.
    const auto shown = [](const PersonChipRows& rows) {
        QStringList out;
        for (const PersonChipRow& row : rows.rows())
            out << row.name + u' ' + QString::number(row.pick) + (row.leaving ? QStringLiteral(" leaving") : QString());
        return out;
    };
    ASSERT_EQ(shown(*page.suggestions()), (QStringList{"Dana Reyes 0", "Dana Reyes 1"}));
    // The id is kept before the tap because `pick` turns to -1 afterwards; the id is what still
    // names the row when its fade ends.
    const QString first = page.suggestions()->rows()[0].id;
    page.putFirst(0);
    // Her own key, not the address a typed name would have found; it
    // answers for every Dana Reyes, so both leave the suggestions: each
    // fades out where it stood, no longer to be tapped, while her chip
    // comes among the chosen.
    EXPECT_EQ(coreState(m).prefs().priorityPeople, TextList{QStringLiteral("name:dana reyes")});
    EXPECT_EQ(shown(*page.suggestions()), (QStringList{"Dana Reyes -1 leaving", "Dana Reyes -1 leaving"}));
    EXPECT_EQ(shown(*page.chips()), QStringList{"Dana Reyes -1"});
    // A leaving row stays in the list until the view reports that its fade has ended. Each report
    // removes one row, so the other Dana remains until her own id is given.
    page.suggestions()->exitEnded(first);
    EXPECT_EQ(page.suggestions()->rows().size(), 1u);
    page.suggestions()->exitEnded(page.suggestions()->rows()[0].id);
    EXPECT_TRUE(page.suggestions()->rows().empty());

    // Taken out again, her chip fades out with her name, and she is
    // offered again as a chip that comes.
    page.takeOut(QStringLiteral("name:dana reyes"));
    EXPECT_EQ(shown(*page.chips()), QStringList{"Dana Reyes -1 leaving"});
    // The suggestions are worked out from the cards again, so both people return with their old
    // indices 0 and 1 and can be tapped once more.
    EXPECT_EQ(shown(*page.suggestions()), (QStringList{"Dana Reyes 0", "Dana Reyes 1"}));
}

// Names, addresses and problem texts that hold markup are drawn as text:
// loading the pages asks the fake for nothing.
TEST(OnboardingPagesMarkup, ImagesInOutsideTextsFetchNothing) {
    test::ServedModelWithSecrets w;
    AppModel& m = *w.model;
    // The image points at the fake server itself, so a text drawn as markup would leave a request
    // there that the end of the test can see.
    const QString image = peopleTestText("<img src=\"%1\">").arg(w.server.url(QStringLiteral("/x")).toString());
    coreState(m).mutatePrefs([&](Preferences& p) {
        p.demoMode = false;
        p.glassSea = false;
        p.priorityPeople = {QStringLiteral("name:") + image};
    });
    coreState(m).setLoops({peopleTestCard("1", "a", "a@x.com"), peopleTestCard("2", "b", "b@x.com")});
    coreState(m).mutateLoops(
        [&](std::vector<Loop>& loops) { loops[0].counterpart = image + QStringLiteral(" Vale"); });
    recordProblem(m, image + QStringLiteral(" went wrong"), ErrorSource{ErrorSource::Kind::googleSignIn, {}});

    OnboardingFlow flow(m);
    flow.setPicked({QStringLiteral("email")});
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QList<QQmlError> warnings;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError>& list) { warnings += list; });
    // Creates the page at a real size, lets it run and destroys it on return, so each call starts
    // afresh with the model as it then is. The ASSERT leaves the lambda only, not the test.
    const auto load = [&](const char* type) {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import QtQuick\nimport Brenvix\n") + type + " { width: 520; height: 470 }",
                          QUrl(QStringLiteral("qrc:/test/Page.qml")));
        const std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("flow"), QVariant::fromValue(&flow)}}));
        ASSERT_TRUE(view) << test::str(component.errorString());
        // Images load asynchronously, so the event loop is turned twenty times, for up to 10 ms
        // each, to let a request go out and reach the server. Checking straight after creation
        // could miss it.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    load("OnboardingConnectPage");
    // Confirms that the problem is still recorded once the page has been loaded, so the page had a
    // text with markup to draw and the check at the end is not empty.
    EXPECT_FALSE(googleSignInProblem(m).value_or(QString()).isEmpty());
    load("OnboardingPeoplePage");

    // The service's addresses and a connected account's.
    coreState(m).mutatePrefs([&](Preferences& p) { p.serverGmail = {image + QStringLiteral("@x.com")}; });
    load("OnboardingConnectPage");
    // Cleared before the account is added, so that this load has the connected account's address
    // to show and not the service's.
    coreState(m).mutatePrefs([&](Preferences& p) { p.serverGmail.clear(); });
    sourcesState(m).setGoogleAccounts({test::googleAccount(image + QStringLiteral("@x.com"))});
    load("OnboardingConnectPage");

    // Covers all the loads above, as the server keeps the requests it has received.
    EXPECT_TRUE(w.server.requests().empty());
    for (const QQmlError& warning : warnings)
        ADD_FAILURE() << test::str(warning.toString());
}

} // namespace
} // namespace brx::windows
