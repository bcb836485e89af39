#pragma once

// The desktop entry that makes this program the handler of "brenvix:" links,
// so that `xdg-open brenvix://card/<id>` starts it with the link (and a
// running instance takes the link from that start).

#include <QString>

namespace brx {

// The entry's text for the program at `executable`.
QString schemeHandlerEntry(const QString& executable);

// Writes "brenvix.desktop" into the user's applications folder
// ($XDG_DATA_HOME/applications) when it is missing or names another program,
// then asks the desktop to refresh its handler list. The entry's path, or
// empty (logged) when it could not be written.
QString installSchemeHandler(const QString& executable);

} // namespace brx
