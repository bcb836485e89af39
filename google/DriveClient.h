#pragma once

// The Google Drive client of one account: a files listing narrowed by a
// Drive search query, the builders of those queries (every value quoted, so
// text from outside never changes the query's meaning), and the words a
// card's title offers for a search.

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/Codec.h"
#include "model/records/DriveFile.h"
#include "google/GoogleAPI.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

// Google's OAuth scope that lets the system read the metadata of Drive files
// (names, kinds, links, times), never their contents.
extern const QString kDriveMetadataScope;

class DriveClient {
  public:
    // The decoded answer of one files listing.
    struct Page {
        struct File {
#define BRX_DRIVECLIENT_FILE_FIELDS(F)                                                                       \
    F(QString, id)                                                                                           \
    F(QString, name)                                                                                         \
    F(QString, mimeType)                                                                                     \
    F(std::optional<QString>, webViewLink)                                                                   \
    F(std::optional<QString>, modifiedTime)
            BRX_FIELDS(BRX_DRIVECLIENT_FILE_FIELDS)
        };
#define BRX_DRIVECLIENT_PAGE_FIELDS(F) F(std::optional<std::vector<DriveClient::Page::File>>, files)
        BRX_FIELDS(BRX_DRIVECLIENT_PAGE_FIELDS)
    };

    // How long one listing may take.
    static constexpr double kTimeoutSeconds = 30;

    // The account's request layer: its Drive base, token and pacing.
    GoogleAPI api;

    // The first page of the files `query` finds, at most `pageSize`, newest
    // change first; a file without a valid web page is left out. Stops (with
    // `cancelled`) when `cancel` is cancelled, sending nothing when it
    // already is, even while the request waits for its turn.
    QCoro::Task<std::expected<std::vector<DriveFile>, RequestError>>
    listFiles(QString query, qint64 pageSize, CancelToken cancel = CancelToken()) const;

    // The files whose names hold every one of `words`, not in the trash and
    // not folders.
    static QString nameContainsQuery(const QStringList& words);
    // A value as a query writes it: in single quotes, backslashes and quotes escaped.
    static QString quoted(const QString& value);
    // The files the user owns that `address` may read or edit.
    static QString sharedWithQuery(const QString& address);
    // sharedWithQuery of `address`, narrowed to the kinds `types`.
    static QString sharedWithTypesQuery(const QString& address, const TextSet& types);
    // Up to 3 words of a card's title worth searching file names for, when
    // the title names a file ("the budget doc"); none otherwise. Words of the
    // counterpart's name are left out.
    static std::optional<QStringList> titleSearchWords(const QString& title, const QString& counterpart);
    // The file kinds (MIME types) a title asks for ("deck", "sheet", ...);
    // none when it names no kind.
    static std::optional<TextSet> mimeTypesForTitle(const QString& title);
};
BRX_RECORD(DriveClient::Page::File)
BRX_RECORD(DriveClient::Page)

} // namespace brx
