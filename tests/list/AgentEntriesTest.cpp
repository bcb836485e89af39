// The menu entries of a coding agent for a card: fix or start, one per kept
// folder for an agent that works in one, a remembered folder first; and the
// verb a start begins with.
#include "list/AgentEntries.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/Toast.h"
#include "model/records/CodingAgent.h"
#include "state/Preferences.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace brx {
namespace {

using test::q;

// A model with its surroundings for one test. Members are built in the order declared, so world
// must stand above modelOwned, which takes its environment from it, and model comes last because
// it refers into modelOwned. Teardown runs the other way, so the model goes before the world it
// was built on.
struct EntryWorld {
    test::ModelWorld world;
    OwnedModel modelOwned{world.env()};
    AppModel& model = *modelOwned;
    // Replaces the whole list instead of adding to it, so each call states all the folders the
    // next assertions work with.
    void folders(TextList kept) {
        coreState(model).mutatePrefs([&](Preferences& p) { p.agentFolders = std::move(kept); });
    }
};

// Keeps the order of the entries, so comparing with a list checks their number, wording and order
// at once.
QStringList titles(const std::vector<list::AgentEntry>& entries) {
    QStringList out;
    for (const list::AgentEntry& e : entries)
        out << e.title;
    return out;
}

TEST(AgentEntries, OneEntryPerKeptFolderOnlyForAFolderAgentOnAgentWork) {
    EntryWorld w;
    const QString home = QDir::homePath();
    const Loop promise = test::loop(q("p"), Loop::Kind::promise);
    const Loop reply = test::loop(q("r"), Loop::Kind::reply);

    w.folders({home + q("/app")});
    auto one = list::fixEntries(w.model, CodingAgent::claudeCode, promise);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].touch, PanelTouch::fix(CodingAgent::claudeCode, std::nullopt)) << "one folder: no folder named";
    EXPECT_EQ(one[0].help, q("Open Claude Code on this with a prompt written for you.\nNothing runs until you press "
                             "Return there."));

    // With two folders kept, each title has to say which one it opens: the folder under home is
    // shortened to ~/app, the other is written in full.
    w.folders({home + q("/app"), q("/srv/site")});
    auto two = list::fixEntries(w.model, CodingAgent::claudeCode, promise);
    EXPECT_EQ(titles(two), (QStringList{q("Fix in Claude Code, in ~/app"), q("Fix in Claude Code, in /srv/site")}));
    ASSERT_EQ(two.size(), 2u);
    // Only the title is shortened. The touch carries the full path, which is what tells the two
    // entries apart when one is pressed.
    EXPECT_EQ(two[0].touch, PanelTouch::fix(CodingAgent::claudeCode, home + q("/app")));

    // Two folders are still kept here, yet these agents get a single entry. The newline at the end
    // of the expected text means the help goes on with another line.
    for (const CodingAgent agent : {CodingAgent::cursor, CodingAgent::grokBot}) {
        const auto entries = list::startEntries(w.model, agent, promise, std::nullopt, q("Start"));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_TRUE(entries[0].help.contains(u"Nothing runs until you send it there.\n"));
    }
    EXPECT_EQ(titles(list::startEntries(w.model, CodingAgent::codex, reply, std::nullopt, q("Start"))),
              QStringList{q("Start in Codex")})
        << "not agent work: one entry";

    // A remembered folder wins, and the title does not name it.
    const auto last = list::startEntries(w.model, CodingAgent::codex, promise, q("/srv/other"), q("Fix"));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].title, q("Fix in Codex"));
    // The remembered folder is not one of the two kept ones and is still used as given, in place
    // of an entry per kept folder.
    EXPECT_EQ(last[0].touch, PanelTouch::startIn(CodingAgent::codex, q("/srv/other")));
    EXPECT_TRUE(last[0].help.startsWith(u"Open Codex on this in /srv/other, where an agent last worked for them,"));

    // Copying ignores both the remembered folder and the verb passed in: the title stays "Copy
    // prompt" and the touch holds no folder.
    const auto copy = list::startEntries(w.model, CodingAgent::copy, promise, q("/srv/other"), q("Start"));
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0].title, q("Copy prompt"));
    EXPECT_EQ(copy[0].touch, PanelTouch::startIn(CodingAgent::copy, std::nullopt));
}

TEST(AgentEntries, TheStartVerbAndTheHomeFolderAsATilde) {
    const struct {
        const char* title;
        const char* gist;
        const char* verb;
    } cases[] = {
        {"The app crashes on launch", "", "Fix"},
        {"Tidy the settings page", "It fails on Safari", "Fix"},
        {"Tidy the settings page", "", "Start"},
        // Words are runs of letters: punctuation stuck to a word leaves it
        // one of them, a longer word that begins with one is not.
        {"App crashes, on start", "", "Fix"},
        {"Crashes, now and then", "", "Fix"},
        {"It (fails)", "", "Fix"},
        {"The export: broken", "", "Fix"},
        {"Fixture for the demo", "", "Start"},
        {"BUG in the export", "", "Fix"},
    };
    for (const auto& c : cases) {
        Loop l = test::loop(q("c"));
        l.title = QString::fromUtf8(c.title);
        // An empty gist in the table leaves the card's own gist as test::loop made it.
        if (*c.gist)
            l.gist = QString::fromUtf8(c.gist);
        // Either text can decide: "Tidy the settings page" gives Start alone, but Fix once the
        // gist says "It fails on Safari". Case does not matter, as BUG shows.
        EXPECT_EQ(list::startVerb(l), QString::fromUtf8(c.verb)) << c.title;
    }
    const QString home = QDir::homePath();
    EXPECT_EQ(list::tildePath(home + q("/code/app")), q("~/code/app"));
    EXPECT_EQ(list::tildePath(home), q("~"));
    // Home counts only as a whole folder name. If home were /home/ann, /home/ann2/app would begin
    // with the same letters but must not become ~2/app.
    EXPECT_EQ(list::tildePath(home + q("2/app")), home + q("2/app"));
    EXPECT_EQ(list::tildePath(q("/srv/site")), q("/srv/site"));
}

} // namespace
} // namespace brx
