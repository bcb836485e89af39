/*
 * Gives the widget snapshot its encoding, its file path and its card links, compares two snapshots
 * and writes one to disk.
 */
#include "model/records/WidgetSnapshot.h"

#include "foundation/CodecImpl.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QUrl>

namespace brx {

BRX_RECORD_IMPL(WidgetSnapshot::Item, BRX_WIDGETSNAPSHOT_ITEM_FIELDS)
BRX_RECORD_IMPL(WidgetSnapshot::NextMeeting, BRX_WIDGETSNAPSHOT_NEXTMEETING_FIELDS)
BRX_RECORD_IMPL(WidgetSnapshot::Free, BRX_WIDGETSNAPSHOT_FREE_FIELDS)
BRX_RECORD_IMPL(WidgetSnapshot, BRX_WIDGETSNAPSHOT_FIELDS)

QString WidgetSnapshot::filePath(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(kFileName));
}

QString WidgetSnapshot::link(const std::optional<QString>& cardID) {
    const QString open = QStringLiteral("brenvix://open");
    if (!cardID) return open;
    // The path's own characters stay; everything else, "/" included, is
    // percent-encoded.
    const QByteArray encoded = QUrl::toPercentEncoding(*cardID, "!$&'()*+,;=:@");
    // An empty result for an id that has text means the encoding failed. An id that is present but
    // empty still gets the card link, with nothing after the last slash.
    if (encoded.isEmpty() && !cardID->isEmpty()) return open;
    // Percent-encoded text is plain ASCII, so Latin-1 loses nothing: the id "a/b" ends the link as
    // "a%2Fb".
    return QStringLiteral("brenvix://card/") + QString::fromLatin1(encoded);
}

bool WidgetSnapshot::sameContent(const WidgetSnapshot& a, const WidgetSnapshot& b) {
    // Levelling `checkedAt` in a copy lets the whole-record comparison do the rest, so no fields
    // need listing here.
    WidgetSnapshot renewed = b;
    renewed.checkedAt = a.checkedAt;
    return a == renewed;
}

bool WidgetSnapshot::write(const WidgetSnapshot& snapshot, const QString& path, QString* error) {
    // Encoding comes first, so a failure there returns before the file is touched.
    const auto bytes = encodeJson(snapshot);
    if (!bytes) {
        if (error) *error = bytes.error().message;
        return false;
    }
    return writeFileAtomically(path, *bytes, QFile::ReadOwner | QFile::WriteOwner, error);
}

} // namespace brx
