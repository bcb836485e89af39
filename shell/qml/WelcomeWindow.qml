import QtQuick
import Brenvix

// The welcome window: the first run, until the user has been through it.
Window {
    id: root
    required property WindowScene scene
    required property OnboardingFlow flow

    title: scene.title
    color: Paper.listOpaqueSurface

    // Live drawing inside runs only while the window is in use.
    WindowWatch {}

    OnboardingView {
        anchors.fill: parent
        flow: root.flow
    }
}
