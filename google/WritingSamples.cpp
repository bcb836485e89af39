#include "google/WritingSamples.h"

#include "foundation/Text.h"
#include "google/GoogleAccount.h"
#include "model/AppModel.h"
#include "model/SourcesState.h"

namespace brx {

// Still missing: reading the samples from the account's Sent mail (and
// topping them up with mail to anyone). Until it exists only the samples
// already kept for the account and address are given.
QCoro::Task<TextList> google::writingSamples(AppModel& model, QString address, const GoogleAccount& account) {
    const QString key = account.email.value_or(QString()) + u'|' + lowercased(trimmedText(address));
    const TextMap<TextList>& kept = model.sources().voiceSamples;
    const auto found = kept.find(key);
    TextList samples = found == kept.end() ? TextList{} : found->second;
    if (samples.size() > 3)
        samples.resize(3);
    co_return samples;
}

} // namespace brx
