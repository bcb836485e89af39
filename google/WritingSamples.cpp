#include "google/WritingSamples.h"

#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "google/GoogleAccounts.h"
#include "model/AppModel.h"
#include "model/Problems.h"
#include "model/SourcesState.h"

#include <QPointer>

namespace brx {

namespace {

constexpr qint64 kSampleCount = 3;

void recordSamplesFailure(AppModel& model, const QString& account, const RequestError& error) {
    if (google::hasGoogleAccount(model, account))
        model.recordProblem(QStringLiteral("Couldn't read your sent mail for drafting style: ") + describe(error),
                            ErrorSource::google(account));
}

} // namespace

QCoro::Task<TextList> google::loadVoiceSamples(AppModel& model, QString address, GmailClient client,
                                                QString account) {
    const QString generalKey = account + u'|';
    const QString personKey = generalKey + lowercased(trimmedText(address));
    if (const auto kept = model.sources().voiceSamples.find(personKey); kept != model.sources().voiceSamples.end())
        co_return kept->second;

    const QPointer<AppModel> alive(&model);
    const std::optional<QString> to = address;
    GmailClient::Result<TextList> personal = co_await client.sentSamples(to, kSampleCount);
    if (!alive)
        co_return TextList{};
    if (!personal) {
        recordSamplesFailure(model, account, personal.error());
        co_return TextList{};
    }
    TextList samples = std::move(*personal);

    if (samples.size() < 2) {
        TextList general;
        if (const auto kept = model.sources().voiceSamples.find(generalKey);
            kept != model.sources().voiceSamples.end()) {
            general = kept->second;
        } else {
            const std::optional<QString> anyone;
            GmailClient::Result<TextList> read = co_await client.sentSamples(anyone, kSampleCount);
            if (!alive)
                co_return TextList{};
            if (!read) {
                recordSamplesFailure(model, account, read.error());
                co_return TextList{};
            }
            general = std::move(*read);
            model.sources().voiceSamples[generalKey] = general;
        }
        samples.insert(samples.end(), general.begin(), general.end());
    }
    if (samples.size() > std::size_t(kSampleCount))
        samples.resize(std::size_t(kSampleCount));
    model.sources().voiceSamples[personKey] = samples;
    co_return samples;
}

} // namespace brx
