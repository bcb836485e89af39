import QtQuick
import QtQuick.Controls.Basic as C
import Brenvix

// The draft model field of the Developer group: Claude's model while an
// Anthropic key is stored, OpenAI's otherwise. Each keystroke is stored as
// typed.
Column {
    id: root
    required property LooksRows rows

    spacing: 2

    Text {
        text: root.rows.draftModelLabel
        textFormat: Text.PlainText
        color: Theme.primary
        font.pointSize: Theme.bodySize * Theme.pointScale
    }
    C.TextField {
        id: field
        width: root.width
        font.pointSize: Theme.bodySize * Theme.pointScale
        color: Theme.primary
        palette.base: Theme.subtleFill
        palette.text: Theme.primary
        Accessible.name: root.rows.draftModelLabel
        Component.onCompleted: text = root.rows.draftModel
        onTextEdited: root.rows.setDraftModel(text)
        Connections {
            target: root.rows
            function onChanged() {
                if (field.text !== root.rows.draftModel)
                    field.text = root.rows.draftModel;
            }
        }
    }
}
