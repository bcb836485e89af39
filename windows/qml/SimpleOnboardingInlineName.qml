import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// A first-name field inside a sentence: as wide as what is typed (or the
// prompt) plus 4, in the surrounding text's font. What is typed goes out
// through `edited`; the name shown is the one given.
Item {
    id: root
    property string name
    property string prompt
    property string label
    property font font
    signal edited(string name)

    implicitWidth: sizing.implicitWidth + 4
    implicitHeight: field.implicitHeight

    Text {
        id: sizing
        visible: false
        text: field.text === "" ? root.prompt : field.text
        textFormat: Text.PlainText
        font: root.font
    }
    C.TextField {
        id: field
        width: root.width
        padding: 0
        leftPadding: 0
        rightPadding: 0
        text: root.name
        placeholderText: root.prompt
        placeholderTextColor: Theme.tertiary
        color: Theme.primary
        font: root.font
        background: null
        Accessible.name: root.label
        onTextEdited: root.edited(text)
        // The name filled in from the account is selected as the field
        // takes the focus, so typing replaces it (a click still places the
        // cursor where it lands).
        onActiveFocusChanged: if (activeFocus) selectAll()
    }
}
