import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A plain text field of the voice typing page: no frame, the prompt in the
// soft ink. The state decides the focus: `wantsFocus` takes it, and the
// field reports when it gains or loses it.
C.TextField {
    id: root
    property bool wantsFocus: false
    signal gotFocus()
    signal lostFocus()
    background: null
    padding: 0
    color: Paper.ink
    placeholderTextColor: Paper.inkSoft
    font.pointSize: 14.5 * Theme.pointScale
    // Taken once it can be: a field made inside a list's row, or shown
    // as its row opens, is not in the window or not visible yet.
    function takeFocus() {
        if (wantsFocus && !activeFocus)
            forceActiveFocus()
    }
    onWantsFocusChanged: takeFocus()
    onVisibleChanged: if (visible) takeFocus()
    Component.onCompleted: Qt.callLater(takeFocus)
    onActiveFocusChanged: activeFocus ? gotFocus() : lostFocus()
}
