/*
 * Puts its own link handler in the app's place for its lifetime and visits addresses through its
 * HTTP client, with browsing_ as the count that ties browse to settle and to the destructor.
 */
#include "tests/support/FakeBrowser.h"

#include "foundation/Url.h"
#include "tests/support/Async.h"

#include <QUrlQuery>

namespace brx::test {

FakeBrowser::FakeBrowser(Clock& clock) : http_(clock), saved_(linkHandler()) {
    linkHandler() = [this](const QUrl& url) {
        opened.push_back(url);
        if (onOpen) onOpen(url);
        return true;
    };
}

FakeBrowser::~FakeBrowser() {
    // The wait comes first because a suspended browse still writes to visits and browsing_ of this
    // object.
    settle();
    linkHandler() = saved_;
}

bool FakeBrowser::settle() {
    return spinUntil([this] { return browsing_ == 0; });
}

QCoro::Task<void> FakeBrowser::browse(std::vector<QUrl> urls) {
    ++browsing_;
    for (const QUrl& url : urls) {
        HttpRequest request;
        request.url = url;
        QCoro::Task<HttpResult> going = http_.send(std::move(request));
        const HttpResult got = co_await std::move(going);
        // A failed request leaves a Visit with status 0, so the entries of one run keep step with
        // its addresses.
        visits.push_back(got ? Visit{got->status, got->header("Content-Type"), QString::fromUtf8(got->body)}
                             : Visit{});
    }
    --browsing_;
}

QString FakeBrowser::param(const QUrl& page, const char* key) {
    return QUrlQuery(page).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

QUrl FakeBrowser::redirect(const QUrl& page, const QList<QPair<QString, QString>>& items) {
    QUrl back(param(page, "redirect_uri"));
    // The path is replaced: a redirect_uri ending in /callback comes back as /.
    back.setPath(QStringLiteral("/"));
    return withQuery(back, items);
}

QUrl FakeBrowser::redirectWithCode(const QUrl& page, const QString& code) {
    return redirect(page, {{QStringLiteral("code"), code}, {QStringLiteral("state"), param(page, "state")}});
}

} // namespace brx::test
