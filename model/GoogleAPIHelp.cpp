/*
 * Recognises one kind of Google error by fixed phrases in its text and answers with a button title
 * and a console link, so those phrases have to match the error's wording.
 */
#include "model/GoogleAPIHelp.h"

#include <QUrlQuery>

namespace brx {

std::optional<std::pair<QString, QUrl>> googleAPIDisabledHelp(const QString& error) {
    if (!error.contains(QLatin1String("is turned off in your Google Cloud project")))
        return std::nullopt;
    QString ids;
    // The tests are case-sensitive and the first hit wins: a text naming both Drive and Gmail
    // links to Drive alone.
    if (error.contains(QLatin1String("Drive")))
        ids = QStringLiteral("drive.googleapis.com");
    else if (error.contains(QLatin1String("Calendar")))
        ids = QStringLiteral("calendar-json.googleapis.com");
    else if (error.contains(QLatin1String("Gmail")))
        ids = QStringLiteral("gmail.googleapis.com");
    else
        ids = QStringLiteral("gmail.googleapis.com,calendar-json.googleapis.com");
    QUrl link(QStringLiteral("https://console.cloud.google.com/flows/enableapi"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("apiid"), ids);
    link.setQuery(query);
    return std::make_pair(QStringLiteral("Turn it on"), link);
}

} // namespace brx
