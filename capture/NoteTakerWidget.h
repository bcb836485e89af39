#pragma once

// The note-taker panel: while a meeting is recorded, a small frameless
// window at the top right of the screen, over every other and on every
// desktop, that never takes the keyboard until the user clicks into its
// notes. It starts closed, as a pill; it opens while the pointer is over it
// and can be pinned open (a click on its header). Clicking into the notes
// pins it and takes the keyboard, remembering the window that had it;
// unpinning hands the keyboard back there. It follows the recorder: it
// shows when a recording begins, stays through the write-up and "ready",
// and closes once the recorder is idle again.
//
// The card it hosts is capture/qml/NoteTakerCard.qml over a NoteTakerView;
// the window always has the card's size (grown at once, shrunk a moment
// later so that the card's closing plays inside it).

#include "capture/NoteTakerView.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <memory>

class QQmlEngine;
class QQuickView;
class QScreen;

namespace brx::capture {

class NoteTakerWidget final : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEdge = 14;
    static constexpr int kShrinkDelayMs = 380;
    static constexpr QSize kFirstSize{200, 48};

    NoteTakerWidget(meetings::MeetingRecorder& recorder, Clock& clock, QQmlEngine* engine = nullptr);
    ~NoteTakerWidget() override;

    // The process's panel, over the shared recorder.
    static NoteTakerWidget& shared();
    // From now on the panel shows when a recording begins.
    void followRecorder();

    NoteTakerView& view() { return view_; }
    QQuickView* window() const { return window_.get(); }

    // Where a window of `size` goes on a screen whose free area is
    // `available`: its top right corner 14 points in from that area's.
    static QPoint placeOn(const QRect& available, QSize size);

    // Replaces any panel by a new one, open or closed, unpinned.
    void show(bool open);
    Q_INVOKABLE void hover(bool inside);
    Q_INVOKABLE void togglePin();
    Q_INVOKABLE void takeKeyboard();
    void giveKeyboardBack();
    // The card measured `width` × `height`.
    Q_INVOKABLE void fit(double width, double height);
    void place(QSize size);
    void close();

  private:
    meetings::MeetingRecorder& recorder_;
    QQmlEngine* engine_;
    NoteTakerView view_;
    std::unique_ptr<QQuickView> window_;
    QPointer<QScreen> screen_;
    QTimer shrinking_;
    QSize shrinkTo_;
    unsigned long keyboardFrom_ = 0;
    bool following_ = false;
};

} // namespace brx::capture
