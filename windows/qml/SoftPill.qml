import QtQuick
import Brenvix

// The quiet pill of a notebook bar.
NotebookPill {
    ink: false
}
