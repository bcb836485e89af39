import QtQuick
import Brenvix

// The sky behind the main window: the 13 colours of the sky at the model's
// present moment, top to bottom, to every edge of the window, and the
// horizon header laid over its top (without words: the panes carry them),
// hidden from accessibility.
Rectangle {
    id: root
    required property WindowSkyView view
    readonly property var sky: view.colors

    Accessible.ignored: true
    Binding { target: root.view; property: "dark"; value: Appearance.dark }
    Binding { target: root.view; property: "increaseContrast"; value: Appearance.highContrast }
    gradient: Gradient {
        GradientStop { position: 0/12; color: root.sky[0] }
        GradientStop { position: 1/12; color: root.sky[1] }
        GradientStop { position: 2/12; color: root.sky[2] }
        GradientStop { position: 3/12; color: root.sky[3] }
        GradientStop { position: 4/12; color: root.sky[4] }
        GradientStop { position: 5/12; color: root.sky[5] }
        GradientStop { position: 6/12; color: root.sky[6] }
        GradientStop { position: 7/12; color: root.sky[7] }
        GradientStop { position: 8/12; color: root.sky[8] }
        GradientStop { position: 9/12; color: root.sky[9] }
        GradientStop { position: 10/12; color: root.sky[10] }
        GradientStop { position: 11/12; color: root.sky[11] }
        GradientStop { position: 12/12; color: root.sky[12] }
    }

    HorizonHeader {
        width: root.width
        header: root.view.header
        Accessible.ignored: true
    }
}
