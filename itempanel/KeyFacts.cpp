/*
 * Works out what the panel shows about the thread behind its item and keeps that in step with the
 * model. keyFactsSlot turns the item's brief and notes into one comparable slot, and KeyFactsView
 * holds the last slot, from which its counts, labels and headers are read. The model and body
 * signals connected in the constructor lead to refresh, which builds a new slot and emits changed
 * only when the slot or the item differs. open() just sets the body's flag; the form follows at
 * the next refresh that reads it.
 */
#include "itempanel/KeyFacts.h"

#include "card/CardDetail.h"
#include "card/ItemReasons.h"
#include "itempanel/ItemBody.h"
#include "itempanel/PanelHeadline.h"
#include "itempanel/PanelMessageText.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Meeting.h"
#include "model/records/ThreadBrief.h"
#include "triage/ThreadBriefView.h"

namespace brx {

namespace list {

// Zero counts add no part, so knownParts(3, 1, true) is drawn as "KEY FACTS · 3 · 1 FILE · MEETING
// NOTES", while (0, 0, false) gives an empty list.
QStringList knownParts(qsizetype facts, qsizetype files, bool notes) {
    QStringList parts;
    if (facts > 0)
        parts << QStringLiteral("Key facts \u00B7 ") + QString::number(facts);
    if (files == 1)
        parts << QStringLiteral("1 file");
    else if (files > 1)
        parts << QString::number(files) + QStringLiteral(" files");
    if (notes)
        parts << QStringLiteral("Meeting notes");
    return parts;
}

QString knownLabel(const QStringList& parts) { return parts.join(QStringLiteral(" \u00B7 ")).toUpper(); }

QString knownSpokenLabel(const QStringList& parts) { return parts.join(QStringLiteral(", ")); }

KeyFactsSlot keyFactsSlot(const windows::ItemBody& body) {
    const Loop* loop = body.loop();
    if (!loop)
        return {};
    BriefAndNotes known = briefAndNotes(body.model(), *loop);
    KeyFactsSlot slot;
    if (known.brief) {
        // The brief is filtered against the headline before the check below, so a brief whose
        // facts all drop out and which has no files leaves the slot without one.
        ThreadBrief brief = triage::withoutFactsLike(*known.brief, headlineTitle(*loop));
        if ((brief.facts && !brief.facts->empty()) || !brief.files.empty())
            slot.brief = std::move(brief);
    }
    if (known.notes)
        slot.notes = cardText(*known.notes);
    if (!slot.brief && !slot.notes)
        return slot;
    // Folding needs all three conditions; once knownOpen is set on the body, the next slot comes
    // out open.
    const bool folds = body.glassSea() && windows::showsComposer(*loop) && !body.knownOpen();
    slot.form = folds ? KeyFactsSlot::Form::folded : KeyFactsSlot::Form::open;
    return slot;
}

} // namespace list

KeyFactsView::KeyFactsView(windows::ItemBody& body, QObject* parent) : QObject(parent), body_(body) {
    const auto again = [this] { refresh(); };
    AppModel& model = body.model();
    connect(&body, &windows::ItemBody::changed, this, again);
    connect(&coreState(model), &CoreState::loopsChanged, this, again);
    connect(&dayState(model), &DayState::meetingNotesChanged, this, again);
    connect(&sourcesState(model), &SourcesState::threadBriefsChanged, this, again);
    refresh();
}

QString KeyFactsView::form() const {
    switch (slot_.form) {
    case list::KeyFactsSlot::Form::folded: return QStringLiteral("folded");
    case list::KeyFactsSlot::Form::open: return QStringLiteral("open");
    case list::KeyFactsSlot::Form::none: break;
    }
    return {};
}

QStringList KeyFactsView::parts() const {
    // The facts are optional inside an optional brief, so both are tested before the size is read.
    const qsizetype facts = slot_.brief && slot_.brief->facts ? qsizetype(slot_.brief->facts->size()) : 0;
    const qsizetype files = slot_.brief ? qsizetype(slot_.brief->files.size()) : 0;
    return list::knownParts(facts, files, slot_.notes.has_value());
}

QString KeyFactsView::factsHeader() const {
    return slot_.brief && slot_.brief->facts && !slot_.brief->facts->empty() ? QStringLiteral("Key facts") : QString();
}

void KeyFactsView::open() { body_.setKnownOpen(true); }

bool KeyFactsView::openLink(const QString& link) { return PanelMessageFold::openLink(link); }

QString KeyFactsView::linkHelp(const QString& link) { return PanelMessageFold::linkHelp(link); }

void KeyFactsView::refresh() {
    list::KeyFactsSlot next = list::keyFactsSlot(body_);
    const QString loopId = body_.loop() ? body_.loopId() : QString();
    // With no item the id is empty, which equals the initial briefFor_, so no view model is made
    // until there is one.
    const bool briefMoved = loopId != briefFor_;
    // Two items can have equal slots, for example both empty. The id is compared too, because the
    // brief's view model is bound to one loop id.
    if (next == slot_ && !briefMoved)
        return;
    slot_ = std::move(next);
    if (briefMoved) {
        // The old view model is deleted later rather than at once, since QML may still be reading
        // it until changed is handled.
        if (brief_)
            brief_->deleteLater();
        brief_ = loopId.isEmpty() ? nullptr : new ThreadBriefViewModel(body_.model(), loopId, true, 14.5, this);
        briefFor_ = loopId;
    }
    // The brief is handed over before changed is emitted, so listeners find the slot and the view
    // model in agreement. An unchanged item keeps its view model and only gets the new brief.
    if (brief_)
        brief_->setBrief(slot_.brief);
    emit changed();
}

} // namespace brx
