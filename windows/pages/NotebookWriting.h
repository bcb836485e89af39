#pragma once

// The pane shown while a recorded meeting is written up
// (NotebookWritingView.qml): the meeting's title, the share done as the
// page's progress line, the notes as far as they are written, and pulsing
// placeholder lines for what is still to come.

#include "windows/pages/NotebookFrame.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace brx::meetings {
class MeetingRecorder;
} // namespace brx::meetings

namespace brx::windows {

using meetings::MeetingRecorder;

class NotebookWritingView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the Meeting notes page while a meeting is written up")
    Q_PROPERTY(brx::windows::NotebookFrame* frame READ frame CONSTANT)
    // The notes as the write-up produces them; empty until the first words.
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    // The placeholder's paragraphs, each a list of line widths as shares of
    // the pane's width.
    Q_PROPERTY(QVariantList paragraphs READ paragraphs CONSTANT)
    Q_PROPERTY(QString placeholderLabel READ placeholderLabel CONSTANT)
    // The placeholder's opacity at rest (and throughout under reduce
    // motion), and at the top of its pulse.
    Q_PROPERTY(double restingOpacity READ restingOpacity CONSTANT)
    Q_PROPERTY(double glowOpacity READ glowOpacity CONSTANT)
    // Milliseconds each way of the pulse.
    Q_PROPERTY(int glowDuration READ glowDuration CONSTANT)

  public:
    NotebookWritingView(MeetingRecorder& recorder, QObject* parent = nullptr);

    NotebookFrame* frame() const { return frame_; }
    QString notes() const;
    static QVariantList paragraphs();
    static QString placeholderLabel() { return QStringLiteral("Writing up"); }
    static double restingOpacity() { return 0.55; }
    static double glowOpacity() { return 1.0; }
    static int glowDuration() { return 1100; }

  signals:
    void changed();

  private:
    void follow();

    MeetingRecorder& recorder_;
    NotebookFrame* frame_;
};

} // namespace brx::windows
