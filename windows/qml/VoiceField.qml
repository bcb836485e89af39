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
    onWantsFocusChanged: if (wantsFocus && !activeFocus) forceActiveFocus()
    Component.onCompleted: if (wantsFocus) forceActiveFocus()
    onActiveFocusChanged: activeFocus ? gotFocus() : lostFocus()
}
