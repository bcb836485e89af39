// The gallery's picture of a finished turn's work on a coding agent's card:
// the files, commands, failing tests and pushed branch above the composer of
// the next prompt.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CodeRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelParts.h"

#include <QDir>
#include <optional>
#include <vector>

namespace turnworkgallery {

using brx::Loop;

// Shows one coding agent card with a finished turn through the real card view. turnCard makes the
// card with its record of work, and the fixture loads it into a new model, marks it as held for a
// prompt and builds the view on its id. The loop list, the held list and the view must use the
// same id.
constexpr brx::Timestamp kTurnNow{800000000};

Loop turnCard() {
    Loop l;
    l.id = QStringLiteral("agent-wait:s1");
    l.status = Loop::Status::open;
    l.source = Loop::Source::claudeCode;
    l.kind = Loop::Kind::waiting;
    l.receivedAt = kTurnNow - 60;
    l.counterpart = QStringLiteral("Claude Code");
    l.title = QStringLiteral("Shall I look at the week numbers next?");
    l.why = QStringLiteral("rocket");
    brx::AgentRef agent;
    agent.sessionId = QStringLiteral("s1");
    agent.cwd = QDir::tempPath() + QStringLiteral("/code/rocket");
    agent.detail = QStringLiteral("One test still fails. Shall I look at the week numbers next?");
    // The numbers agree with one another: one of five commands failed, and the tests ran with 11
    // passed and one failed, so tests is false and failingTests has one name. Change them
    // together, or the card will contradict itself.
    brx::TurnWork work;
    // Six names, enough to see how a longer list is handled, with one holding markup that has to
    // show as plain text.
    work.files = {QStringLiteral("parse.ts"), QStringLiteral("dates.ts"), QStringLiteral("weeks.test.ts"),
                  QStringLiteral("README.md"), QStringLiteral("<b>index.ts</b>"), QStringLiteral("util.ts")};
    work.commands = 5;
    work.failed = 1;
    work.ranTests = true;
    work.tests = false;
    work.testsPassed = 11;
    work.testsFailed = 1;
    work.failingTests = brx::TextList{QStringLiteral("dates \u203A parses ISO weeks across a year's end")};
    work.pushedBranch = brx::PushedBranch{QStringLiteral("ann/rocket"), QStringLiteral("fix-week-dates"), std::nullopt};
    agent.work = work;
    l.agent = agent;
    return l;
}

const GalleryCases turnWorkCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("LoopCard"),
         QStringLiteral("turnWork"),
         {},
         [](QObject& owner) {
             auto* model = brx::newModel(&owner);
             coreState(*model).exactNow = kTurnNow;
             coreState(*model).setShownNow(kTurnNow);
             const Loop card = turnCard();
             coreState(*model).setLoops({card});
             // Held by id, so the card has to be in the loops already set above. This is the state
             // in which the card offers the composer for the next prompt.
             agentsState(*model).setHeldForPrompt({card.id});
             auto* view = new brx::LoopCardView(*model, card.id, &owner);
             return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(view)}};
         },
         QSize(460, 230),
         galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: row.card
    LoopCardActionRow { id: row; width: 436 }
})")},
    };
}};

} // namespace turnworkgallery
