/*
 * Runs the start of a prep, for a meeting or a person, from the choice of agent through the prompt
 * to the records a start leaves behind, and checks the controls and plan rows built on it. A
 * fixture builds a fresh model in a temporary home with the clock held at kNow, and replaces the
 * clipboard and the link opener with lambdas that only record. A test first sets which agents are
 * there and whether they have the tools, then calls prep::startPrep or a view model, then reads
 * the toast, the activity log, prepTargets and agentStarts. View models hear of model changes
 * through the event loop, so their tests call processEvents between a change and its check.
 */
#include "people/PrepStart.h"
#include "model/OwnedModel.h"

#include "people/PrepControls.h"
#include "people/PrepControlsView.h"
#include "people/PrepMeetingControls.h"
#include "people/PrepStepsEditorView.h"
#include "people/PrepTodayRowsView.h"

#include "foundation/APIError.h"
#include "foundation/AppFolder.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/PromiseRef.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "model/records/Meeting.h"
#include "model/records/PeopleBook.h"
#include "model/records/Person.h"
#include "model/records/PrepKey.h"
#include "model/records/TrackedUsage.h"
#include "platform/LinkOpener.h"
#include "tests/support/Files.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScopedLocale.h"
#include "tests/support/ScopedTimeZone.h"
#include "tests/support/TempHome.h"
#include "tests/support/Text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace brx::prepStartTest {
namespace {

using test::q;

// Tuesday 2026-05-12 15:00 in New York.
const Timestamp kNow = Timestamp::fromUnixSeconds(1778612400);

// The meeting most tests prep: it starts at 15:25, 25 minutes after kNow, so it is already inside
// the half hour in which prep is offered, and ends at 15:55. Tests that need another meeting copy
// this one and change its id and times.
Meeting renewal() {
    Meeting m;
    m.id = q("ev-renewal");
    // The tab and the line break are there on purpose: prompts and briefs must show the title as
    // “Q3 renewal” on one line, while the stored title keeps them.
    m.title = q("Q3\trenewal\n");
    m.start = kNow + 1500;
    m.end = m.start + 1800;
    // Dana's address is what makes this a meeting with “Acme”. The second guest has the same
    // address as the Google account set in SetUp, so that one is the user and not someone to prep
    // for.
    m.attendees = {Meeting::Attendee{q("Dana Ross"), q("dana@acme.com"), std::nullopt, false},
                   Meeting::Attendee{q("Me"), q("me@northwind.com"), std::nullopt, false}};
    return m;
}

// Each test gets its own home, model and recorded output. The model's callbacks capture this
// fixture, so the model must not outlive it; TearDown drops the model before the home goes.
class PrepStartTest : public test::TempHome {
  protected:
    // The order matters: the temporary home has to exist before the app folder is reset and the
    // model is made, and the clock is set before a test builds anything that depends on the time.
    // No agent is there at first, so a test that wants one calls handlers itself.
    void SetUp() override {
        TempHome::SetUp();
        resetAppSupportFolderForTests();
        model = makeModel(test::modelEnv());
        test::setNow(*model, kNow);
        coreState(*model).mutatePrefs([](Preferences& p) { p.demoMode = false; });
        sourcesState(*model).setGoogleAccounts({test::googleAccount(q("me@northwind.com"))});
        handlers(false, false, false, false);
        agentsState(*model).copyPrompt = [this](const QString& text) { copied = text; };
        // Records the link even when openSucceeds is false, so a test can tell a link that failed
        // to open from one that was never tried.
        agentsState(*model).openClaudeLink = [this](const Url& url) {
            opened.push_back(url);
            return openSucceeds;
        };
    }
    // Undoes SetUp in reverse: the model goes while its home still exists, and the app folder is
    // reset again so that the next test does not inherit this one's path.
    void TearDown() override {
        model.reset();
        resetAppSupportFolderForTests();
        TempHome::TearDown();
    }
    // Sets all four agents at once, so a later call also takes away what an earlier one gave:
    // handlers(true, false, true, false) after handlers(false, true, false, false) removes Codex.
    // The command list is emptied as well, which leaves the link handlers alone to decide who is
    // offered.
    void handlers(bool claude, bool codex, bool cursor, bool grok) {
        AgentsState& a = agentsState(*model);
        a.claudeLinkHandler = claude;
        a.codexLinkHandler = codex;
        a.cursorLinkHandler = cursor;
        a.grokBotLinkHandler = grok;
        a.agentCommands = TextList{};
    }
    // Makes one agent count as using the tools: reading the list must be allowed and the agent
    // must have been heard from. The list is replaced, not added to, so only the last agent named
    // has access. Without this call a brief is copied, even for an agent that can be linked to.
    void toolAccess(const char* agent) {
        coreState(*model).mutatePrefs([&](Preferences& p) {
            p.agentsReadList = true;
            p.agentToolsHeardFrom = {q(agent)};
        });
    }
    // Empty when no toast is up, so a test can compare the text without checking for a toast
    // first.
    QString toastText() const {
        return coreState(*model).toast() ? coreState(*model).toast()->text : QString();
    }
    // Picks the prep starts out of the activity log in the log's own order. Its size is how the
    // tests count starts that really happened, since a failed start must add no entry.
    std::vector<Activity> prepped() const {
        std::vector<Activity> out;
        for (const Activity& a : listState(*model).activity())
            if (a.kind == Activity::Kind::prepped) out.push_back(a);
        return out;
    }

    // Button texts, toasts and times are compared as exact strings, so language and time zone are
    // fixed for the length of a test. Being declared before the model, both are also destroyed
    // after it.
    test::ScopedLocale locale;
    test::ScopedTimeZone zone{"America/New_York"};
    ModelHolder model;
    QString copied;
    std::vector<Url> opened;
    bool openSucceeds = true;
};

// Copying is the choice that needs nothing installed, so the list is never empty here. The
// preferred agent comes first if it is there, but copying stays last even when it is the
// preference: with “copy” preferred and Codex present the list is Codex, copy.
TEST_F(PrepStartTest, AgentsOffered) {
    using A = CodingAgent;
    EXPECT_EQ(prep::prepAgents(*model), std::vector<A>{A::copy}) << "nothing installed";
    coreState(*model).mutatePrefs([](Preferences& p) { p.codingAgent = q("copy"); });
    handlers(false, true, false, false);
    EXPECT_EQ(prep::prepAgents(*model), (std::vector<A>{A::codex, A::copy}));
    coreState(*model).mutatePrefs([](Preferences& p) { p.codingAgent = q("cursor"); });
    handlers(true, false, true, false);
    EXPECT_EQ(prep::prepAgents(*model), (std::vector<A>{A::cursor, A::claudeCode, A::copy}));
}

// The short prompt for an agent that reads the brief through the tool: the
// meeting on one line, the steps clause only with steps, the tag twice.
TEST_F(PrepStartTest, ToolPrompt) {
    // Filled by hand instead of from a meeting, so that only the wording and the trimming of
    // toolPrompt are under test.
    prep::PrepBrief b;
    b.tag = q("brenvix-0a1b2c3d");
    b.with = q("Acme");
    // A title of 91 characters: 11 for “Q3 renewal ” with its whitespace made plain, then 80 times
    // x. The prompt keeps the first 80, which are those 11 and 69 x, and then puts “…”.
    b.meeting = prep::PrepBrief::Time{q("Q3\trenewal\n") + QString(80, u'x'), kNow + 600, kNow + 1200};
    const QStringList lines = prep::toolPrompt(b).split(u'\n');
    // Also proves that the line break inside the title did not get through, since it would make a
    // fourth line.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], q("Prep me for my ") + shortTimeText(kNow + 600) + q(" with Acme (“Q3 renewal ") +
                            QString(69, u'x') +
                            q("…”). First call Brenvix's get_brief tool with tag \"brenvix-0a1b2c3d\": it says who's "
                              "coming, what's owed both ways, where things stand, the last meeting and shared files."));
    EXPECT_TRUE(lines[1].endsWith(q("passing card \"brenvix-0a1b2c3d\" to each.")));
    EXPECT_EQ(lines[2], q("This is prep, not a code change: don't edit files. If you don't have Brenvix's tools, tell me "
                          "to use Copy brief in Brenvix."));
    // With no meeting the opening names only the other side, and there is no time or title to
    // give. One step is enough to bring in the clause about prep steps; the step's own text is not
    // looked for in the prompt.
    b.meeting.reset();
    b.steps.push_back({q("Acme"), q("Check usage")});
    EXPECT_TRUE(prep::toolPrompt(b).startsWith(
        q("Prep me for what's between me and Acme. First call Brenvix's get_brief tool with tag")));
    EXPECT_TRUE(prep::toolPrompt(b).contains(q("shared files, and my own prep steps, which I'd like you to do too.")));
}

// A long brief loses information lines from its end; the closing text
// stays whole.
TEST_F(PrepStartTest, BriefFitsTheLink) {
    // The heading and the hundred lines of 69 or 70 characters come to about 7,100, well over the
    // 5,000 checked below, so the end of the list has to go.
    QStringList info{q("# Prep for Acme")};
    for (int i = 0; i < 100; ++i) info << q("- line %1 ").arg(i) + QString(60, u'i');
    const QString closing = q("## What I'd like from you\n(Started from Brenvix: brenvix-0a1b2c3d)");
    const QString prompt = prep::fitBriefPrompt(info.join(u'\n'), closing, CodingAgent::claudeCode);
    EXPECT_LE(prompt.size(), 5000);
    // The marker takes the place of the dropped lines and is followed by a blank line, so the
    // closing text still begins as a paragraph of its own. It carries the tag, without which an
    // agent's later calls could not be tied to this prep.
    EXPECT_TRUE(prompt.endsWith(q("…and more in Brenvix.\n\n") + closing));
    EXPECT_TRUE(prompt.startsWith(q("# Prep for Acme\n- line 0 ")));
    // Lines are dropped whole and never cut in the middle. When the only line has 9,000 characters
    // nothing of it is left, and the prompt is just the marker and the closing text.
    EXPECT_EQ(prep::fitBriefPrompt(QString(9000, u'i'), closing, CodingAgent::cursor),
              q("…and more in Brenvix.\n\n") + closing)
        << "a line that cannot fit goes whole";
    // A brief that fits gets no marker, only the blank line between the two parts.
    EXPECT_EQ(prep::fitBriefPrompt(q("short"), closing, CodingAgent::grokBot), q("short\n\n") + closing);
}

// With no agent but copying, the brief goes to the clipboard whole and the
// start is recorded.
TEST_F(PrepStartTest, CopyOnlyCopiesTheBriefAndRecordsTheStart) {
    const PrepTarget target = PrepTarget::forMeeting(renewal());
    ASSERT_TRUE(prep::startPrep(*model, target, CodingAgent::copy, false));
    EXPECT_EQ(toastText(), q("Brief copied. Paste it into your coding agent, read it, then send it there."));
    EXPECT_TRUE(copied.startsWith(q("# Prep for “Q3 renewal” with Acme\n")));
    EXPECT_TRUE(copied.endsWith(q("\n(Started from Brenvix: ") + prepTag(target) + u')'));
    EXPECT_TRUE(opened.empty());
    // Two names for one target are in play: both maps are keyed by prepTag, the value that agents
    // send back, while loopID and prepFor hold prepKey, which the rest of the model uses to find
    // the prep.
    EXPECT_EQ(dayState(*model).prepTargets.at(prepTag(target)).at, kNow);
    EXPECT_EQ(agentsState(*model).agentStarts.at(prepTag(target)).loopID, prepKey(target));
    const std::vector<Activity> entries = prepped();
    ASSERT_EQ(entries.size(), 1u);
    // The entry says what was done and not which agent it was for, because copying alone does not
    // tell where the brief ends up. Its source is the calendar since the target is a meeting.
    EXPECT_EQ(entries[0].place, q("Copied the brief"));
    EXPECT_EQ(entries[0].prepFor, prepKey(target));
    EXPECT_EQ(entries[0].source, LoopSource::calendar);
    bool reported = false;
    // Looks the event up by name, as other events may be tracked too; the flag makes the test fail
    // if none is found. The properties hold only the kind of agent, prompt and target, with no
    // title, guest or tag.
    for (const TrackedUsage& e : usageTracked(*model))
        if (e.name == q("prep_started")) {
            reported = true;
            EXPECT_EQ(e.properties, (UsageProperties{{q("agent"), q("copy")}, {q("prompt"), q("inline")}, {q("for"), q("meeting")}}));
        }
    EXPECT_TRUE(reported);

    // A meeting tomorrow cannot be started; nor Claude Code when it is not
    // there.
    Meeting tomorrow = renewal();
    // A new id makes this a different meeting from the one just started, so the refusal comes from
    // its time, 24 hours from now.
    tomorrow.id = q("ev-tomorrow");
    tomorrow.start = kNow + 86400;
    EXPECT_FALSE(prep::startPrep(*model, PrepTarget::forMeeting(tomorrow), CodingAgent::copy, false));
    // startPrep checks for itself that the agent is offered, so a caller holding an outdated
    // choice gets false instead of a link that nothing would open.
    EXPECT_FALSE(prep::startPrep(*model, target, CodingAgent::claudeCode, false));
}

// Claude Code that uses the tools gets one link whose prompt sends it to the
// brief tool, with no brief and no guest's name in it, working in a folder
// of its own; a link that does not open records nothing.
TEST_F(PrepStartTest, ClaudeCodeWithToolsGetsTheToolPromptInItsOwnFolder) {
    // Both calls are needed: the handler makes Claude Code available, and tool access makes the
    // prompt go into a link instead of the clipboard.
    handlers(true, false, false, false);
    toolAccess("claudeCode");
    const PrepTarget target = PrepTarget::forMeeting(renewal());
    ASSERT_TRUE(prep::startPrep(*model, target, CodingAgent::claudeCode, false));
    ASSERT_EQ(opened.size(), 1u);
    const QUrl link(opened[0].text);
    EXPECT_EQ(link.scheme(), q("claude-cli"));
    // The prompt and the folder are percent-encoded inside the link, so words such as “## Who's
    // coming” could not be found, or ruled out, in the raw text.
    const QString decoded = QUrl::fromPercentEncoding(opened[0].text.toUtf8());
    EXPECT_TRUE(decoded.contains(q("get_brief"))) << decoded.toStdString();
    EXPECT_TRUE(decoded.contains(prepTag(target)));
    EXPECT_FALSE(decoded.contains(q("Dana")));
    EXPECT_FALSE(decoded.contains(q("## Who's coming")));
    const QString folder = dataHome() + q("/Brenvix/prep");
    // The “&” marks the end of the folder in the link; without it a longer path such as “prep-old”
    // would pass as well.
    EXPECT_TRUE(decoded.contains(q("cwd=") + folder + u'&')) << decoded.toStdString();
    // Only the owner may enter the folder the agent works in.
    EXPECT_EQ(test::fileMode(folder), 0700u);
    EXPECT_EQ(toastText(), q("Opened in Claude Code. Read the prompt, then press Return to start."));
    EXPECT_TRUE(copied.isEmpty());

    // Clears what the first start left, so that whatever is found afterwards comes from the failed
    // one. The activity log is not cleared, which is why one entry is still expected below.
    dayState(*model).prepTargets.clear();
    agentsState(*model).agentStarts.clear();
    coreState(*model).setToast(std::nullopt);
    openSucceeds = false;
    EXPECT_FALSE(prep::startPrep(*model, target, CodingAgent::claudeCode, false));
    EXPECT_TRUE(dayState(*model).prepTargets.empty());
    EXPECT_TRUE(agentsState(*model).agentStarts.empty());
    EXPECT_EQ(prepped().size(), 1u) << "only the first start";
    EXPECT_FALSE(toastText().isEmpty()) << "the failure is told";
    // A link that fails to open also takes back the belief that Claude Code can handle links, so
    // it is no longer marked as available.
    EXPECT_NE(agentsState(*model).claudeLinkHandler, std::optional<bool>(true));
}

// Without the tools the brief never goes into a link: it is copied.
TEST_F(PrepStartTest, WithoutToolsTheBriefIsCopiedNotLinked) {
    handlers(true, false, false, false);
    const PrepTarget target = PrepTarget::forMeeting(renewal());
    ASSERT_TRUE(prep::startPrep(*model, target, CodingAgent::claudeCode, false));
    // Claude Code is available here and was asked for, yet no link is tried. startPrep still
    // returns true, because the brief reached the user by the clipboard, and the toast names the
    // agent to paste it into.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(copied.startsWith(q("# Prep for ")));
    EXPECT_EQ(toastText(), q("Brief copied. Paste it into Claude Code, read it, then send it there."));
}

// Old starts are forgotten at the next start: a day old goes, a second
// younger stays.
TEST_F(PrepStartTest, StartsOlderThanADayAreDropped) {
    AgentsState& a = agentsState(*model);
    // The two ages sit on either side of the limit: 86,400 seconds is a full day and goes, 86,399
    // stays.
    a.agentStarts[q("brenvix-aaaaaaaa")] = AgentStartAsk{q("card"), kNow - 86400};
    a.agentStarts[q("brenvix-bbbbbbbb")] = AgentStartAsk{q("card2"), kNow - 86399};
    const PrepTarget target = PrepTarget::forPerson(Person{q("Acme"), std::nullopt, q("acme.com")});
    ASSERT_TRUE(prep::startPrep(*model, target, CodingAgent::copy, true));
    // The same target always gives the same tag, so the second start replaces the first record.
    // That leaves two entries in agentStarts, the younger old one and Acme's, and one in
    // prepTargets.
    ASSERT_TRUE(prep::startPrep(*model, target, CodingAgent::copy, true));
    EXPECT_EQ(a.agentStarts.size(), 2u);
    EXPECT_TRUE(a.agentStarts.contains(q("brenvix-bbbbbbbb")));
    EXPECT_EQ(dayState(*model).prepTargets.size(), 1u);
    // A person with a domain and no address stands for the whole organisation, hence “Everyone
    // at”.
    EXPECT_EQ(prepped().front().title, q("Everyone at Acme"));
}

// An agent's card value ties its call to the prep.
TEST_F(PrepStartTest, CardValuesTieToolCallsToThePrep) {
    const Meeting m = renewal();
    const PrepTarget meeting = PrepTarget::forMeeting(m);
    const PrepTarget acme = PrepTarget::forPerson(Person{q("Acme"), std::nullopt, q("acme.com")});
    // prepRef knows only the tags found in prepTargets, which a start normally fills; here they
    // are put in by hand to leave startPrep out of it.
    dayState(*model).prepTargets[prepTag(meeting)] = AskedPrepTarget{meeting, kNow};
    dayState(*model).prepTargets[prepTag(acme)] = AskedPrepTarget{acme, kNow};
    // The space in front shows that the value is trimmed before it is looked up. The call does two
    // things: it returns the reference to the meeting, and it notes which agent the prep now runs
    // in.
    EXPECT_EQ(prep::prepRef(*model, q(" ") + prepTag(meeting), LoopSource::codex), (PrepRef{m.id, m.title, m.start}));
    EXPECT_EQ(prep::preppingIn(*model, meeting), LoopSource::codex);
    // A person's prep has no meeting to refer to, so nothing comes back, but the agent is noted
    // all the same. An empty result therefore does not mean that the tag was unknown.
    EXPECT_EQ(prep::prepRef(*model, prepTag(acme), LoopSource::claudeCode), std::nullopt);
    EXPECT_EQ(prep::preppingIn(*model, acme), LoopSource::claudeCode);
    EXPECT_EQ(prep::prepRef(*model, q("card-7"), LoopSource::codex), std::nullopt);
    // The unknown value “card-7” added nothing: only the two preps are noted.
    EXPECT_EQ(dayState(*model).preppingIn().size(), 2u);
}

// What the prep controls show: the main button for the first agent, the
// others as extras, "Edit prep steps…" last; while a prep runs, a label and
// every agent offered again.
TEST_F(PrepStartTest, ControlsLook) {
    // Reduces the extras to their titles, so one comparison checks both which there are and their
    // order.
    const auto titles = [](const prep::PrepControlsLook& look) {
        std::vector<QString> out;
        for (const auto& e : look.extras) out.push_back(e.title);
        return out;
    };
    const PrepTarget meeting = PrepTarget::forMeeting(renewal());
    prep::PrepControlsLook look = prep::prepControlsLook(*model, meeting, q("Prep the renewal"));
    EXPECT_EQ(look.lead.text, q("Copy brief")) << "the title is never the copy choice's";
    EXPECT_EQ(look.lead.symbol, q("doc.on.doc"));
    EXPECT_EQ(titles(look), std::vector<QString>{q("Edit prep steps…")});
    EXPECT_FALSE(look.lead.soft);

    handlers(true, true, false, false);
    coreState(*model).mutatePrefs([](Preferences& p) { p.codingAgent = q("claudeCode"); });
    look = prep::prepControlsLook(*model, meeting);
    EXPECT_EQ(look.lead.text, q("Prep with Claude Code"));
    EXPECT_EQ(look.lead.symbol, q("sparkles"));
    EXPECT_EQ(look.lead.help, q("Open Claude Code with a brief on this meeting typed: it reads deeper and proposes "
                                "what to do. Nothing runs until you press Return there"));
    EXPECT_EQ(titles(look), (std::vector<QString>{q("Prep with Codex"), q("Copy brief"), q("Edit prep steps…")}));
    EXPECT_TRUE(look.extras[0].help.endsWith(q("send it there")));
    // A caller's own title replaces the button's usual text once the first agent is a real one,
    // unlike with copying above.
    EXPECT_EQ(prep::prepControlsLook(*model, meeting, q("Prep the renewal")).lead.text, q("Prep the renewal"));

    // The prep runs in Codex while Claude Code is the preferred agent. The label names where it
    // runs, but the extras keep the order of preference, so Claude Code still comes first among
    // them.
    dayState(*model).setPreppingIn({{prepKey(meeting), LoopSource::codex}});
    look = prep::prepControlsLook(*model, meeting);
    EXPECT_TRUE(look.lead.isLabel);
    EXPECT_EQ(look.lead.text, q("Prepping in Codex"));
    EXPECT_EQ(titles(look), (std::vector<QString>{q("Prep again with Claude Code"), q("Prep again with Codex"),
                                                  q("Copy brief"), q("Edit prep steps…")}));

    const PrepTarget acme = PrepTarget::forPerson(Person{q("Acme"), std::nullopt, q("acme.com")});
    EXPECT_EQ(prep::prepAgentHelp(acme, CodingAgent::copy),
              q("Copy a brief on everyone at Acme (what's owed both ways, where things stand, shared files) to paste "
                "into any agent"));
    const PrepTarget nameless = PrepTarget::forPerson(Person{QString(), q("dana@acme.com"), std::nullopt});
    EXPECT_TRUE(prep::prepAgentHelp(nameless, CodingAgent::codex).contains(q("a brief on Dana typed")));

    // Editing steps: a person's editor is asked for, a meeting's sheet is the
    // view's to show.
    EXPECT_TRUE(prep::editPrepSteps(*model, acme));
    EXPECT_EQ(dayState(*model).prepStepsEditing(), q("org:acme.com"));
    // Cleared so that the next check proves a meeting leaves this field alone, and is not just
    // reading what the person's editor had set.
    dayState(*model).setPrepStepsEditing(std::nullopt);
    EXPECT_FALSE(prep::editPrepSteps(*model, meeting));
    EXPECT_EQ(dayState(*model).prepStepsEditing(), std::nullopt);
}

// Drives the model behind the controls the way the view does: shown when it appears, runExtra with
// the title of the entry, runLead for the main button.
TEST_F(PrepStartTest, ControlsViewFollowsThePrepAndRunsWhatIsPressed) {
    handlers(true, false, false, false);
    coreState(*model).mutatePrefs([](Preferences& p) { p.codingAgent = q("claudeCode"); });
    const PrepTarget meeting = PrepTarget::forMeeting(renewal());
    PrepControlsModel view(*model, meeting);
    EXPECT_FALSE(view.leadIsLabel());
    EXPECT_EQ(view.leadText(), q("Prep with Claude Code"));
    ASSERT_EQ(view.extras().size(), 2);
    EXPECT_EQ(view.extras()[0].toMap()[q("title")].toString(), q("Copy brief"));
    EXPECT_EQ(view.extras()[1].toMap()[q("title")].toString(), q("Edit prep steps…"));

    // The offer is recorded under the meeting's own id, and only when the controls are shown;
    // building the model is not enough.
    view.shown();
    EXPECT_EQ(dayState(*model).prepOffered.count(q("ev-renewal")), 1u);

    // Extras are found by title, and a title that matches none does nothing.
    view.runExtra(q("No such action"));
    EXPECT_TRUE(copied.isEmpty());
    view.runExtra(q("Copy brief"));
    EXPECT_FALSE(copied.isEmpty());

    // The agent's session has started: the row says so, and its main
    // button is gone.
    QSignalSpy redrawn(&view, &PrepControlsModel::changed);
    dayState(*model).setPreppingIn({{prepKey(meeting), LoopSource::claudeCode}});
    QCoreApplication::processEvents();
    EXPECT_EQ(redrawn.count(), 1);
    EXPECT_TRUE(view.leadIsLabel());
    EXPECT_EQ(view.leadText(), q("Prepping in Claude Code"));
    const std::size_t before = opened.size();
    // The main button is a label now. Running it must be harmless, since a press can still arrive
    // from a view that has not been redrawn.
    view.runLead();
    EXPECT_EQ(opened.size(), before) << "the label starts nothing";
}

// "Edit prep steps…" opens a meeting's sheet beside its controls (once, and
// closing it drops what was typed there); a person's asks for the person's
// own editor and opens no sheet.
TEST_F(PrepStartTest, EditingStepsFromTheControls) {
    PrepControlsModel meeting(*model, PrepTarget::forMeeting(renewal()));
    QSignalSpy sheets(&meeting, &PrepControlsModel::sheetChanged);
    meeting.runExtra(q("Edit prep steps…"));
    ASSERT_NE(meeting.sheet(), nullptr);
    PrepStepsSheetModel* sheet = meeting.sheet();
    meeting.runExtra(q("Edit prep steps…"));
    // Asking again while the sheet is open keeps the same one, so what is typed in it is not lost.
    EXPECT_EQ(meeting.sheet(), sheet);
    ASSERT_FALSE(sheet->editorModels().empty());
    // Taken as a copy, because the sheet and its editors are gone once the deferred deletion below
    // has run.
    const Person first = sheet->editorModels()[0]->owner();
    sheet->editorModels()[0]->type(q("Check the pilot"));
    meeting.closeSheet();
    EXPECT_EQ(meeting.sheet(), nullptr);
    // One signal for opening and one for closing; the second request to open sent none.
    EXPECT_EQ(sheets.count(), 2);
    // The closed sheet is deleted later, through the event loop. Running those deletions now makes
    // sure that what follows is seen with the sheet really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A new editor for the same owner begins in “adding”, so the text typed before did not come
    // back as a saved step.
    EXPECT_EQ(PrepStepsEditorModel(*model, first, false).state(), q("adding"));

    const Person dana{q("Dana Ross"), q("dana@acme.com"), std::nullopt};
    PrepControlsModel person(*model, PrepTarget::forPerson(dana));
    person.runExtra(q("Edit prep steps…"));
    EXPECT_EQ(person.sheet(), nullptr);
    EXPECT_EQ(dayState(*model).prepStepsEditing(), dana.key());
}

// A meeting's views hold its controls from half an hour before the start
// until it starts, and after that while a prep of it runs.
TEST_F(PrepStartTest, MeetingControlsComeAndGoWithTheOffer) {
    Meeting m = renewal();
    // One second more than half an hour away, so there are no controls yet. Moving the clock on by
    // one second leaves exactly 1,800, which is already inside the offer.
    m.start = kNow + 1801;
    MeetingPrepControls place(*model, m);
    EXPECT_EQ(place.controls(), nullptr);
    test::setNow(*model, kNow + 1);
    QCoreApplication::processEvents();
    ASSERT_NE(place.controls(), nullptr);
    // At the exact second of the start the offer is over: the start itself no longer counts as
    // before the meeting.
    test::setNow(*model, kNow + 1801);
    QCoreApplication::processEvents();
    EXPECT_EQ(place.controls(), nullptr) << "started";
    // A running prep brings the controls back although the meeting has begun, so the place has to
    // follow preppingIn as well as the clock.
    dayState(*model).setPreppingIn({{prepKey(PrepTarget::forMeeting(m)), LoopSource::codex}});
    QCoreApplication::processEvents();
    ASSERT_NE(place.controls(), nullptr);
    EXPECT_EQ(place.controls()->leadText(), q("Prepping in Codex"));
}

// The plan's rows: every meeting still to come today but the one of the
// moment that is offered prep, a button for the first agent only (or where
// the prep runs), and a start from the plan.
TEST_F(PrepStartTest, PlanRows) {
    // The three meetings start at 15:25, 17:00 and 18:00. The first is the one of the moment; the
    // other two differ in that only the last has a prep running.
    Meeting later = renewal();
    later.id = q("ev-later");
    later.title = q("Pricing");
    later.start = kNow + 2 * 3600;
    later.end = later.start + 1800;
    Meeting intro = later;
    intro.id = q("ev-intro");
    intro.title = q("Intro");
    intro.start = kNow + 3 * 3600;
    intro.end = intro.start + 1800;
    coreState(*model).setMeetings({renewal(), later, intro});
    dayState(*model).setPreppingIn({{prepKey(PrepTarget::forMeeting(intro)), LoopSource::codex}});

    const auto ids = [](const std::vector<prep::PrepTodayRow>& rows) {
        std::vector<QString> out;
        for (const prep::PrepTodayRow& row : rows) out.push_back(row.meeting.id);
        return out;
    };
    // No agent is there yet, so the button left for the 17:00 meeting is the one for copying.
    std::vector<prep::PrepTodayRow> rows = prep::prepTodayRows(*model);
    EXPECT_EQ(ids(rows), (std::vector<QString>{q("ev-later"), q("ev-intro")})) << "the meeting of the moment has its card";
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].button, q("Copy brief"));
    EXPECT_EQ(rows[0].help, q("Copy a brief on this meeting (what's owed both ways, where things stand, shared files) "
                              "to paste into any agent"));
    EXPECT_EQ(rows[1].prepping, q("Prepping in Codex"));
    EXPECT_TRUE(rows[1].button.isEmpty());

    handlers(true, false, false, false);
    coreState(*model).mutatePrefs([](Preferences& p) { p.codingAgent = q("claudeCode"); });
    rows = prep::prepTodayRows(*model);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].button, q("Prep"));
    EXPECT_TRUE(rows[0].help.startsWith(q("Open Claude Code with a brief on this meeting")));
    EXPECT_TRUE(rows[0].help.endsWith(q("send it there"))) << "not the controls' Return";

    // Claude Code is first but has no tool access in this test, so pressing “Prep” ends in a
    // copied brief, and the copied text shows whether a row did anything.
    PrepTodayRowsModel view(*model);
    view.prep(q("ev-intro"));
    EXPECT_TRUE(copied.isEmpty()) << "a row whose prep runs has no button";
    view.prep(q("ev-later"));
    EXPECT_FALSE(copied.isEmpty());
    ASSERT_EQ(prepped().size(), 1u);
    EXPECT_EQ(prepped()[0].title, q("Pricing"));
}

// The started-fixes line: none without fixes, a button with one or several
// open fix cards, a plain line once they are all closed.
TEST_F(PrepStartTest, StartedFixesLine) {
    // Checked before any activity is set, when there are no started fixes to tell of.
    EXPECT_FALSE(prep::startedFixesLineLook(*model).shown);
    std::vector<Loop> cards;
    std::vector<Activity> log;
    for (const char* id : {"a", "b", "c"}) {
        Loop card = test::fixCard(q(id), q("Fix it"));
        CloudRun run;
        run.agentName = q("Codex");
        run.startedAt = kNow - 3600;
        // Set before the card is copied into the activity, so that the log's copy carries the run
        // too.
        card.promise->cloudRun = run;
        Activity started;
        started.id = card.id + q("@start");
        started.at = kNow - 3600;
        started.kind = Activity::Kind::fixStarted;
        started.card = card;
        cards.push_back(card);
        log.push_back(started);
    }
    // The log stays the same for every row below and only the state of the cards changes. That is
    // why the line is still shown, without its button, when no card is open.
    listState(*model).setActivity(log);
    struct Row {
        int open;
        bool button;
        QString help;
    };
    const Row rows[] = {{3, true, q("Show those 3 fix cards, one at a time")},
                        {1, true, q("Show the fix card")},
                        {0, false, QString()}};
    for (const Row& row : rows) {
        std::vector<Loop> listed = cards;
        // Closes the cards from position row.open on: with 1 open, “a” stays and “b” and “c” are
        // done. Each round starts again from the untouched cards, so the rows do not affect one
        // another.
        for (std::size_t i = std::size_t(row.open); i < listed.size(); ++i) listed[i].status = Loop::Status::done;
        coreState(*model).setLoops(listed);
        const prep::StartedFixesLineLook look = prep::startedFixesLineLook(*model);
        EXPECT_TRUE(look.shown) << row.open;
        EXPECT_TRUE(look.text.startsWith(q("Started "))) << row.open;
        EXPECT_EQ(look.button, row.button) << row.open;
        EXPECT_EQ(look.help, row.help) << row.open;
    }
}

// Through the real xdg-open to a handler registered for Claude Code's links
// in this home: one link, with the working folder and the tool prompt,
// which names the brief tool and none of the guests.
TEST_F(PrepStartTest, ClaudeCodeOpensThroughTheDesktopsHandler) {
    if (QStandardPaths::findExecutable(q("xdg-open")).isEmpty()) {
        GTEST_SKIP() << "no xdg-open";
    }
    const QString got = home() + q("/opened");
    const QString handler = home() + q("/handler.sh");
    // The script appends each link as a line of its own, so a second opening would show up as a
    // second line and not overwrite the first.
    test::put(handler, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$1\" >> ") + QFile::encodeName(got) + "\n");
    QFile::setPermissions(handler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(dataHome() + q("/applications"));
    // Registers the script for the claude-cli scheme, with %u passing the link as one argument;
    // the list written next makes it the default.
    test::put(dataHome() + q("/applications/fake-claude.desktop"),
                    QByteArray("[Desktop Entry]\nType=Application\nName=Fake Claude\nExec=") +
                        QFile::encodeName(handler) + " %u\nMimeType=x-scheme-handler/claude-cli;\n");
    test::put(configHome() + q("/mimeapps.list"),
                    "[Default Applications]\nx-scheme-handler/claude-cli=fake-claude.desktop\n");
    // The plain desktop of xdg-open, which asks the handler lists above.
    const test::ScopedEnv display("DISPLAY", ":97");
    // Leaves only this home's entries to be found, so a handler installed on the machine cannot
    // take the link.
    const test::ScopedEnv dataDirs("XDG_DATA_DIRS", QFile::encodeName(dataHome()));
    const test::ScopedEnv desktop("XDG_CURRENT_DESKTOP", "");
    const test::ScopedEnv session("DESKTOP_SESSION", "");
    const test::ScopedEnv kde("KDE_FULL_SESSION", "");
    const test::ScopedEnv browser("BROWSER", "");
    // The link handler is shared by the whole process and not part of the fixture, so it is put
    // back by hand. Nothing between here and that point may leave the test early, which is why the
    // start is checked with EXPECT and not ASSERT.
    const LinkHandler saved = linkHandler();
    linkHandler() = [](const QUrl& url) { return openWithDesktop(url); };
    // Replaces the recording lambda of SetUp, so the link leaves the process and opened stays
    // empty.
    agentsState(*model).openClaudeLink = [](const Url& url) { return openLink(url); };

    handlers(true, false, false, false);
    toolAccess("claudeCode");
    EXPECT_TRUE(prep::startPrep(*model, PrepTarget::forMeeting(renewal()), CodingAgent::claudeCode, false));
    const QDeadlineTimer deadline(20000);
    // The handler runs in a process of its own and may finish after startPrep returns. The script
    // prints the line break last, so waiting for it avoids reading half a link; after 20 seconds
    // the checks below fail instead of the test hanging.
    while (!test::contents(got).endsWith('\n') && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    linkHandler() = saved;

    const QStringList lines = QString::fromUtf8(test::contents(got)).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << "one link";
    EXPECT_EQ(QUrl(lines[0]).scheme(), q("claude-cli"));
    const QString decoded = QUrl::fromPercentEncoding(lines[0].toUtf8());
    const QString folder = dataHome() + q("/Brenvix/prep");
    EXPECT_TRUE(decoded.contains(q("cwd=") + folder + u'&')) << decoded.toStdString();
    EXPECT_EQ(test::fileMode(folder), 0700u);
    EXPECT_TRUE(decoded.contains(q("get_brief"))) << decoded.toStdString();
    EXPECT_FALSE(decoded.contains(q("Dana")));
    EXPECT_EQ(prepped().size(), 1u);
}

// The plan's rows follow the model: a row's button gives way to where its
// prep runs, and a meeting's row goes once the meeting has begun.
TEST_F(PrepStartTest, PlanRowsFollowThePrepAndTheClock) {
    Meeting later = renewal();
    later.id = q("ev-later");
    later.title = q("Pricing");
    later.start = kNow + 2 * 3600;
    later.end = later.start + 1800;
    coreState(*model).setMeetings({renewal(), later});
    PrepTodayRowsModel view(*model);
    QCoreApplication::processEvents();
    // Only “Pricing” has a row, as the 15:25 meeting is the one of the moment.
    ASSERT_EQ(view.rows().size(), 1);
    EXPECT_EQ(view.rows()[0].toMap()[q("prepping")].toString(), QString());
    dayState(*model).setPreppingIn({{prepKey(PrepTarget::forMeeting(later)), LoopSource::codex}});
    QCoreApplication::processEvents();
    EXPECT_EQ(view.rows()[0].toMap()[q("prepping")].toString(), q("Prepping in Codex"));
    // The prep is still marked as running in Codex, yet the row goes. In this the plan differs
    // from a meeting's own controls, which stay after the start while a prep runs.
    test::setNow(*model, later.start + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.rows().size(), 0);
}

} // namespace
} // namespace brx::prepStartTest
