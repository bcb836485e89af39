// The gallery's pictures of the item page: a mail reply (with how quickly
// each side replies), a follow-up and a coding agent's ask, each in the new
// page and the classic page; the reply also with the game plan on (the
// person row with its button alone) and on a page too short for its content.

#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/Relationship.h"

#include <QDir>
#include <vector>

namespace itempagegallery {

using brx::Loop;

// Every age on these cards is counted back from this fixed time, and pageView() sets the model's
// clock to it.
constexpr brx::Timestamp kPageNow{800000000};

// Builds the card for one kind of page. Any word other than reply and follow-up gives the coding
// agent's card, so a misspelt kind would quietly show that one.
Loop pageCard(const QString& kind) {
    Loop l;
    l.id = QStringLiteral("gallery:") + kind;
    l.status = Loop::Status::open;
    if (kind == u"reply") {
        l.source = Loop::Source::gmail;
        l.kind = Loop::Kind::reply;
        l.receivedAt = kPageNow - 5 * 60;
        l.counterpart = QStringLiteral("Dana Whitfield");
        l.counterpartEmail = QStringLiteral("dana@acme.com");
        // The person and the address have to be set before this line, which reads both; the
        // address is an optional and must hold a value here.
        l.why = galleryMailWhy(l.counterpart, *l.counterpartEmail);
        l.title = QStringLiteral("Re: Budget for the spring launch");
        l.gist = QStringLiteral("Dana needs the final budget by Friday");
        // The message holds an image tag as plain characters, so a page that drew it as rich text
        // would give itself away in the picture.
        l.message = QStringLiteral("Hi,\n\nCould you confirm the final budget by Friday? The numbers are in "
                                   "budget-v3.xlsx. <img src=\"http://127.0.0.1:9/x\">\n\nThanks!\nDana");
        l.draft = QStringLiteral("Hi Dana,\n\nYes, I'll confirm the budget by Thursday.\n\nBest");
        brx::GmailRef gmail;
        gmail.threadId = QStringLiteral("t1");
        gmail.messageId = QStringLiteral("m1");
        gmail.subject = QStringLiteral("Budget for the spring launch");
        gmail.replyTo = QStringLiteral("dana@acme.com");
        l.gmail = gmail;
    } else if (kind == u"follow-up") {
        l.source = Loop::Source::gmail;
        l.kind = Loop::Kind::followUp;
        // Nine days, or 777,600 seconds, before the page's time. The reason on the next line is
        // made from this same value, so the two can't disagree.
        l.receivedAt = kPageNow - 9 * 86400;
        l.why = galleryFollowUpWhy(l.receivedAt, kPageNow);
        l.counterpart = QStringLiteral("Bo Lind");
        l.counterpartEmail = QStringLiteral("bo@lind.se");
        l.title = QStringLiteral("Invoice 2291");
        l.message = QStringLiteral("Hi Bo, just checking the invoice went through.");
        brx::GmailRef gmail;
        gmail.threadId = QStringLiteral("t2");
        gmail.messageId = QStringLiteral("m2");
        gmail.replyTo = QStringLiteral("bo@lind.se");
        l.gmail = gmail;
    } else {
        l.source = Loop::Source::claudeCode;
        l.kind = Loop::Kind::approval;
        l.receivedAt = kPageNow - 120;
        l.counterpart = QStringLiteral("Claude Code");
        l.title = QStringLiteral("Wants to run a command");
        brx::AgentRef agent;
        agent.sessionId = QStringLiteral("s1");
        // The folder lies under the system's temporary folder, so its full path differs between
        // computers. The reason made from it below gets the same path.
        agent.cwd = QDir::tempPath() + QStringLiteral("/rocket");
        agent.tool = QStringLiteral("Bash");
        agent.detail = QStringLiteral("git push origin main");
        l.agent = agent;
        l.why = galleryAgentWhy(agent.cwd);
        // The command stands both in the agent's detail and as the card's message.
        l.message = QStringLiteral("git push origin main");
    }
    return l;
}

brx::LoopCardView* pageView(QObject& owner, const QString& kind, bool classic, bool gamePlan) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kPageNow;
    coreState(*model).setShownNow(kPageNow);
    // The settings are copied, two of them changed and the copy put back, so the others stay as
    // the new model had them.
    brx::Preferences prefs = coreState(*model).prefs();
    prefs.classicLook = classic;
    prefs.gamePlan = gamePlan;
    coreState(*model).setPrefs(prefs);
    coreState(*model).setLoops({pageCard(kind)});
    // The figures are filed under Dana's address, so they belong to the reply card alone; the
    // follow-up is with someone else and the agent's card has no address. Her reply time of 30,000
    // seconds is 8 hours 20 minutes, and the user's 7,200 is 2 hours.
    brx::Relationship dana;
    dana.answered = 5;
    dana.theyAnswered = 4;
    dana.theirReplyTime = 30000;
    dana.yourReplyTime = 7200;
    listState(*model).setRelationships({{QStringLiteral("dana@acme.com"), dana}});
    // The card is built a second time just for its id. That is sound because the id depends on the
    // kind alone, as in gallery:reply.
    auto* view = new brx::LoopCardView(*model, pageCard(kind).id, &owner);
    view->setFocused(true);
    // The layout is set here on the view and again as "detail" in the QML; the two have to agree.
    view->setLayout(brx::LoopCardView::Detail);
    return view;
}

ComponentCase pageCase(const char* kind, bool classic, bool gamePlan = false, QSize size = QSize(620, 560)) {
    // The kind is copied into a string that the function below can keep, so it doesn't rely on the
    // caller's pointer.
    const QString k = QString::fromLatin1(kind);
    // The name is put together from the choices: a reply in the new look at 620 by 330 becomes
    // reply-new-short. A height under 400 counts as short, and without that ending the name would
    // equal that of the full-size page.
    const QString state =
        k + (classic ? QStringLiteral("-classic") : QStringLiteral("-new")) +
        (gamePlan ? QStringLiteral("-game-plan") : QString()) + (size.height() < 400 ? QStringLiteral("-short") : QString());
    return {QStringLiteral("LoopCardPage"), state, {},
            [=](QObject& owner) {
                // The page is 32 smaller than the picture both ways, so 620 by 560 gives a card of
                // 588 by 528. The root item is 1 by 1 and the card takes its size from these
                // values instead.
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(pageView(owner, k, classic, gamePlan))},
                                   {QStringLiteral("pageWidth"), size.width() - 32},
                                   {QStringLiteral("pageHeight"), size.height() - 32}};
            },
            size, galleryQml(R"(Item {
    id: root
    width: 1; height: 1
    property LoopCardView card
    property real pageWidth
    property real pageHeight
    LoopCard {
        width: root.pageWidth
        height: root.pageHeight
        layout: "detail"
        isFocused: true
        card: root.card
    }
})")};
}

// The game plan and the short page are shown for the reply in the new look; the other kinds come
// in the new and the classic look alone.
const GalleryCases pageCases{[] {
    return std::vector<ComponentCase>{
        pageCase("reply", false),
        pageCase("reply", true),
        pageCase("reply", false, true),
        pageCase("reply", false, false, QSize(620, 330)),
        pageCase("follow-up", false),
        pageCase("follow-up", true),
        pageCase("agent", false),
        pageCase("agent", true),
    };
}};

} // namespace itempagegallery
