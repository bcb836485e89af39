// The gallery's pictures of the simple look's compact item card: a mail
// reply with its draft; the same draft with an amount right after a first
// Ctrl+Return (the marks and the hint); an agent's edit with its diff; an
// agent's question; a mail reply copied to others with the More menu open;
// a meeting's recap with its draft; a reply copied to many, its line cut in
// the middle, and one that may go to all, its line wrapped whole; a draft
// of several lines being edited; and every outside text carrying markup,
// which must show as text and load nothing.

#include "app/GalleryDay.h"
#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "model/ActionsInFlight.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/records/DataAccess.h"
#include "model/DayState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include "model/records/HeldTime.h"
#include "model/records/MovedHold.h"
#include "model/records/PeopleBook.h"
#include "windows/NoticeStrip.h"
#include "windows/SimpleItemCard.h"
#include "windows/SimpleList.h"
#include "windows/SimpleWindow.h"

#include <memory>
#include <vector>

namespace simpleitemgallery {

// Every card picture takes one path: cardItem builds the loop for a state, cardFixture makes it
// the only item in a model and gives it the focus, and ItemBody and then SimpleItemCardModel are
// stacked on top for the QML to show. States that a user reaches by acting are reached by calls on
// the finished card. afterSendFixture borrows cardItem but needs a whole window with two items,
// and noticeFixture prepares only what the notice strip reads. All times count from ten o'clock of
// the gallery's day.
constexpr int kPaneWidth = 640;
// The QML texts repeat these sizes as plain 640s, so change both together; the frames add 32 for
// the margin.
constexpr int kPaneHeight = 640;

// Most states only alter the mail reply that cardItem starts from; the three agent states and
// recap replace it whole. lookFirst and editing also need a step on the card, which cardFixture
// takes.
enum class CardState { reply, lookFirst, agentDiff, agentCommand, question, copied, copiedToMany, replyAll, editing, markup, recap };

// Six named people, enough to wrap the line of the replyAll picture. Dana is not among them
// because that state already names her in its reply-to.
brx::EmailAddressList galleryManyCopied() {
    return {{QStringLiteral("Bo Lee"), QStringLiteral("bo@acme.com")},
            {QStringLiteral("Cy Park"), QStringLiteral("cy@acme.com")},
            {QStringLiteral("Priya Shah"), QStringLiteral("priya@acme.com")},
            {QStringLiteral("Marcus Oyelaran"), QStringLiteral("marcus@acme.com")},
            {QStringLiteral("Ines Carvalho"), QStringLiteral("ines@acme.com")},
            {QStringLiteral("Tomasz Wieczorek"), QStringLiteral("tomasz@acme.com")}};
}

// Starts from a complete mail reply, so a state has to set only what differs. A new state that is
// not mail should assign l first and add its parts afterwards, as the agent ones do.
brx::Loop cardItem(CardState state, brx::Timestamp now) {
    brx::Loop l = galleryMailReply(QStringLiteral("gmail:t1"), now - 1800);
    // The same address that cardFixture connects, so the reply belongs to an account the model
    // knows. galleryMailReply must have filled the mail reference for this to be valid.
    l.gmail->account = QStringLiteral("robin@acme.com");
    l.message = QStringLiteral("Hi, the numbers for the spring launch are in. Can we keep the budget at last "
                               "year's level? I need an answer before Friday's review.");
    l.draft = QStringLiteral("Thanks Dana. Yes, let's keep it at last year's level and talk it through on Friday.");
    switch (state) {
    case CardState::reply:
        break;
    case CardState::lookFirst:
        // The amount is what the first Ctrl+Return, pressed in cardFixture, gives the card to
        // mark.
        l.draft = QStringLiteral("Thanks Dana. We can approve $48,500 for the launch and send the PO on Friday.");
        // Copied to one more, so the line of where it goes stands beside the
        // label.
        l.gmail->cc = brx::EmailAddressList{{QStringLiteral("Bo Lee"), QStringLiteral("bo@acme.com")}};
        break;
    case CardState::copied:
        l.gmail->cc = brx::EmailAddressList{{QStringLiteral("Bo Lee"), QStringLiteral("bo@acme.com")},
                                            {QStringLiteral("Cy Park"), QStringLiteral("cy@acme.com")}};
        break;
    case CardState::copiedToMany:
        // Addresses without names, too long for one line.
        l.gmail->cc = brx::EmailAddressList{
            {QString(), QStringLiteral("spring-launch-budget-review@finance.acme-holdings.com")},
            {QString(), QStringLiteral("regional-marketing-leads.emea@acme-holdings.com")}};
        break;
    case CardState::replyAll:
        // One string with two addresses, a shared one and Dana's own, so the reply would go to
        // more than the sender even before the six copies are added.
        l.gmail->replyTo = QStringLiteral("launch-team@acme.com, dana@acme.com");
        l.gmail->cc = galleryManyCopied();
        break;
    case CardState::editing:
        // The blank line and the line break at the end are deliberate: the edited text has a
        // paragraph gap and closes on an empty line, both of which the editor must keep room for.
        l.draft = QStringLiteral("Thanks Dana.\n\nWe can approve $48,500 for the launch if the venue holds its "
                                 "price, and I will send the PO on Friday once finance has signed it off.\n");
        break;
    case CardState::agentDiff: {
        // Replaces the whole loop, so the mail reference, message and draft set above are gone.
        // Anything for the agent has to be added after this line.
        l = galleryDayCard(QStringLiteral("claudeCode:s1"), brx::LoopKind::approval, brx::LoopSource::claudeCode,
                           "Edit cart.cpp", "Claude Code", now - 120);
        brx::AgentRef agent;
        agent.sessionId = QStringLiteral("s1");
        agent.cwd = QStringLiteral("/home/robin/shop");
        agent.tool = QStringLiteral("Edit");
        // The first line is the file and the rest is the diff: one line taken out and two put in.
        agent.detail = QStringLiteral("src/cart.cpp\n- total = price * count;\n+ total = price * count - discount;\n"
                                      "+ if (total < 0) total = 0;");
        l.agent = agent;
        break;
    }
    case CardState::agentCommand: {
        // A waiting agent's long command: its end stays in view.
        l = galleryDayCard(QStringLiteral("claudeCode:s3"), brx::LoopKind::waiting, brx::LoopSource::claudeCode,
                           "Finished the test run", "Claude Code", now - 90);
        brx::AgentRef agent;
        agent.sessionId = QStringLiteral("s3");
        agent.cwd = QStringLiteral("/home/robin/shop");
        agent.tool = QStringLiteral("Bash");
        QString command = QStringLiteral("cd /home/robin/shop && npm ci");
        // Twelve steps join the two commands already there, which makes the text far too long for
        // one line of the card.
        for (const char* step : {"lint", "typecheck", "build", "test:unit", "test:integration", "test:e2e",
                                 "bundle:analyze", "docs", "storybook:build", "package", "sign", "publish:dry-run"})
            command += QStringLiteral(" && npm run ") + QLatin1String(step) + QStringLiteral(" -- --ci --reporter=dot");
        // The closing words mark the true end, so a picture that cuts the wrong part shows it at
        // once by lacking them.
        agent.detail = command + QStringLiteral(" && echo THE-END");
        l.agent = agent;
        break;
    }
    case CardState::question: {
        l = galleryDayCard(QStringLiteral("claudeCode:s2"), brx::LoopKind::question, brx::LoopSource::claudeCode,
                           "Which branch should I use?", "Claude Code", now - 60);
        brx::AgentRef agent;
        agent.sessionId = QStringLiteral("s2");
        agent.cwd = QStringLiteral("/home/robin/shop");
        agent.tool = QStringLiteral("AskUserQuestion");
        // One question with two answers, each a label and its explanation. The question repeats
        // the loop's title, so the picture also shows how the card deals with the same words in
        // both places.
        brx::AgentQuestion question;
        question.question = QStringLiteral("Which branch should I use?");
        question.options = {{QStringLiteral("main"), QStringLiteral("Ship it today")},
                            {QStringLiteral("release"), QStringLiteral("Wait for the freeze")}};
        agent.questions = brx::AgentQuestionList{question};
        l.agent = agent;
        break;
    }
    case CardState::recap: {
        l = galleryDayCard(QStringLiteral("recap:m1"), brx::LoopKind::recap, brx::LoopSource::granola,
                           "Send the recap of the budget review", "Budget review", now - 600);
        brx::RecapRef recap;
        recap.meeting = QStringLiteral("Budget review");
        // The meeting ended at 9:45 and the loop is dated 9:50, so the recap comes five minutes
        // after the end.
        recap.meetingEnd = now - 900;
        recap.to = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com")}};
        recap.account = QStringLiteral("robin@acme.com");
        // Still unsent, so the draft set below is one that can be sent.
        recap.emailSent = false;
        l.recap = recap;
        l.draft = QStringLiteral("Thanks all. We keep the launch budget at last year's level; Dana sends the "
                                 "numbers by Friday and we meet again next week.");
        break;
    }
    case CardState::markup: {
        // The same text goes into the name, title, message, draft and copied person's name, so
        // that no label is left untried. Only the address of the copy stays ordinary.
        const QString markup = QStringLiteral("<b>a</b><br>b<img src=http://127.0.0.1:9/x>");
        l.counterpart = markup;
        l.title = markup;
        l.message = markup + QStringLiteral(" ?");
        l.draft = markup;
        l.gmail->cc = brx::EmailAddressList{{markup, QStringLiteral("bo@acme.com")}};
        break;
    }
    }
    return l;
}

// The order follows what each step refers to: the account, then the item, then the focus that
// names it by id, then the body, and last the card, which takes the body by reference.
QVariantMap cardFixture(QObject& owner, CardState state) {
    const brx::Timestamp now = galleryDayAt(10, 0);
    brx::AppModel* model = galleryDayModel(owner, now);
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.previousItemViewChoice = true; });
    brx::GoogleAccount account;
    account.email = QStringLiteral("robin@acme.com");
    sourcesState(*model).setGoogleAccounts({account});
    const brx::Loop item = cardItem(state, now);
    coreState(*model).setLoops({item});
    coreState(*model).setFocusedLoopID(item.id);
    auto* body = new brx::windows::ItemBody(*model, &owner);
    body->setPanel(false);
    body->setLoopId(item.id);
    auto* card = new brx::windows::SimpleItemCardModel(*model, *body, &owner);
    // Only this state presses the keys, and only once, because the picture is of the stop before
    // sending; the send itself must not begin.
    if (state == CardState::lookFirst) {
        // The first Ctrl+Return: the marks light up and the hint shows.
        card->ctrlReturn();
    }
    // Comes after the body has been given its item, so there is a draft to edit.
    if (state == CardState::editing)
        card->setEditing(true);
    return {{QStringLiteral("card"), QVariant::fromValue(card)}};
}

// Without QML of its own a case gets the plain card. QML passed in must still declare a root
// property named card, since that is the key cardFixture returns. The lambda copies the state, so
// the fixture can be built long after this call.
ComponentCase cardCase(const char* state, CardState s, const char* qml = nullptr) {
    return {QStringLiteral("SimpleItem"),
            QString::fromLatin1(state),
            QStringLiteral("SimpleItemCard"),
            [s](QObject& owner) { return cardFixture(owner, s); },
            QSize(kPaneWidth + 32, kPaneHeight + 32),
            galleryQml(qml ? qml : R"(Rectangle {
    id: root
    width: 640
    height: 640
    color: Theme.windowPaper
    property SimpleItemCardModel card
    SimpleItemCard { anchors.fill: parent; card: root.card }
})")};
}

// The more case reuses the copied loop and brings its own QML. It opens the menu through
// Qt.callLater, which waits until control is back in the event loop, so the card is complete
// before the menu opens over it.
const GalleryCases simpleItemCases{[] {
    return std::vector<ComponentCase>{
        cardCase("reply", CardState::reply),
        cardCase("lookFirst", CardState::lookFirst),
        cardCase("agentDiff", CardState::agentDiff),
        cardCase("agentCommand", CardState::agentCommand),
        cardCase("question", CardState::question),
        cardCase("markup", CardState::markup),
        cardCase("recap", CardState::recap),
        cardCase("copiedToMany", CardState::copiedToMany),
        cardCase("replyAll", CardState::replyAll),
        cardCase("editing", CardState::editing),
        cardCase("more", CardState::copied, R"(Rectangle {
    id: root
    width: 640
    height: 640
    color: Theme.windowPaper
    property SimpleItemCardModel card
    SimpleItemCard { id: shown; anchors.fill: parent; card: root.card }
    Component.onCompleted: Qt.callLater(shown.openMore)
})"),
    };
}};

// The simple window with the compact card just after a send: the focus has
// moved on to the next item and the toast line counts the send down.
QVariantMap afterSendFixture(QObject& owner) {
    const brx::Timestamp now = galleryDayAt(10, 0);
    brx::AppModel* model = galleryDayModel(owner, now);
    coreState(*model).mutatePrefs([](brx::Preferences& p) { p.previousItemViewChoice = true; });
    // The reply of the plain card picture, used here as the item that is being sent.
    brx::Loop sent = cardItem(CardState::reply, now);
    brx::Loop next = galleryMailReply(QStringLiteral("gmail:t2"), now - 3600);
    next.counterpart = QStringLiteral("Priya Shah");
    next.title = QStringLiteral("Travel rates for the offsite");
    next.rank = 0.4;
    // Ranked above the other's 0.4, so the sent item comes first by rank as well as by its place
    // in the list. The change below relies on that when it takes the front item.
    sent.rank = 0.9;
    coreState(*model).setLoops({sent, next});
    coreState(*model).setFocusedLoopID(sent.id);
    auto* window = new brx::windows::SimpleWindowModel(*model, &owner);
    // The window first takes in the state before the send, with the sent item in focus. Only then
    // do the loops change, so the later refresh has a real transition to show.
    window->refresh();
    coreState(*model).mutateLoops([now](std::vector<brx::Loop>& all) {
        // The send is written straight into the loop, so no mail leaves. It starts at ten o'clock
        // and is due five seconds later; with the time held at its start, the whole five seconds
        // remain to be counted.
        all.front().status = brx::Loop::Status::sending;
        all.front().sendStartedAt = now;
        all.front().sendAt = now + 5;
    });
    // Moves the focus by hand, since the fixture does not go through the card's own send, and
    // before the refreshes so that they see it.
    coreState(*model).setFocusedLoopID(next.id);
    window->list()->refresh();
    window->refresh();
    return {{QStringLiteral("window"), QVariant::fromValue(window)}};
}

// Filed with the item card's pictures but drawn by SimpleWindow, because the toast line and the
// list are outside the card.
const GalleryCases afterSendCases{[] {
    return std::vector<ComponentCase>{{QStringLiteral("SimpleItem"),
                                       QStringLiteral("afterSend"),
                                       QStringLiteral("SimpleWindow"),
                                       [](QObject& owner) { return afterSendFixture(owner); },
                                       QSize(960 + 32, 620 + 32),
                                       galleryQml(R"(Item {
    id: root
    width: 960
    height: 620
    property SimpleWindowModel window
    SimpleWindow { anchors.fill: parent; view: root.window }
})")}};
}};

// The notice strip over a strip of window paper: a failure with its fix, and
// the same failure while its sign-in runs (the fix waits, saying why), and a
// meeting that landed on a hold (its title outside text).
enum class NoticeState { problem, signingIn, holdClash, keyring };

// The strip's model is made last, over state that is already complete. The final else serves
// holdClash, so a new notice state needs a branch of its own or it will show the hold.
QVariantMap noticeFixture(QObject& owner, NoticeState state) {
    const brx::Timestamp now = galleryDayAt(10, 0);
    brx::AppModel* model = galleryDayModel(owner, now);
    if (state == NoticeState::problem || state == NoticeState::signingIn) {
        // The source names the account, and the sign-in entered below ends in the same address.
        // Keep the two alike, as that is what ties the running sign-in to this problem.
        recordProblem(*model,
                      QStringLiteral("Google sign-in needs renewing. Reconnect in Settings \u2192 Accounts."),
                      brx::ErrorSource{brx::ErrorSource::Kind::google, QStringLiteral("robin@acme.com")});
        if (state == NoticeState::signingIn) {
            // Held for as long as the picture's owner lives, as a sign-in left
            // waiting in the browser.
            auto held = brx::ActionsInFlight::of(*model).enter(QStringLiteral("google-sign-in:robin@acme.com"));
            // Entering may give nothing back, and then there is nothing to keep and the picture
            // shows the plain problem.
            if (held) {
                // The entry is moved into a shared pointer so that the lambda below can hold it by
                // copy after this block ends.
                auto kept = std::make_shared<brx::ActionsInFlight::Entry>(std::move(*held));
                // The lambda's body is empty because only its capture counts. The connection lasts
                // as long as the owner, and the entry with it; without this the entry would be
                // dropped at the end of the block and the sign-in would be over before the picture
                // is taken.
                QObject::connect(&owner, &QObject::destroyed, [kept] {});
            }
        }
    } else if (state == NoticeState::keyring) {
        // A start with nothing to read whose keyring gives no key.
        coreState(*model).setDataAccess(brx::DataAccess::unsaved);
    } else {
        // A hold from 11:00 to 12:00, given by its start and end. Its id must equal the one in the
        // clash below, which carries no title of its own.
        brx::HeldTime hold{QStringLiteral("ev1"), QStringLiteral("Focus <b>time</b>"), now + 3600, now + 7200,
                           QStringLiteral("c1"), false};
        dayState(*model).setHeldTimes({hold});
        // An interval takes a start and a length, unlike the hold above. The first is the hold's
        // own hour, 11:00 to 12:00; the second runs from 15:00 to 16:00, clear of it.
        dayState(*model).setHoldClash(brx::MovedHold{QStringLiteral("ev1"), QStringLiteral("robin@acme.com"),
                                                     brx::DateInterval{now + 3600, 3600},
                                                     brx::DateInterval{now + 5 * 3600, 3600}});
    }
    auto* strip = new brx::windows::NoticeStripModel(*model, &owner);
    return {{QStringLiteral("strip"), QVariant::fromValue(strip)}};
}

// The strip is given a width but no height, so it keeps its own and the window paper shows
// wherever it ends within the 64. The frame's 96 is that height and the margin of 32.
ComponentCase noticeCase(const char* state, NoticeState s) {
    return {QStringLiteral("SimpleNotice"),
            QString::fromLatin1(state),
            QStringLiteral("NoticeStrip"),
            [s](QObject& owner) { return noticeFixture(owner, s); },
            QSize(kPaneWidth + 32, 96),
            galleryQml(R"(Rectangle {
    id: root
    width: 640
    height: 64
    color: Theme.windowPaper
    property NoticeStripModel strip
    NoticeStrip { width: parent.width; strip: root.strip }
})")};
}

// The first two pictures differ only in the running sign-in, so side by side they show what it
// does to the fix.
const GalleryCases noticeCases{[] {
    return std::vector<ComponentCase>{
        noticeCase("problem", NoticeState::problem),
        noticeCase("signingIn", NoticeState::signingIn),
        noticeCase("holdClash", NoticeState::holdClash),
        noticeCase("keyring", NoticeState::keyring),
    };
}};

} // namespace simpleitemgallery
