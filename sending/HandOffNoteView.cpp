/*
 * Mirrors one item's stored hand-off note into the properties the item panel draws. The note
 * itself lives in the day state; a change of the notes, of the item being handed off or of the
 * loops runs refresh, which builds a whole new snapshot and signals only if it differs from the
 * last. Edits and the way back go into the model and return through the same signals.
 */
#include "sending/HandOffNoteView.h"

#include "sending/HandOffs.h"

#include "model/AgentDecision.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PanelTouch.h"
#include "model/records/Person.h"
#include "ui/Theme.h"

namespace brx {

// Labels at the body step (13 points at the usual text size), the note at
// the message step (14.5).
int HandOffNoteView::labelType() { return int(GlassType::body); }
int HandOffNoteView::noteType() { return int(GlassType::message); }

HandOffNoteView::HandOffNoteView(AppModel& model, QString loopId, QObject* parent)
    : QObject(parent), model_(model), loopId_(std::move(loopId)) {
    connect(&dayState(model_), &DayState::handOffNotesChanged, this, &HandOffNoteView::refresh);
    connect(&dayState(model_), &DayState::handingOffChanged, this, &HandOffNoteView::refresh);
    connect(&coreState(model_), &CoreState::loopsChanged, this, &HandOffNoteView::refresh);
    refresh();
}

void HandOffNoteView::setLoopId(const QString& id) {
    if (id == loopId_)
        return;
    loopId_ = id;
    refresh();
}

void HandOffNoteView::refresh() {
    Shown shown;
    const Loop* loop = findLoop(model_, loopId_);
    const auto note = dayState(model_).handOffNotes().find(loopId_);
    // While the picker is open for this item its note stays hidden, and every field keeps its
    // empty default.
    if (loop && note != dayState(model_).handOffNotes().end() && dayState(model_).handingOff() != loopId_) {
        const Person& person = note->second.person;
        const QString name = sending::handOffReceiverName(person);
        const bool sending = loop->status == Loop::Status::sending;
        shown.shown = true;
        shown.personName = person.name;
        shown.personHelp = person.email ? person.name + QStringLiteral(" · ") + *person.email : person.name;
        shown.backEnabled = !sending;
        shown.text = note->second.text;
        // Not the opposite of backEnabled: in a status that is neither open nor sending, the note
        // is locked but the way back still works.
        shown.editable = loop->status == Loop::Status::open;
        shown.noteHelp = sending ? QStringLiteral("It's going out as it is. Undo to change it")
                                 : QStringLiteral("Your note to ") + name + QStringLiteral(": change it as you like");
        shown.accessibleName = QStringLiteral("Your note to ") + name;
    }
    if (shown == shown_)
        return;
    shown_ = std::move(shown);
    emit changed();
}

void HandOffNoteView::setText(const QString& text) {
    if (text == shown_.text)
        return;
    // The snapshot is not touched here. It changes when refresh reads the stored note back, so an
    // edit the model refuses never shows as accepted.
    sending::setHandOffNoteText(model_, loopId_, text);
}

void HandOffNoteView::back() {
    if (!shown_.backEnabled)
        return;
    // A wired touch handler takes the whole action; the direct call is for when none is set.
    if (const auto& handle = appWiring().handlePanelTouch)
        handle(model_, PanelTouch(PanelTouch::Case::backToReply), loopId_);
    else
        sending::backToReply(model_, loopId_);
}

} // namespace brx
