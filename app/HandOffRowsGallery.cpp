// The gallery's pictures of the rows in place of the panel's action row: the
// hand-off send row with a note to Dana's colleague (and with a note still
// blank, its send button disabled), and the sending row counting down with
// Undo; and the agent choices beside a hand-off of a reply that needs code
// (Claude Code preferred, Codex and Cursor after it).

#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"

#include "itempanel/HandOffRows.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/records/HandOffNote.h"
#include "model/AgentsState.h"
#include "state/Preferences.h"
#include "itempanel/ItemBody.h"

namespace handoffrowsgallery {

using brx::Loop;

GalleryStillClock& still() { return GalleryStillClock::shared(); }

enum class Row { note, blank, sending, agents };

brx::HandOffRowsView* rows(QObject& owner, Row row) {
    // The body keeps what was typed into the model when it goes: the model
    // goes after it, as its child.
    auto* model = newStillModel();
    const brx::Timestamp now = still().now();
    Loop card = galleryMailReply(QStringLiteral("rows:reply"), now - 2 * 3600);
    card.draft = QStringLiteral("Thanks Dana, Friday works for the review.");
    if (row == Row::agents) {
        card.title = QStringLiteral("Fix the export of the budget report");
        model->core().mutatePrefs([](brx::Preferences& p) {
            p.agentsHeardFrom = {QStringLiteral("codex"), QStringLiteral("claudeCode")};
            p.agentFolders = {QStringLiteral("/home/dana/budget")};
        });
        model->agents().claudeLinkHandler = true;
        model->agents().codexLinkHandler = true;
        model->agents().cursorLinkHandler = true;
        model->agents().grokBotLinkHandler = false;
        model->agents().agentCommands = brx::TextList{};
    }
    if (row == Row::sending) {
        card.status = Loop::Status::sending;
        card.sendAt = now + 7.2;
    }
    model->core().setLoops({card});
    model->list().setShownLoopID(card.id);
    if (row != Row::sending) {
        brx::HandOffNote note;
        note.person.name = QStringLiteral("Priya Raman");
        note.person.email = QStringLiteral("priya@acme.com");
        note.text = row == Row::note ? QStringLiteral("Priya, could you take the budget numbers from here?")
                                     : QStringLiteral("  \n");
        model->day().mutateHandOffNotes([&](brx::TextMap<brx::HandOffNote>& notes) { notes[card.id] = note; });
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
        rowCase("SendingRow", "countdown", Row::sending, QSize(420, 70), R"(Item {
    id: root
    property var rows
    SendingRow { x: 20; y: 16; width: parent.width - 40; view: root.rows }
})"),
    };
}};

} // namespace handoffrowsgallery
