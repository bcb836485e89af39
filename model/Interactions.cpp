#include "model/Interactions.h"

#include "model/records/InteractionsFile.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/SaveJSONFile.h"

#include <algorithm>

namespace brx {

void list::storeInteractions(AppModel& model, std::vector<Interaction> entries) {
    model.list().setInteractions(Interaction::trimmed(std::move(entries), model.core().exactNow));
    if (model.env().folder)
        saveJSONFile(model.list().interactions(), InteractionsFile::location(*model.env().folder),
                     QStringLiteral("interactions"));
}

void list::forgetInteractions(AppModel& model, const TextList& ids, Timestamp since) {
    std::vector<Interaction> entries = model.list().interactions();
    const auto forgotten = [&](const Interaction& i) {
        return i.closedAt >= since && std::find(ids.begin(), ids.end(), i.loopID) != ids.end();
    };
    if (std::erase_if(entries, forgotten) == 0)
        return;
    storeInteractions(model, std::move(entries));
}

void list::forgetAccountInteractions(AppModel& model, const QString& account) {
    std::vector<Interaction> entries = model.list().interactions();
    const auto through = [&](const Interaction& i) {
        return i.account && i.account->compare(account, Qt::CaseInsensitive) == 0;
    };
    if (std::erase_if(entries, through) == 0)
        return;
    storeInteractions(model, std::move(entries));
}

} // namespace brx
