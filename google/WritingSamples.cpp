/*
 * Collects a few of the user's sent texts as style examples for a draft, reading Gmail when the
 * kept lists have no answer. loadVoiceSamples looks under the person's key, then reads mail to
 * that person, and fills up a short result from the account's general list. Both reads go through
 * readSentTexts, where nullopt means a failed read or a vanished model, while an empty list is a
 * real answer and is kept like one.
 */
#include "google/WritingSamples.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "google/GoogleAccounts.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

constexpr qint64 kSampleCount = 3;

// Up to three sent texts (to `to` when given); none when the model went away
// or the read failed, which is recorded while the account is connected.
QCoro::Task<std::optional<TextList>> readSentTexts(AppModel& model, GmailClient client, QString account,
                                                   std::optional<QString> to) {
    // The model may be gone when the read comes back, so `alive` has to be tested before `model`
    // is touched again.
    const ModelPointer alive(&model);
    GmailClient::Result<TextList> read = co_await client.sentSamples(to, kSampleCount);
    if (!alive)
        co_return std::nullopt;
    if (!read) {
        if (google::hasGoogleAccount(model, account))
            recordProblem(model,
                          QStringLiteral("Couldn't read your sent mail for drafting style: ") +
                              describe(read.error()),
                          ErrorSource::google(account));
        co_return std::nullopt;
    }
    co_return std::move(*read);
}

} // namespace

QCoro::Task<TextList> google::loadVoiceSamples(AppModel& model, QString address, GmailClient client,
                                                QString account) {
    const QString generalKey = account + u'|';
    const QString personKey = generalKey + lowercased(trimmedText(address));
    if (const auto kept = sourcesState(model).voiceSamples.find(personKey);
        kept != sourcesState(model).voiceSamples.end())
        // A copy: the task would move out of an lvalue it is handed.
        co_return TextList(kept->second);

    const std::optional<QString> to = address;
    std::optional<TextList> personal = co_await readSentTexts(model, client, account, to);
    // Leaves without touching `model`, which may no longer exist. As nothing was stored under the
    // key, the next call reads again.
    if (!personal)
        co_return TextList{};
    TextList samples = std::move(*personal);

    if (samples.size() < 2) {
        std::optional<TextList> general;
        if (const auto kept = sourcesState(model).voiceSamples.find(generalKey);
            kept != sourcesState(model).voiceSamples.end()) {
            general = kept->second;
        } else {
            const std::optional<QString> anyone;
            general = co_await readSentTexts(model, client, account, anyone);
            if (!general)
                co_return TextList{};
            sourcesState(model).voiceSamples[generalKey] = *general;
        }
        // The personal texts stay in front, so the cut below falls on general ones: 1 personal and
        // 3 general make 4, and the last general one goes.
        samples.insert(samples.end(), general->begin(), general->end());
    }
    if (samples.size() > std::size_t(kSampleCount))
        samples.resize(std::size_t(kSampleCount));
    sourcesState(model).voiceSamples[personKey] = samples;
    co_return samples;
}

} // namespace brx
