#pragma once

// The quick-add panel: a small frameless window over whatever is in front,
// 560 wide, centred on the screen under the pointer with its top 22 % of
// the screen's free height below the free area's top, in which the user
// types one line to add. At most one shows at a time; every showing builds
// a new window and a new view (capture/QuickAddView.h), and hiding drops
// both. It hides on Escape, on the hot key again, when its view closes it,
// and when it stops being the active window once it has been active (a
// window manager may refuse it the focus for a moment as it maps; that is
// not a leaving).

#include <QPointer>
#include <QQuickView>

class QQmlEngine;

namespace brx {
class AppModel;
} // namespace brx

namespace brx::capture {

class QuickAddViewModel;

class QuickAddPanel : public QQuickView {
    Q_OBJECT
  public:
    // The panel's width, its first height, and where its top goes, as a
    // share of the free height below the free area's top.
    static constexpr int kWidth = 560;
    static constexpr int kFirstHeight = 64;
    static constexpr double kTopShare = 0.22;

    // The model the panels work on; none until the hot keys are registered.
    static void setModel(AppModel* model);
    // The engine the views are made with; without one each panel makes its
    // own.
    static void setEngine(QQmlEngine* engine);

    // Shows a new panel; nothing without a model, or while one shows.
    // `eventTime`: the X server time of the key press that asked for it (0
    // for none), with which the panel asks for the focus.
    static void show(unsigned long eventTime = 0);
    // Hides the shown panel, if any.
    static void close();
    // The hot key: hides the shown panel, else shows one.
    static void toggle(unsigned long eventTime = 0);
    // Sets the shown panel's height to what its view measured, its top edge
    // kept; heights of 0 or less, or within half a point of the current
    // one, change nothing.
    static void fit(double height);
    // The shown panel, none while hidden.
    static QuickAddPanel* current();

    // Where the panel's top-left corner goes on a screen with `available`
    // free area.
    static QPoint placeOn(const QRect& available);

    QuickAddViewModel& view() const { return *view_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QuickAddPanel(AppModel& model, QQmlEngine* engine);

    QuickAddViewModel* view_ = nullptr;
    // The panel was the active window once: losing that now is leaving it.
    bool wasActive_ = false;
};

} // namespace brx::capture
