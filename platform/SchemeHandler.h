#pragma once

// The desktop entry that makes this program the handler of "brenvix:" links,
// so that `xdg-open brenvix://card/<id>` starts it with the link (and a
// running instance takes the link from that start).

#include <QString>

namespace brx {

// The entry's text for the program at `executable`.
QString schemeHandlerEntry(const QString& executable);

// Writes "brenvix.desktop" into the user's applications folder
// ($XDG_DATA_HOME/applications) when it is missing or is anything but this
// entry (another program's, or a FIFO, a device or a huge file in its
// place, which is never waited on or read whole), then asks the desktop to
// refresh its handler list. The entry's path, or empty (logged) when it
// could not be written (a folder in its place stays). Blocks on the disk.
QString installSchemeHandler(const QString& executable);

// installSchemeHandler on a worker thread, so that its reading, writing and
// flushing never hold up the start.
void installSchemeHandlerInBackground(const QString& executable);

} // namespace brx
