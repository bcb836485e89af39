#pragma once

// A browser for sign-in tests: it takes every link the app opens (in place of
// the desktop's handler, restored when it goes), keeps them in `opened`, and
// visits addresses one after the other, keeping what each answered. It is a
// member of a fixture, made after the fixture's clock.

#include "foundation/HttpClient.h"
#include "platform/LinkOpener.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {
class Clock;
}

namespace brx::test {

class FakeBrowser {
  public:
    explicit FakeBrowser(Clock& clock);
    // Waits for the visits still under way, then gives the link handler back.
    ~FakeBrowser();
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;

    struct Visit {
        int status = 0; // 0: no answer came
        QByteArray contentType;
        QString body;
    };

    // Goes to each address in turn; `visits` gets one entry per address.
    QCoro::Task<void> browse(std::vector<QUrl> urls);
    // True once no visit is under way (the event loop runs meanwhile).
    bool settle();

    // The query value `key` of `page` (fully decoded).
    static QString param(const QUrl& page, const char* key);
    // The address an authorisation page sends the browser back to: its
    // "redirect_uri" with these query items.
    static QUrl redirect(const QUrl& page, const QList<QPair<QString, QString>>& items);
    // Back to `page` with its own state and `code`.
    static QUrl redirectWithCode(const QUrl& page, const QString& code);

    // Called with each link the app opens, after it is kept.
    std::function<void(const QUrl&)> onOpen;
    std::vector<QUrl> opened;
    std::vector<Visit> visits;

  private:
    HttpClient http_;
    LinkHandler saved_;
    int browsing_ = 0;
};

} // namespace brx::test
