import QtQuick
import Brenvix

// The welcome window: the first run, until the user has been through it.
// The simple look's short run when the window was made for it, else the
// full one.
Window {
    id: root
    required property WindowScene scene
    property OnboardingFlow flow: null
    property SimpleOnboardingFlow simpleFlow: null

    title: scene.title
    color: root.simpleFlow ? Theme.windowPaper : Paper.listOpaqueSurface

    // Live drawing inside runs only while the window is in use.
    WindowWatch {}

    Loader {
        anchors.fill: parent
        active: root.flow !== null
        sourceComponent: OnboardingView {
            flow: root.flow
        }
    }
    Loader {
        anchors.fill: parent
        active: root.simpleFlow !== null
        sourceComponent: SimpleOnboardingView {
            flow: root.simpleFlow
        }
    }
}
