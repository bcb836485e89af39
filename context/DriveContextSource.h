#pragma once

// The live context source over the user's Google Drive: files found by the
// words of a query in their names and by the person a query is about among
// their readers and writers. Only names and sharing are read, never what a
// file holds; reading an item gives a pointer to the file's link.

#include "context/ContextSources.h"
#include "foundation/APIError.h"
#include "model/records/DriveFile.h"

#include <QString>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

class DriveContextSource : public ContextSource {
  public:
    struct Account {
        // As the app holds it; keys and refs use it lower-cased.
        QString email;
        // The account's files a Drive query finds, at most the count, the
        // last changed first; the token aborts the request.
        std::function<QCoro::Task<std::expected<std::vector<DriveFile>, RequestError>>(QString query, qint64 count,
                                                                                      CancelToken cancel)>
            files;
    };

    // The most files one account gives a search.
    static constexpr int kMaxPerAccount = 10;

    explicit DriveContextSource(std::vector<Account> accounts) : accounts_(std::move(accounts)) {}

    ContextItem::Source id() const override { return ContextItem::Source::drive; }
    bool takesPart(const ContextQuery& query) const override;
    Result<std::vector<ContextItem>> search(ContextQuery query, CancelToken cancel) const override;
    Result<ContextBody> read(ContextRef ref, qint64 limit, qint64 offset, CancelToken cancel) const override;

    // The Drive query of a search: files named with up to three of its words
    // of three letters or more, shared with the person it is about; none
    // when it has neither.
    static std::optional<QString> driveQuery(const ContextQuery& query);
    // The item of one file of an account.
    static ContextItem fileItem(const DriveFile& file, const QString& account);

  private:
    std::vector<Account> accounts_;
};

} // namespace brx
