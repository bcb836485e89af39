// The X server's test and RECORD extensions' client library (libXtst, with
// libXext), loaded when the program first presses keys for the user (pasting
// into another program) or watches the keys the user holds.

#include "platform/lazy/LazyLibrary.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

namespace {
constexpr const char* kXTest = "libXtst.so.6";
}

BRX_LAZY Bool XTestQueryExtension(Display* dpy, int* event_basep, int* error_basep, int* majorp,
                                  int* minorp) {
    BRX_LAZY_CALL(kXTest, XTestQueryExtension, False, dpy, event_basep, error_basep, majorp, minorp);
}
BRX_LAZY int XTestFakeKeyEvent(Display* dpy, unsigned int keycode, Bool is_press, unsigned long delay) {
    BRX_LAZY_CALL(kXTest, XTestFakeKeyEvent, 0, dpy, keycode, is_press, delay);
}
BRX_LAZY Status XRecordQueryVersion(Display* dpy, int* cmajor_return, int* cminor_return) {
    BRX_LAZY_CALL(kXTest, XRecordQueryVersion, 0, dpy, cmajor_return, cminor_return);
}
BRX_LAZY XRecordRange* XRecordAllocRange(void) {
    BRX_LAZY_CALL(kXTest, XRecordAllocRange, nullptr);
}
BRX_LAZY XRecordContext XRecordCreateContext(Display* dpy, int datum_flags, XRecordClientSpec* clients,
                                             int nclients, XRecordRange** ranges, int nranges) {
    BRX_LAZY_CALL(kXTest, XRecordCreateContext, 0, dpy, datum_flags, clients, nclients, ranges, nranges);
}
BRX_LAZY Status XRecordEnableContextAsync(Display* dpy, XRecordContext context, XRecordInterceptProc callback,
                                          XPointer closure) {
    BRX_LAZY_CALL(kXTest, XRecordEnableContextAsync, 0, dpy, context, callback, closure);
}
BRX_LAZY void XRecordProcessReplies(Display* dpy) {
    BRX_LAZY_CALL(kXTest, XRecordProcessReplies, void(), dpy);
}
BRX_LAZY void XRecordFreeData(XRecordInterceptData* data) {
    BRX_LAZY_CALL(kXTest, XRecordFreeData, void(), data);
}
BRX_LAZY Status XRecordDisableContext(Display* dpy, XRecordContext context) {
    BRX_LAZY_CALL(kXTest, XRecordDisableContext, 0, dpy, context);
}
BRX_LAZY Status XRecordFreeContext(Display* dpy, XRecordContext context) {
    BRX_LAZY_CALL(kXTest, XRecordFreeContext, 0, dpy, context);
}
