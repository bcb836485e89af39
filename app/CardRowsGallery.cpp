// The gallery's pictures of a card's rows: a coding agent's permission
// request (with a rule to allow from now on and a command to look at first),
// its question, its finished turn (with the note on too many prompts, and
// held for the next prompt); and the box that says where an item came from,
// folded on a list row and unfolded on the item page.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/JSONValue.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"

#include <QDir>
#include <vector>

namespace cardrowsgallery {

using brx::Loop;

// Pictures the action row of a coding agent's card and the source box of a mail card.
// rowsAgentCard and rowsMailCard make the Loop, rowsCardView puts it into a new model and opens a
// view on it, and the two case functions pair that view with QML. The source box needs a second
// value beside the card: the view's slot of kind "message", read once the layout is set.
constexpr brx::Timestamp kRowsNow{800000000};

// Wraps one rule in the nested form of a list: "Bash" with "git push:*" becomes {"rules":
// [{"toolName": "Bash", "ruleContent": "git push:*"}]}.
brx::JSONValue rowsRule(const char* tool, const char* content) {
    return brx::JSONValue::object(
        {{QStringLiteral("rules"),
          brx::JSONValue::array({brx::JSONValue::object(
              {{QStringLiteral("toolName"), brx::JSONValue::string(QString::fromLatin1(tool))},
               {QStringLiteral("ruleContent"), brx::JSONValue::string(QString::fromLatin1(content))}})})}});
}

// A state other than "approval" and "question" ends in the last branch, as a finished turn with no
// tool and no detail.
Loop rowsAgentCard(const char* state) {
    const QString s = QString::fromLatin1(state);
    Loop l;
    l.id = QStringLiteral("gallery:") + s;
    l.status = Loop::Status::open;
    l.source = Loop::Source::claudeCode;
    l.receivedAt = kRowsNow - 120;
    l.counterpart = QStringLiteral("Claude Code");
    brx::AgentRef agent;
    agent.sessionId = QStringLiteral("s1");
    agent.cwd = QDir::tempPath() + QStringLiteral("/code/rocket");
    if (s == u"approval") {
        l.kind = Loop::Kind::approval;
        l.title = QStringLiteral("Wants to run a command");
        agent.tool = QStringLiteral("Bash");
        agent.detail = QStringLiteral("git push origin main");
        // The rule has to fit the command shown: "git push origin main" starts with the "git push"
        // that the rule allows.
        agent.always = rowsRule("Bash", "git push:*");
    } else if (s == u"question") {
        l.kind = Loop::Kind::question;
        l.title = QStringLiteral("Which database?");
        agent.tool = QStringLiteral("AskUserQuestion");
        // The tags in the question are there to be seen as letters; bold text in the picture would
        // mean they were read as markup.
        agent.questions = brx::AgentQuestionList{
            {QStringLiteral("Which database should the tests use? <b>not bold</b>"), QStringLiteral("Database"),
             {{QStringLiteral("Postgres"), QStringLiteral("The one production runs")},
              {QStringLiteral("SQLite"), QStringLiteral("Faster, in memory")}},
             false}};
    } else {
        l.kind = Loop::Kind::waiting;
        l.title = QStringLiteral("Finished its turn");
    }
    l.agent = agent;
    return l;
}

Loop rowsMailCard() {
    Loop l = galleryMailReply(QStringLiteral("gallery:mail"), kRowsNow - 3 * 3600);
    l.title = QStringLiteral("Re: Budget for the spring launch");
    // Several paragraphs with Markdown and an image tag among them, long enough for the folded and
    // the whole box to differ.
    l.message = QStringLiteral(
        "Hi,\n\nCould you confirm the **final budget** by Friday? The numbers are in `budget-v3.xlsx`, and the "
        "spreadsheet has a tab for each team. <img src=\"http://127.0.0.1:9/x\">\n\nWe also need the hiring plan "
        "before the board meets. Can you send it over by Tuesday?\n\nThe venue is booked for the 14th. Marketing "
        "wants the final copy a week before.\n\nThanks!\nDana");
    // Relies on galleryMailReply having filled in the mail reference; without one there is nothing
    // to write the subject to.
    l.gmail->subject = QStringLiteral("Budget for the spring launch");
    return l;
}

// Serves both kinds of card. The mail cards pass false and 0 for the agent's part, and the agent
// rows pass false for `whole`.
brx::LoopCardView* rowsCardView(QObject& owner, const Loop& loop, bool held, qint64 prompts, bool whole) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kRowsNow;
    coreState(*model).setShownNow(kRowsNow);
    coreState(*model).setLoops({loop});
    if (held) agentsState(*model).setHeldForPrompt({loop.id});
    // Keyed by session and not by card: "s1" is the sessionId that rowsAgentCard gives its agent,
    // and the two must stay equal for the count to belong to the card.
    agentsState(*model).setPromptsInARow({{QStringLiteral("s1"), prompts}});
    auto* view = new brx::LoopCardView(*model, loop.id, &owner);
    if (whole)
        view->showWhole();
    return view;
}

// `kind` chooses the card and `state` names the picture, so two pictures can share a card:
// "finished-turn" has 8 prompts in a row, "finished-turn-held" has none and is held. The lambda
// keeps `kind` as a pointer, so pass a literal or other text that lives as long as the case.
ComponentCase agentRowCase(const char* kind, const char* state, bool held, qint64 prompts) {
    return {QStringLiteral("LoopCardAgentRow"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"),
                                    QVariant::fromValue(rowsCardView(owner, rowsAgentCard(kind), held, prompts, false))}};
            },
            QSize(460, qstrcmp(kind, "question") == 0 ? 280 : 150), galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: row.card
    LoopCardActionRow { id: row; width: 436 }
})")};
}

ComponentCase sourceBoxCase(const char* state, bool detail, bool whole) {
    return {QStringLiteral("LoopCardSourceBox"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                brx::LoopCardView* view = rowsCardView(owner, rowsMailCard(), false, 0, whole);
                // Comes before the slots are read, so that the entry belongs to the layout the
                // picture shows.
                view->setLayout(detail ? brx::LoopCardView::Detail : brx::LoopCardView::Card);
                QVariantMap message;
                // Runs through all slots, so the last "message" slot would win if there were two.
                // With none the map stays empty, like the default of `entry` in the QML.
                for (const QVariant& slot : view->detailSlots())
                    if (slot.toMap().value(QStringLiteral("kind")).toString() == QLatin1String("message"))
                        message = slot.toMap();
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(view)},
                                   {QStringLiteral("entry"), message}};
            },
            QSize(460, detail ? 330 : 190), galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property LoopCardView card
    property var entry: ({})
    LoopCardSourceBox {
        width: 436
        card: root.card
        entry: root.entry
    }
})")};
}

// "detail-folded" and "detail-whole" differ in the last flag alone, which makes rowsCardView call
// showWhole.
const GalleryCases rowsCases{[] {
    return std::vector<ComponentCase>{
        agentRowCase("approval", "permission", false, 0),
        agentRowCase("question", "question", false, 0),
        agentRowCase("waiting", "finished-turn", false, 8),
        agentRowCase("waiting", "finished-turn-held", true, 0),
        sourceBoxCase("card-folded", false, false),
        sourceBoxCase("detail-folded", true, false),
        sourceBoxCase("detail-whole", true, true),
    };
}};

} // namespace cardrowsgallery
