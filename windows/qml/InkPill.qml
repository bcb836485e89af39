import QtQuick
import Brenvix

// The strong pill of a notebook bar.
NotebookPill {
    ink: true
}
