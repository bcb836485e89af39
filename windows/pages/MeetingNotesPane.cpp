/*
 * Runs the pane for one stored meeting record: reads it, lets its notes be edited, and offers its
 * transcript, a copy of its text and its deletion. load() awaits the store and hands the record to
 * take(), which keeps it in record_, makes the editor and fills the frame. The to-dos and the
 * recap card come from the model's loops instead, so refreshToDo() works before the record has
 * arrived. Reading and removal are coroutines that may finish after the pane is gone, so both
 * check the shared alive_ flag before they touch it.
 */
#include "windows/pages/MeetingNotesPane.h"

#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "meetings/MeetingStore.h"
#include "model/CoreState.h"
#include "model/LocalData.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {

MeetingNotesPane::MeetingNotesPane(AppModel& model, meetings::MeetingStore& store, QString recordID,
                                   std::function<void()> deleted, QObject* parent)
    : QObject(parent), model_(model), store_(store), id_(std::move(recordID)), deleted_(std::move(deleted)),
      frame_(new NotebookFrame(this)), transcript_(new meetings::TranscriptTurnList(this)), toDo_(new NotebookToDoView(model, this)),
      recap_(new RecapActionsView(model, this)) {
    // "Today" becomes "Yesterday" at midnight with the pane still open; a
    // recap card put off comes back when its time comes.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, &MeetingNotesPane::frameRecord);
    // Only the card's presence is compared, so the lists are not rebuilt each time the clock
    // moves. A card put off until 15:00 is absent at 14:59, which matches a hidden recap_; at
    // 15:00 it is found, the two differ, and the refresh brings it in.
    connect(&coreState(model_), &CoreState::shownNowChanged, this, [this] {
        if (notesRecapCard(coreState(model_).loops(), id_, coreState(model_).exactNow).has_value() !=
            recap_->shown())
            refreshToDo();
    });
    connect(&coreState(model_), &CoreState::loopsChanged, this, &MeetingNotesPane::refreshToDo);
    refreshToDo();
}

std::optional<Loop> notesRecapCard(const std::vector<Loop>& loops, const QString& recordID, Timestamp now) {
    const QString id = QStringLiteral("recap:notes-") + recordID;
    // The comparison with snoozedUntil is strict: a card counts as back at the very moment it was
    // put off to.
    for (const Loop& loop : loops)
        if (loop.id == id && loop.status == LoopStatus::open && !(loop.snoozedUntil && now < *loop.snoozedUntil))
            return loop;
    return std::nullopt;
}

void MeetingNotesPane::refreshToDo() {
    // mine() and theirs() give pointers into the model's own list, so the views are handed copies
    // that stay good when that list changes.
    std::vector<Loop> yours;
    std::vector<Loop> others;
    for (const Loop* l : mine())
        yours.push_back(*l);
    for (const Loop* l : theirs())
        others.push_back(*l);
    toDo_->show(yours, others);
    recap_->show(notesRecapCard(coreState(model_).loops(), id_, coreState(model_).exactNow));
}

MeetingNotesPane::~MeetingNotesPane() {
    *alive_ = false;
    // The editor is a child object, deleted only after this body by QObject's destructor, so it
    // can still save here. The store must therefore outlive the pane.
    hidden();
}

void MeetingNotesPane::load() {
    // The lambda captures nothing: the coroutine keeps its parameters in its own frame, while
    // captures would die with the temporary lambda at the first wait. The store is passed by
    // reference and has to outlast the read.
    handOff(
        [](MeetingNotesPane* self, std::shared_ptr<bool> alive, meetings::MeetingStore& store,
           QString id) -> QCoro::Task<> {
            std::optional<MeetingRecord> record = co_await store.record(id);
            // alive has to be tested before self is used. When no record is found, the pane simply
            // stays unloaded.
            if (!*alive || !record)
                co_return;
            self->take(std::move(*record));
        }(this, alive_, store_, id_),
        "meeting record read");
}

void MeetingNotesPane::take(MeetingRecord record) {
    record_ = std::move(record);
    // The editor is made once. A later take() replaces record_ but leaves the editor and whatever
    // the user has typed in it.
    if (!editor_) {
        meetings::MeetingStore* store = &store_;
        const QString id = id_;
        // The save callback holds the store and the id rather than the pane. A store error is
        // passed on as its text; otherwise the result tells whether the store returned a value.
        editor_ = new meetings::NotesEditor(
            record_->notes.value_or(QString()),
            [store, id](std::optional<QString> notes) -> std::expected<bool, QString> {
                const auto saved = store->saveNotes(id, std::move(notes));
                if (!saved)
                    return std::unexpected(saved.error());
                return saved->has_value();
            },
            *envOf(model_).clock, this);
    }
    frameRecord();
    emit changed();
}

// Runs again whenever the shown time changes, because the meta line is worded relative to now.
// Before the record arrives there is nothing to frame.
void MeetingNotesPane::frameRecord() {
    if (!record_)
        return;
    frame_->setTitle(record_->title);
    frame_->setMeta(metaLine({meetingTimeLine(record_->start, record_->end, coreState(model_).exactNow),
                              attendeeNamesLine(record_->attendees)}));
    frame_->setFocus(showsTranscript_ ? std::optional<QString>(QStringLiteral("transcript")) : std::nullopt);
    // A hidden transcript is given no turns at all, so the list holds no bubbles until the user
    // asks for them.
    transcript_->show(showsTranscript_ ? record_->turns : MeetingTurns{});
}

QVariantList MeetingNotesPane::sections() const {
    QVariantList out;
    if (!record_ || !record_->summary)
        return out;
    for (const MeetingSummarySection& section : *record_->summary) {
        QVariantMap row;
        row.insert(QStringLiteral("heading"), section.heading);
        row.insert(QStringLiteral("points"), QStringList(section.points.begin(), section.points.end()));
        out << row;
    }
    return out;
}

namespace {

// The record's to-do cards whose id begins with `prefix`.
std::vector<const Loop*> toDosOf(const AppModel& model, const QString& recordID, QLatin1StringView prefix) {
    // The closing colon ends the record's id: for record 12 the mark is "notes-12:", which a card
    // of record 123 does not contain.
    const QString mark = QStringLiteral("notes-") + recordID + u':';
    // The pointers lead into the model's list and hold only until it changes, so callers should
    // use them at once.
    std::vector<const Loop*> found;
    for (const Loop& loop : coreState(model).loops())
        if (loop.id.startsWith(prefix) && loop.id.contains(mark))
            found.push_back(&loop);
    return found;
}

} // namespace

std::vector<const Loop*> MeetingNotesPane::mine() const { return toDosOf(model_, id_, QLatin1StringView("promise:")); }
std::vector<const Loop*> MeetingNotesPane::theirs() const { return toDosOf(model_, id_, QLatin1StringView("owed:")); }

QString MeetingNotesPane::deleteTitle() const {
    return QStringLiteral("Delete the notes from ") + (record_ ? record_->title : QString()) + u'?';
}

QString MeetingNotesPane::copiedText() const {
    if (!record_)
        return {};
    // Works on a copy, so record_ keeps the notes as they were read. The editor's text comes first
    // because it may be newer than the record's.
    MeetingRecord copy = *record_;
    const QString trimmed = trimmedText(editor_ ? editor_->text() : record_->notes.value_or(QString()));
    // Notes of nothing but white space are dropped, not copied as an empty text.
    copy.notes = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    TextList yours;
    TextList others;
    for (const Loop* l : mine())
        yours.push_back(l->title);
    for (const Loop* l : theirs())
        others.push_back(l->title);
    return MeetingRecord::copyText(copy, yours, others);
}

void MeetingNotesPane::copy() {
    if (!record_)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(copiedText());
    }
    // Nothing sets this back, so the button reads "Copied" for as long as this pane lives.
    copied_ = true;
    emit changed();
}

void MeetingNotesPane::toggleTranscript() {
    if (!hasTranscript())
        return;
    showsTranscript_ = !showsTranscript_;
    frameRecord();
    emit changed();
}

void MeetingNotesPane::askDelete() {
    askingDelete_ = true;
    deleteProblem_.clear();
    emit changed();
}

void MeetingNotesPane::cancelDelete() {
    // Once the removal has started it can't be called back, so the question stays until the store
    // answers.
    if (deleting_)
        return;
    askingDelete_ = false;
    deleteProblem_.clear();
    emit changed();
}

void MeetingNotesPane::confirmDelete() {
    if (deleting_)
        return;
    // The meeting's file is sealed: nothing goes while the saved files wait
    // for their key.
    if (refuseWhileDataClosed(model_)) {
        askingDelete_ = false;
        emit changed();
        return;
    }
    // Blocks a second removal and a cancel until the coroutine clears it.
    deleting_ = true;
    // No save may bring the record back once it is gone.
    if (editor_)
        editor_->stop();
    handOff(
        [](MeetingNotesPane* self, std::shared_ptr<bool> alive, meetings::MeetingStore& store,
           QString id) -> QCoro::Task<> {
            const bool gone = co_await store.remove(id);
            if (!*alive)
                co_return;
            self->deleting_ = false;
            // On failure the record still exists, so the editor may save again. askingDelete_
            // stays true, which keeps the question open with the problem and allows another try.
            if (!gone) {
                if (self->editor_)
                    self->editor_->resume();
                self->deleteProblem_ =
                    QStringLiteral("Couldn't delete the notes: the meeting's file could not be removed.");
                emit self->changed();
                co_return;
            }
            self->askingDelete_ = false;
            emit self->changed();
            // Called last, after the state is settled and announced: the callback may lead the
            // page to drop this pane, so nothing may use self after it.
            if (self->deleted_)
                self->deleted_();
        }(this, alive_, store_, id_),
        "meeting record removal");
}

void MeetingNotesPane::hidden() {
    if (editor_)
        editor_->flush();
}

} // namespace brx::windows
