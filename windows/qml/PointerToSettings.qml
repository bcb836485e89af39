import QtQuick
import Brenvix

// The introduction of a home whose source is set up in Settings: an
// optional line of explanation over sample rows drawn faded, and a button
// that opens Settings on the tab `tab`.
ProductIntro {
    id: root
    property string tab
    property string explainer
    default property alias sample: faded.content

    onAction: look.openSettingsTab(tab)

    example: Column {
        width: parent ? parent.width : 0
        ExplainerLine {
            look: root.look
            width: parent.width
            visible: root.explainer.length > 0
            text: root.explainer
        }
        FadedExample {
            id: faded
            look: root.look
            // The faded rows reach past the column on both sides.
            x: -root.look.fadedReach
            width: parent.width + 2 * root.look.fadedReach
        }
    }
}
