#include "google/AddressList.h"

#include "model/EmailAddress.h"

#include <QList>

namespace brx {

std::optional<TextList> splitAddressList(QStringView text) {
    TextList entries;
    for (QStringView piece : text.split(u',', Qt::SkipEmptyParts)) {
        QString entry = trimHeaderSpace(piece);
        if (entry.isEmpty())
            continue;
        if (!isWellFormedAddress(entry))
            return std::nullopt;
        entries.push_back(std::move(entry));
    }
    if (entries.empty())
        return std::nullopt;
    return entries;
}

} // namespace brx
