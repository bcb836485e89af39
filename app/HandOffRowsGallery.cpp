// The gallery's pictures of the rows in place of the panel's action row: the
// hand-off send row with a note to Dana's colleague (and with a note still
// blank, its send button disabled), and the sending row counting down with
// Undo; the agent choices beside a hand-off of a reply that needs code
// (Claude Code preferred, Codex and Cursor after it); and a coding agent's
// steps with the next one's page and copy buttons and the last one's
// message to send.

#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "itempanel/HandOffRows.h"
#include "itempanel/ItemBody.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/records/AgentDraft.h"
#include "model/records/HandOffNote.h"
#include "model/records/PeopleBook.h"
#include "state/Preferences.h"
#include <vector>

namespace handoffrowsgallery {

using brx::Loop;

GalleryStillClock& still() { return GalleryStillClock::shared(); }

enum class Row { note, blank, sending, agents, steps };

// A coding agent's hand-off: the first step ticked, the next with its page
// and a value to copy, the last with the message drafted for Dana.
Loop handoffCard(brx::Timestamp now) {
    Loop card;
    card.id = QStringLiteral("handoff:claudeCode:billing");
    card.kind = Loop::Kind::handoff;
    card.source = brx::LoopSource::claudeCode;
    card.status = Loop::Status::open;
    card.isDemo = false;
    card.title = QStringLiteral("Set up the billing key");
    card.counterpart = QStringLiteral("Claude Code");
    card.receivedAt = now - 600;
    brx::HandoffStep made, add, tell;
    made.title = QStringLiteral("Create a Stripe restricted key");
    made.doneAt = now - 300;
    add.title = QStringLiteral("Add the key to Vercel");
    add.detail = QStringLiteral("Paste it as STRIPE_KEY for production.");
    add.link = brx::Url(QStringLiteral("https://www.vercel.com/acme/api/settings/environment-variables"));
    add.copy = QStringLiteral("STRIPE_KEY");
    tell.title = QStringLiteral("Tell Dana it's live");
    brx::AgentDraft draft;
    draft.agent = brx::LoopSource::claudeCode;
    draft.text = QStringLiteral("Hi Dana, billing is live again: invoices go out from today.");
    draft.writtenAt = now - 600;
    draft.to = {brx::AgentDraft::Recipient{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), {}, {}}};
    draft.subject = QStringLiteral("Billing is live");
    tell.draft = draft;
    card.steps = brx::HandoffStepList{made, add, tell};
    return card;
}

brx::HandOffRowsView* rows(QObject& owner, Row row) {
    // The body keeps what was typed into the model when it goes: the model
    // goes after it, as its child.
    auto* model = newStillModel();
    const brx::Timestamp now = still().now();
    Loop card = row == Row::steps ? handoffCard(now) : galleryMailReply(QStringLiteral("rows:reply"), now - 2 * 3600);
    if (row != Row::steps)
        card.draft = QStringLiteral("Thanks Dana, Friday works for the review.");
    if (row == Row::agents) {
        card.title = QStringLiteral("Fix the export of the budget report");
        coreState(*model).mutatePrefs([](brx::Preferences& p) {
            p.agentsHeardFrom = {QStringLiteral("codex"), QStringLiteral("claudeCode")};
            p.agentFolders = {QStringLiteral("/home/dana/budget")};
        });
        agentsState(*model).claudeLinkHandler = true;
        agentsState(*model).codexLinkHandler = true;
        agentsState(*model).cursorLinkHandler = true;
        agentsState(*model).grokBotLinkHandler = false;
        agentsState(*model).agentCommands = brx::TextList{};
    }
    if (row == Row::sending) {
        card.status = Loop::Status::sending;
        card.sendAt = now + 7.2;
    }
    coreState(*model).setLoops({card});
    listState(*model).setShownLoopID(card.id);
    if (row != Row::sending && row != Row::steps) {
        brx::HandOffNote note;
        note.person.name = QStringLiteral("Priya Raman");
        note.person.email = QStringLiteral("priya@acme.com");
        note.text = row == Row::note ? QStringLiteral("Priya, could you take the budget numbers from here?")
                                     : QStringLiteral("  \n");
        dayState(*model).mutateHandOffNotes(
            [&](brx::TextMap<brx::HandOffNote>& notes) { notes[card.id] = note; });
    }
    auto* body = new brx::windows::ItemBody(*model, &owner);
    model->setParent(body);
    body->setLoopId(card.id);
    return new brx::HandOffRowsView(*body, body);
}

ComponentCase rowCase(const char* view, const char* state, Row row, QSize size, const char* body) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), {},
            [row](QObject& owner) { return QVariantMap{{QStringLiteral("rows"), QVariant::fromValue(rows(owner, row))}}; },
            size, galleryQml(body)};
}

const char* const kHandOffRow = R"(Item {
    id: root
    property var rows
    HandOffSendRow { x: 20; y: 16; width: parent.width - 40; view: root.rows }
})";

const GalleryCases handOffRowsCases{[] {
    return std::vector<ComponentCase>{
        rowCase("HandOffSendRow", "note", Row::note, QSize(620, 70), kHandOffRow),
        rowCase("HandOffSendRow", "blank", Row::blank, QSize(620, 70), kHandOffRow),
        rowCase("ItemAgentChoices", "offered", Row::agents, QSize(420, 70), R"(Item {
    id: root
    property var rows
    ItemAgentChoices { x: 20; y: 16; view: root.rows }
})"),
        rowCase("ItemAgentChoices", "steps", Row::steps, QSize(480, 310), R"(Item {
    id: root
    property var rows
    ItemHandoffSteps { x: 20; y: 16; width: 420; view: root.rows }
})"),
        rowCase("SendingRow", "countdown", Row::sending, QSize(420, 70), R"(Item {
    id: root
    property var rows
    SendingRow { x: 20; y: 16; width: parent.width - 40; view: root.rows }
})"),
    };
}};

} // namespace handoffrowsgallery
