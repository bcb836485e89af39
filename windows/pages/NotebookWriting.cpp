/*
 * Feeds the pane shown during a write-up from the recorder. State changes go through follow into
 * the frame, while notes are read straight from the recorder whenever its changed signal is passed
 * on.
 */
#include "windows/pages/NotebookWriting.h"

#include "meetings/MeetingRecorder.h"

namespace brx::windows {

NotebookWritingView::NotebookWritingView(MeetingRecorder& recorder, QObject* parent)
    : QObject(parent), recorder_(recorder), frame_(new NotebookFrame(this)) {
    connect(&recorder_, &MeetingRecorder::stateChanged, this, &NotebookWritingView::follow);
    connect(&recorder_, &MeetingRecorder::changed, this, &NotebookWritingView::changed);
    follow();
}

QString NotebookWritingView::notes() const { return recorder_.notesBeingWritten(); }

QVariantList NotebookWritingView::paragraphs() {
    // Two paragraphs: one with lines at 78 and 64 percent of the width, then a single line at 71.
    return {QVariant(QVariantList{0.78, 0.64}), QVariant(QVariantList{0.71})};
}

void NotebookWritingView::follow() {
    const MeetingRecorder::State& state = recorder_.state();
    // In any other state the frame keeps its last title and progress.
    if (state.which != MeetingRecorder::State::Case::writing)
        return;
    frame_->setTitle(state.title);
    frame_->setProgress(state.done);
}

} // namespace brx::windows
