// The gallery's pictures of the item card: each kind of item (a reply, a
// longer mail with questions, a follow-up, a promise, a recap, a review, an
// invitation, a reminder and a coding agent's ask) as a focused list row and
// as the item page, and a reply resting under the pointer.

#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace cardgallery {

using brx::Loop;

// Ages, due dates and the invitation's start are counted from this instant. cardView sets it as
// the model's clock, so a card three hours old stays three hours old.
constexpr brx::Timestamp kNow{800000000};

// Builds the sample item for a kind from nothing but its name and the fixed clock. Two calls with
// one name therefore give the same ID, and cardView depends on this when it looks up an item it
// has already put in the model. The last branch takes "agent-ask" and any name the others do not
// know.
Loop galleryCard(const char* kind) {
    const QString k = QString::fromLatin1(kind);
    Loop l;
    // For example, "reply" becomes "gallery:reply". The invitation replaces this ID below, so read
    // the ID from the built item instead of putting it together from the kind.
    l.id = QStringLiteral("gallery:") + k;
    l.status = Loop::Status::open;
    l.receivedAt = kNow - 3 * 3600;
    if (k == u"reply") {
        l.source = Loop::Source::gmail;
        l.kind = Loop::Kind::reply;
        l.counterpart = QStringLiteral("Dana Whitfield");
        l.counterpartEmail = QStringLiteral("dana@acme.com");
        l.why = galleryMailWhy(l.counterpart, *l.counterpartEmail);
        l.title = QStringLiteral("Re: Budget for the spring launch");
        l.message = QStringLiteral("Hi,\n\nCould you confirm the **final budget** by Friday? The numbers are in "
                                   "`budget-v3.xlsx`.\n\nThanks!");
        l.askedBy = kNow;
        brx::GmailRef gmail;
        gmail.threadId = QStringLiteral("t1");
        gmail.messageId = QStringLiteral("m1");
        gmail.subject = QStringLiteral("Budget for the spring launch");
        gmail.replyTo = QStringLiteral("dana@acme.com");
        l.gmail = gmail;
    } else if (k == u"mail-questions") {
        // A longer mail: folded, one paragraph, its link as its title, its
        // questions marked.
        l = galleryCard("reply");
        // The copied reply brought its own ID along. It has to be replaced, because cardView puts
        // both mails into one model and finds a card by its ID.
        l.id = QStringLiteral("gallery:") + k;
        l.counterpart = QStringLiteral("Ana Souza");
        l.counterpartEmail = QStringLiteral("ana@acme.com");
        l.title = QStringLiteral("Offsite dates");
        l.message = QStringLiteral(
            "Hi Dana,\n\nI put the venue options in the [offsite planning doc](https://docs.example.com/offsite) "
            "this morning.\n\nCan you pick between the two weekends by Thursday? The lake house holds "
            "our dates until then, and the city hotel wants a deposit next week.\n\nAlso, should we invite "
            "the new hires, or keep it to the core team this time? Either works for the budget.\n\n"
            "The agenda draft is in the same doc, with the sessions Bo suggested and a free afternoon on the "
            "second day.\n\nThanks,\nAna");
        // The mail reference came with the copied reply, so it can be changed in place, and
        // whatever is not set here, such as the thread, stays as it was.
        l.gmail->subject = QStringLiteral("Offsite dates");
        l.gmail->messageId = QStringLiteral("m9");
    } else if (k == u"follow-up") {
        l.source = Loop::Source::gmail;
        l.kind = Loop::Kind::followUp;
        l.counterpart = QStringLiteral("Bo Lind");
        l.title = QStringLiteral("Invoice 2291");
        l.message = QStringLiteral("Hi Bo, just checking the invoice went through.");
        // This replaces the three hours set at the top with four days. It must come before the
        // next line, which works out the reason from the new time.
        l.receivedAt = kNow - 4 * 86400;
        l.why = galleryFollowUpWhy(l.receivedAt, kNow);
        l.paidHint = QStringLiteral("Payment sent this morning");
        brx::GmailRef gmail;
        gmail.messageId = QStringLiteral("m2");
        gmail.replyTo = QStringLiteral("bo@lind.se");
        l.gmail = gmail;
    } else if (k == u"promise") {
        l.source = Loop::Source::granola;
        l.kind = Loop::Kind::promise;
        l.counterpart = QStringLiteral("Ana Souza");
        l.title = QStringLiteral("Send Ana the hiring plan");
        l.message = QStringLiteral("You said you'd send the hiring plan after the sync.");
        brx::PromiseRef promise;
        // The meeting has to be set before the reason is made, since the next line dereferences
        // it.
        promise.meeting = QStringLiteral("Weekly sync");
        l.why = galleryPromiseWhy(*promise.meeting);
        // One day before the model's clock, so the promise is already past its due date.
        promise.dueDate = kNow - 86400;
        l.promise = promise;
    } else if (k == u"recap") {
        l.source = Loop::Source::granola;
        l.kind = Loop::Kind::recap;
        l.counterpart = QStringLiteral("Design review");
        l.title = QStringLiteral("Recap: design review");
        brx::RecapRef recap;
        recap.meeting = QStringLiteral("Design review");
        recap.account = QStringLiteral("me@acme.com");
        recap.to = {{QStringLiteral("Ana Souza"), QStringLiteral("ana@acme.com")},
                    {QStringLiteral("Bo Lind"), QStringLiteral("bo@lind.se")}};
        // The item takes a copy, so the recipients have to be filled in before this point.
        l.recap = recap;
    } else if (k == u"review") {
        l.source = Loop::Source::github;
        l.kind = Loop::Kind::review;
        l.counterpart = QStringLiteral("Cy Park");
        // The title contains an image tag. Drawn as plain text it appears as typed; drawn as rich
        // text it would vanish from the title and become an image to load.
        l.title = QStringLiteral("Faster start-up <img src=\"http://127.0.0.1:9/x\">");
        l.link = brx::Url(QStringLiteral("https://github.com/acme/rocket/pull/12"));
        // The number is the one at the end of the link above, so the reason and the link speak of
        // the same pull request.
        l.why = galleryReviewWhy(12, kNow);
    } else if (k == u"invitation") {
        l.source = Loop::Source::calendar;
        l.kind = Loop::Kind::review;
        // This is the one kind whose ID does not begin with "gallery:".
        l.id = QStringLiteral("invite:gallery");
        l.counterpart = QStringLiteral("Dana Whitfield");
        l.title = QStringLiteral("Quarterly planning");
        // The start is 26 hours after the clock, so it falls on a later day and not within the
        // next 24 hours.
        l.why = galleryInvitationWhy(kNow + 26 * 3600, kNow);
    } else if (k == u"reminder") {
        l.source = Loop::Source::added;
        l.kind = Loop::Kind::reminder;
        l.counterpart = QStringLiteral("Ana Souza");
        l.title = QStringLiteral("Ask about the offsite dates");
    } else if (k == u"approval" || k == u"approvalRisky" || k == u"question") {
        // The three asks share the source, the agent's session and the folder. The kind, the title
        // and what is asked are set in the inner branches, so a new ask has to set all of them.
        l.source = Loop::Source::claudeCode;
        l.counterpart = QStringLiteral("Claude Code");
        brx::AgentRef agent;
        agent.sessionId = QStringLiteral("s2");
        // The folder is only a piece of text here and is not created. Its full path depends on the
        // system's temporary folder, so it differs between machines.
        agent.cwd = QDir::tempPath() + QStringLiteral("/rocket");
        l.why = galleryAgentWhy(agent.cwd);
        if (k == u"question") {
            l.kind = Loop::Kind::question;
            l.title = QStringLiteral("Which port should the dev server use?");
            agent.tool = QStringLiteral("AskUserQuestion");
            brx::AgentQuestion q;
            // Taken from the title, so that the question and the title cannot drift apart; the
            // title must be set first.
            q.question = l.title;
            q.header = QStringLiteral("Port");
            q.options = {{QStringLiteral("3000"), QStringLiteral("The default in package.json")},
                         {QStringLiteral("8080"), QStringLiteral("Free on this machine")},
                         {QStringLiteral("Pick a free one"), QStringLiteral("Let the server choose at start")}};
            agent.questions = brx::AgentQuestionList{q};
        } else {
            l.kind = Loop::Kind::approval;
            l.title = QStringLiteral("Wants to run a command");
            agent.tool = QStringLiteral("Bash");
            // The question was handled above, so the second command can only belong to
            // "approvalRisky".
            agent.detail = k == u"approval" ? QStringLiteral("npm test -- --watch=false")
                                            : QStringLiteral("sudo systemctl restart nginx");
            // The command is both the agent's detail and the item's message. A question sets
            // neither.
            l.message = *agent.detail;
        }
        l.agent = agent;
    } else {
        l.source = Loop::Source::claudeCode;
        l.kind = Loop::Kind::approval;
        l.counterpart = QStringLiteral("Claude Code");
        l.title = QStringLiteral("Wants to run a command");
        brx::AgentRef agent;
        agent.sessionId = QStringLiteral("s1");
        agent.cwd = QDir::tempPath() + QStringLiteral("/rocket");
        // This ask names no tool, unlike the ones above, and has a session of its own.
        agent.detail = QStringLiteral("git push origin main");
        l.agent = agent;
        l.why = galleryAgentWhy(agent.cwd);
        l.message = QStringLiteral("git push origin main");
    }
    return l;
}

// This list serves twice: cardView puts one item of each kind into every model, and cardCases
// draws a picture or two for each. A name added here therefore changes what all the models hold,
// and needs its own branch in galleryCard unless the plain agent ask will do.
const char* const kKinds[] = {"reply",     "mail-questions", "follow-up",     "promise",
                              "recap",     "review",         "invitation",    "reminder",
                              "agent-ask", "approval",       "approvalRisky", "question"};
// The coding agent's asks drawn on their own, each as the card's state.
const char* const kAgentAsks[] = {"approval", "approvalRisky", "question"};

// The model holds the items of all the kinds, while the card shows just one of them. The item is
// built a second time only to learn its ID.
brx::LoopCardView* cardView(QObject& owner, const char* kind) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kNow;
    coreState(*model).setShownNow(kNow);
    std::vector<Loop> loops;
    for (const char* k : kKinds)
        loops.push_back(galleryCard(k));
    coreState(*model).setLoops(loops);
    return new brx::LoopCardView(*model, galleryCard(kind).id, &owner);
}

// The card in its layout, then what `after` does once it is made.
QString cardSource(const char* after = "") {
    // The closing brace comes after the added text, so that text lands inside the root item and
    // can use the ID "item". An empty string adds nothing. The bytes are kept in a named variable
    // because constData points into them and they must outlive the call below.
    const QByteArray body = QByteArray(R"(Item {
    id: root
    width: 1; height: 1
    property alias card: item.card
    property alias isFocused: item.isFocused
    property alias layout: item.layout
    LoopCard {
        id: item
        width: layout === "detail" ? 536 : 436
        height: layout === "detail" ? 396 : implicitHeight
    }
    )") + after + "\n}";
    return galleryQml(body.constData());
}

ComponentCase cardCase(const char* kind, const char* layout, bool focused) {
    // The name tells the pictures apart: "reply", "card" and focused give "reply-card", and the
    // same without focus gives "reply-card-resting".
    const QString state = QString::fromLatin1(kind) + QLatin1Char('-') + QString::fromLatin1(layout) +
                          (focused ? QString() : QStringLiteral("-resting"));
    const bool detail = QLatin1String(layout) == QLatin1String("detail");
    // The function captures the kind and the layout as pointers and reads them when the picture is
    // made, so both must be literals or live equally long. A resting card gets a height of 90 in
    // place of 360.
    return {QStringLiteral("LoopCard"), state, {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(cardView(owner, kind))},
                                   {QStringLiteral("isFocused"), focused},
                                   {QStringLiteral("layout"), QString::fromLatin1(layout)}};
            },
            detail ? QSize(560, 420) : QSize(460, focused ? 360 : 90), cardSource()};
}

// A coding agent's ask as a focused list row, named by the ask alone.
ComponentCase agentAskCase(const char* kind) {
    // Starts from the ordinary focused row, then drops "-card" from its name and raises the height
    // from 360 to 420.
    ComponentCase c = cardCase(kind, "card", true);
    c.state = QString::fromLatin1(kind);
    c.size = QSize(460, 420);
    return c;
}

// A card with the item's menu open from a right click: focused, as the deck
// shows its card, and resting, as a list row. The menu opens at the card's
// bottom edge, over nothing of the card, so that every text stays readable.
ComponentCase menuCase(bool focused) {
    ComponentCase c = cardCase("reply", "card", focused);
    // The suffix is added to the name that cardCase made, giving "reply-card-menu" and
    // "reply-card-resting-menu", so neither replaces the picture without a menu.
    c.state += QStringLiteral("-menu");
    // The menu hangs below the card, so the focused picture grows from 360 to 620 and the resting
    // one from 90 to 420.
    c.size = QSize(460, focused ? 620 : 420);
    // Once the open part has come in.
    c.source = cardSource("Timer { interval: 250; running: true; onTriggered: item.openMenu(Qt.point(220, item.height - 2)) }");
    // This must stay longer than the 250 milliseconds of the timer above; 400 leaves the menu 150
    // to appear.
    c.arrivesInMs = 400;
    return c;
}

// The twelve kinds less the three asks leave nine, each drawn as a row and as a page, which makes
// 18 pictures. Three asks, the resting reply and two menus bring the list to 24.
const GalleryCases cardCases{[] {
    std::vector<ComponentCase> cases;
    for (const char* kind : kKinds) {
        // The names are compared as text. Comparing the plain pointers would compare addresses,
        // and equal literals need not share one.
        if (std::find_if(std::begin(kAgentAsks), std::end(kAgentAsks),
                         [&](const char* ask) { return QLatin1String(ask) == QLatin1String(kind); }) !=
            std::end(kAgentAsks))
            continue;
        cases.push_back(cardCase(kind, "card", true));
        cases.push_back(cardCase(kind, "detail", true));
    }
    for (const char* ask : kAgentAsks)
        cases.push_back(agentAskCase(ask));
    cases.push_back(cardCase("reply", "card", false));
    cases.push_back(menuCase(true));
    cases.push_back(menuCase(false));
    return cases;
}};

} // namespace cardgallery
