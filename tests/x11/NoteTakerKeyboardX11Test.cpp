// The note-taker panel and the keyboard under a window manager (openbox, run
// by tests/run-with-xvfb.sh --window-manager): shown and opened it leaves
// the keyboard with the window that had it; a click into its notes takes
// the keyboard (typing goes into the notes); unpinned it gives the keyboard
// back to that window, another program's or one of ours, as the window
// manager reports it (_NET_ACTIVE_WINDOW).
#include "capture/NoteTakerWidget.h"

#include "meetings/MeetingRecorder.h"
#include "platform/X11FloatingPanel.h"
#include "tests/support/FakeClock.h"
#include "tests/x11/AppWindowsX11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace brx::note_taker_keyboard_x11_test {
namespace {

using capture::NoteTakerWidget;
using meetings::MeetingRecorder;
using C = MeetingRecorder::State::Case;

bool managed(Display* display) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                          &type, &format, &items, &after, &data) == Success &&
                       items > 0;
    if (data)
        XFree(data);
    return found;
}

struct NoteTakerKeyboardX11 : test::AppWindowsX11 {
    test::FakeClock clock;

    // A window of another X client (this test's own connection): not one of
    // the program's windows.
    unsigned long foreignWindow() {
        const Window w = XCreateSimpleWindow(display, DefaultRootWindow(display), 20, 300, 200, 100, 0, 0, 0xffffff);
        XStoreName(display, w, "Another program");
        XMapWindow(display, w);
        XSync(display, False);
        return w;
    }

    void click(QQuickItem& item) {
        const QPoint at = item.mapToGlobal(QPointF(20, item.height() / 2)).toPoint();
        XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XSync(display, False);
    }

    void type(unsigned long keysym) {
        press(keysym, true);
        press(keysym, false);
    }
};

TEST_F(NoteTakerKeyboardX11, TakesTheKeyboardOnlyForNotesAndGivesItBackToTheWindowThatHadIt) {
    if (!managed(display)) {
        GTEST_SKIP() << "needs a window manager: runs as CTest's x11-window-manager";
    }
    for (const bool foreign : {true, false}) {
        SCOPED_TRACE(foreign ? "another program's window" : "one of the program's windows");
        std::unique_ptr<QWindow> ours;
        unsigned long target = 0;
        if (foreign) {
            target = foreignWindow();
            ASSERT_TRUE(test::pumpUntil([&] {
                activateX11Window(target);
                return activeX11Window() == target;
            }));
        } else {
            ours = std::make_unique<QWindow>();
            ours->resize(200, 100);
            ours->show();
            ours->requestActivate();
            ASSERT_TRUE(QTest::qWaitForWindowActive(ours.get()));
            target = ours->winId();
            ASSERT_TRUE(test::pumpUntil([&] { return activeX11Window() == target; }));
        }

        // The panel goes to the screen of the window that has the keyboard
        // (here the display's one screen, found through that window).
        EXPECT_EQ(screenOfActiveX11Window(), QGuiApplication::primaryScreen());

        MeetingRecorder shown;
        NoteTakerWidget widget(shown, clock);
        widget.followRecorder();
        shown.setState({C::recording, QStringLiteral("Design review"), clock.now()});
        ASSERT_TRUE(test::pumpUntil([&] { return widget.window() && widget.window()->isExposed(); }));
        QQuickView& panel = *widget.window();

        // Shown, then open: the keyboard stays where it was.
        QTest::qWait(200);
        EXPECT_EQ(activeX11Window(), target) << "showing the panel took the keyboard";
        widget.hover(true);
        QQuickItem* notes = nullptr;
        ASSERT_TRUE(test::pumpUntil([&] {
            notes = panel.rootObject()->findChild<QQuickItem*>(QStringLiteral("noteTakerNotes"));
            return panel.width() >= 380 && notes && notes->isVisible() && notes->height() > 0;
        }));
        QTest::qWait(200);
        EXPECT_EQ(activeX11Window(), target) << "opening the panel took the keyboard";

        // A click into the notes takes the keyboard; what is typed lands there.
        click(*notes);
        ASSERT_TRUE(test::pumpUntil([&] { return activeX11Window() == panel.winId() && panel.isActive(); }))
            << "active " << activeX11Window() << ", panel " << panel.winId();
        EXPECT_TRUE(widget.view().isPinned());
        ASSERT_TRUE(test::pumpUntil([&] { return notes->hasActiveFocus(); }));
        for (unsigned long key : {XK_o, XK_k})
            type(key);
        EXPECT_TRUE(test::pumpUntil([&] { return shown.notes() == u"ok"; })) << shown.notes().toStdString();

        // Unpinned: the keyboard goes back.
        widget.togglePin();
        EXPECT_TRUE(test::pumpUntil([&] { return activeX11Window() == target; }))
            << "active " << activeX11Window() << ", wanted " << target;
        EXPECT_TRUE(test::pumpUntil([&] { return !panel.isActive(); }));
        if (ours) {
            EXPECT_TRUE(test::pumpUntil([&] { return ours->isActive(); }));
        }

        shown.setState({});
        EXPECT_EQ(widget.window(), nullptr);
        // The closed window goes on the event loop, before the widget it
        // calls.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (foreign) {
            XDestroyWindow(display, Window(target));
            XSync(display, False);
        }
    }
}

} // namespace
} // namespace brx::note_taker_keyboard_x11_test
