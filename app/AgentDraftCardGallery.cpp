// The gallery's pictures of a message a coding agent wrote for the user to
// send: an e-mail and a Slack post on their own draft cards, one to
// addresses never written to, a post that notifies the whole channel, the
// message being edited, a promise card carrying its agent's e-mail in the
// new look, and the card of an agent asking the user to review its work.

#include "app/GalleryWhy.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopProperties.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/AgentDraft.h"
#include "model/records/GoogleAccount.h"

#include <QDir>
#include <optional>
#include <vector>

namespace agentdraftcardgallery {

using brx::AgentDraft;
using brx::Loop;

// Every time in these pictures counts in seconds from this fixed moment, and cardFor sets the
// model's clock to it. A draft written at kNow - 600 is therefore ten minutes old at each run,
// whatever the real date.
constexpr brx::Timestamp kNow{800000000};

// The base for four pictures: the email and editing cases take it as it is, newAddress replaces
// its recipients, and promiseWithDraft trades its subject for a thread. A change to the text or
// the sender shows in all of them.
AgentDraft emailDraft() {
    AgentDraft d;
    d.via = AgentDraft::Via::email;
    d.agent = Loop::Source::claudeCode;
    d.project = QStringLiteral("rocket");
    d.text = QStringLiteral("Hi Dana,\n\nThe fix for the export timeout is live: exports over 10k rows now finish "
                            "in about 20 seconds. Could you try yours again?\n\nThanks,\nSam");
    d.writtenAt = kNow - 600;
    // The third field stays empty for Dana. The newAddress case sets it to true for the addresses
    // that it adds, and that flag is what tells the two kinds of recipient apart.
    d.to = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, std::nullopt}};
    d.subject = QStringLiteral("Export timeout fixed");
    // Must stay equal to the first account's address in cardFor, which is the one that has a
    // signature there.
    d.account = QStringLiteral("sam@acme.com");
    return d;
}

// Only the text varies between the Slack pictures. The agent is Codex, so draftCard gives these
// cards another source and counterpart than the e-mail ones.
AgentDraft slackDraft(const QString& text) {
    AgentDraft d;
    d.via = AgentDraft::Via::slack;
    d.agent = Loop::Source::codex;
    d.project = QStringLiteral("rocket");
    d.text = text;
    d.writtenAt = kNow - 300;
    brx::SlackRef ref;
    ref.channel = QStringLiteral("C42");
    ref.place = QStringLiteral("#releases");
    d.slack = ref;
    return d;
}

// The draft card an agent's message gets when it was written for no card.
Loop draftCard(const AgentDraft& draft, const QString& title) {
    Loop l;
    l.id = QStringLiteral("agent-draft:claudeCode:gallery");
    // Source, counterpart and project line are all taken from the draft, so the card can't name
    // another agent than the one that wrote the message.
    l.source = draft.agent;
    l.kind = Loop::Kind::handoff;
    l.status = Loop::Status::open;
    l.title = title;
    l.counterpart = brx::sourceDisplayName(draft.agent);
    l.why = draft.project;
    l.receivedAt = kNow - 600;
    brx::AgentRef ref;
    // This is the bare project name, while reviewRequest puts a whole folder path in the same
    // field.
    ref.cwd = draft.project;
    l.agent = ref;
    l.agentDraft = draft;
    return l;
}

// A Gmail promise received two days ago, with the agent's ten minutes old e-mail attached as a
// message in an existing thread. Unlike the cards from draftCard, its source is Gmail rather than
// the agent, and it has no agent reference.
Loop promiseWithDraft() {
    Loop l;
    l.id = QStringLiteral("gallery:promise-draft");
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::promise;
    l.status = Loop::Status::open;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.title = QStringLiteral("Tell Dana when the export fix ships");
    l.receivedAt = kNow - 2 * 86400;
    AgentDraft d = emailDraft();
    brx::GmailRef thread;
    thread.threadId = QStringLiteral("t9");
    thread.messageId = QStringLiteral("m9");
    thread.subject = QStringLiteral("Exports time out");
    thread.replyTo = QStringLiteral("dana@acme.com");
    thread.account = QStringLiteral("sam@acme.com");
    // The thread has a subject of its own, "Exports time out". Clearing the draft's subject keeps
    // it from also holding "Export timeout fixed".
    d.subject.reset();
    d.thread = thread;
    l.agentDraft = d;
    return l;
}

// The one card here without an agentDraft: what it asks sits in the agent reference, as a single
// question with two options. Code that reads the draft must not be run on it.
Loop reviewRequest() {
    Loop l;
    l.id = QStringLiteral("agent-review:claudeCode:gallery");
    l.source = Loop::Source::claudeCode;
    l.kind = Loop::Kind::question;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Review the new export pipeline before I merge it");
    l.counterpart = QStringLiteral("Claude Code");
    l.receivedAt = kNow - 120;
    brx::AgentRef ref;
    ref.sessionId = QStringLiteral("review-gallery");
    // Built from the system's temporary folder, so the full path differs between computers; the
    // last part is always "rocket".
    ref.cwd = QDir::tempPath() + QStringLiteral("/rocket");
    ref.tool = QStringLiteral("request_review");
    ref.detail = QStringLiteral("Exports now stream in pages of 1,000 rows; the old path stays behind a flag.");
    brx::AgentQuestion q;
    // Copied from the title, so the card's heading and the question can't drift apart.
    q.question = l.title;
    q.header = QStringLiteral("Review");
    q.options = {{QStringLiteral("Approve"), std::nullopt}, {QStringLiteral("Request changes"), std::nullopt}};
    ref.questions = brx::AgentQuestionList{q};
    l.agent = ref;
    // Worked out from the folder, so it has to come after ref.cwd is set. The assignment to
    // l.agent above made a copy, which leaves ref usable here.
    l.why = galleryAgentWhy(ref.cwd);
    return l;
}

// Chooses the card in cardFor, and also the look (promise) and the picture's height (editing). A
// new value needs a branch in cardFor's switch, or the card is made from a default Loop with none
// of its fields filled in.
enum class Case { email, slack, newAddress, channelWide, editing, promise, review };

// Sets up the clock, preferences and accounts first, then the one loop, and last the card view.
// The view is given only the loop's id, so the loop must be in the model before the view is made.
brx::LoopCardView* cardFor(QObject& owner, Case which) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kNow;
    coreState(*model).setShownNow(kNow);
    coreState(*model).mutatePrefs([&](brx::Preferences& p) {
        // Only the promise picture turns the classic look off; the other six keep it.
        p.classicLook = which != Case::promise;
        p.addsSignature = true;
    });
    brx::GoogleAccount account;
    account.email = QStringLiteral("sam@acme.com");
    account.signatures[QStringLiteral("sam@acme.com")] = QStringLiteral("Sam Reyes\nAcme, Support");
    // A second account, with no signature, so that the model knows more than one address of the
    // user's.
    brx::GoogleAccount other;
    other.email = QStringLiteral("sam@reyes.dev");
    sourcesState(*model).setGoogleAccounts({account, other});
    Loop l;
    switch (which) {
    case Case::email:
    // Editing starts from the same card as email. What sets it apart happens after the view
    // exists, at the end of this function.
    case Case::editing: l = draftCard(emailDraft(), QStringLiteral("Export timeout fixed")); break;
    case Case::slack:
        l = draftCard(slackDraft(QStringLiteral("Release 4.2 is out: faster exports and the new sharing menu.")),
                      QStringLiteral("Release 4.2 is out"));
        break;
    case Case::newAddress: {
        AgentDraft d = emailDraft();
        // Replaces the whole list: Dana as before, then two flagged addresses. The first of those
        // has an empty name, so the picture also covers a recipient known only by address.
        d.to = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, std::nullopt},
                {QString(), QStringLiteral("d.whitfield@acme-labs.io"), true, std::nullopt},
                {QStringLiteral("Ops"), QStringLiteral("ops@acme-labs.io"), true, std::nullopt}};
        l = draftCard(d, QStringLiteral("Export timeout fixed"));
        break;
    }
    case Case::channelWide:
        // The "@here" in the text is what makes this post notify the channel; the draft has no
        // separate field set for it.
        l = draftCard(slackDraft(QStringLiteral("@here the deploy is paused for ten minutes while the database "
                                                "migrates.")),
                      QStringLiteral("Deploy paused"));
        break;
    case Case::promise: l = promiseWithDraft(); break;
    case Case::review: l = reviewRequest(); break;
    }
    coreState(*model).setLoops({l});
    coreState(*model).setFocusedLoopID(l.id);
    auto* card = new brx::LoopCardView(*model, l.id, &owner);
    // Reading l.agentDraft without a check holds because draftCard always fills it. Another case
    // added to this condition must carry a draft too.
    if (which == Case::editing) {
        coreState(*model).setEditingLoopID(l.id);
        // The field gets the draft's text plus a postscript, while the stored draft stays as it
        // was, so the picture shows an edit that differs from what the agent wrote.
        card->setEditText(l.agentDraft->text + QStringLiteral("\n\nP.S. The old export link still works."));
    }
    return card;
}

// Shows just the message and its row of actions, without the card around them. The model is built
// when the fixture runs, not when the case is listed, and the lambda holds its own copy of
// `which`.
ComponentCase draftCase(const char* state, Case which) {
    return {QStringLiteral("AgentDraftCard"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(cardFor(owner, which))}};
            },
            QSize(520, which == Case::editing ? 420 : 380), galleryQml(R"(Item {
    id: root
    width: 1; height: 1
    property LoopCardView card
    Column {
        width: 496
        spacing: 10
        LoopCardAgentDraftMessage {
            width: parent.width
            card: root.card
        }
        LoopCardAgentDraftRow {
            width: parent.width
            card: root.card
        }
    }
})")};
}

// Shows the whole card, for loops where the draft or the question is only a part of it. The alias
// passes the fixture's card straight on to the LoopCard inside, and the 480 wide picture leaves 24
// beyond the card's 456.
ComponentCase loopCardCase(const char* state, Case which) {
    return {QStringLiteral("LoopCard"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(cardFor(owner, which))}};
            },
            QSize(480, 440), galleryQml(R"(Item {
    id: root
    width: 1; height: 1
    property alias card: item.card
    LoopCard {
        id: item
        isFocused: true
        layout: "card"
        width: 456
        height: implicitHeight
    }
})")};
}

const GalleryCases agentDraftCases{[] {
    return std::vector<ComponentCase>{
        draftCase("email", Case::email),
        draftCase("slack", Case::slack),
        draftCase("newAddress", Case::newAddress),
        draftCase("channelWide", Case::channelWide),
        draftCase("editing", Case::editing),
        loopCardCase("agentDraft", Case::promise),
        loopCardCase("reviewRequest", Case::review),
    };
}};

} // namespace agentdraftcardgallery
