import QtQuick
import Brenvix

// Placeholder of a person's page; made with the person and an empty list of
// files.
ViewPlaceholder {
    view: "PersonPage"
    property string personName
    property var files: []
}
