#include "model/records/HistoryByPerson.h"

#include "foundation/CodecImpl.h"
#include "foundation/Text.h"
#include "model/Activity.h"

namespace brx {

BRX_RECORD_IMPL(HistoryByPerson::ReplyTo, BRX_HISTORYBYPERSON_REPLYTO_FIELDS)
BRX_RECORD_IMPL(HistoryByPerson, BRX_HISTORYBYPERSON_FIELDS)


HistoryByPerson HistoryByPerson::build(const std::vector<Activity>& history) {
    HistoryByPerson index;
    for (qint64 i = 0; i < qint64(history.size()); ++i) {
        const Activity& entry = history[std::size_t(i)];
        if (entry.gmail)
            index.replyTos.push_back({i, lowercased(entry.gmail->replyTo)});
        index.byName[lowercased(entry.counterpart)].push_back(i);
    }
    index.count = qint64(history.size());
    return index;
}

} // namespace brx
