#pragma once

// Every link the app hands to the desktop while it lives (in place of the
// desktop's handler, given back when it goes), in `opened`.

#include "platform/LinkOpener.h"

#include <QStringList>
#include <QUrl>

namespace brx::test {

struct OpenedLinks {
    OpenedLinks() {
        linkHandler() = [this](const QUrl& url) {
            opened.push_back(url.toString());
            return true;
        };
    }
    ~OpenedLinks() { linkHandler() = saved; }
    OpenedLinks(const OpenedLinks&) = delete;
    OpenedLinks& operator=(const OpenedLinks&) = delete;
    LinkHandler saved = linkHandler();
    QStringList opened;
};

} // namespace brx::test
