#include "foundation/Url.h"

#include <QUrl>

namespace brx {

bool Url::isValidText(const QString& text) {
    if (text.isEmpty())
        return false;
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid();
}

} // namespace brx
