#include "data/CardReports.h"
#include "data/TrackUsage.h"
#include "data/UsageReporter.h"
#include "foundation/APIError.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelRuns.h"
#include "model/records/TrackedUsage.h"
#include "platform/UserDefaults.h"

#include <QLoggingCategory>
#include <QPointer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {
Q_LOGGING_CATEGORY(lcUsage, "brenvix.usage")
} // namespace

// The state is made before the model's surroundings are set: until
// construction reaches the reporter's step, events have no key to go with.
std::shared_ptr<UsageReporter> data::firstUsage(AppModel&) { return std::make_shared<UsageReporter>(); }

void data::startUsageReporting(AppModel& model) {
    const AppModelEnv& env = envOf(model);
    UsageReporter::Setup setup;
    setup.key = UsageReporter::projectKey();
    setup.storePath = env.defaults ? UsageReporter::storePathBeside(env.defaults->filePath()) : QString();
    setup.endpoint = UsageReporter::batchEndpoint(env.endpoints.analytics);
    setup.clock = env.clock;
    setup.http = env.http;
    auto reporter = std::make_shared<UsageReporter>(std::move(setup));
    // The sharing test reads the settings; once the model is gone nothing is
    // shared.
    reporter->isSharing = [model = ModelPointer(&model)] {
        return model && coreState(*model).prefs().shareUsage;
    };
    listState(model).usage = std::move(reporter);
    data::markRestoredCardMilestone(model);
}

QString data::connectFailedReason(const RequestError& error) {
    if (const APIError* api = std::get_if<APIError>(&error)) {
        if (api->kind == APIError::Kind::timedOut)
            return QStringLiteral("timed_out");
        if (api->kind == APIError::Kind::signInDeclined)
            return QStringLiteral("declined");
    }
    return QStringLiteral("other");
}

void data::trackUsage(AppModel& model, const QString& name, UsageProperties properties) {
    if (!coreState(model).prefs().shareUsage) return;
    // What the user was told leaves the machine is names and counts, never
    // a name of theirs: an event whose fixed text is something else stays
    // here (the line names the key, never the text).
    if (const std::optional<QString> off = UsageEvent::offVocabulary(properties)) {
        qCWarning(lcUsage, "Brenvix: usage event %s not sent: its \"%s\" is not one of its fixed texts",
                  qPrintable(name), qPrintable(*off));
        return;
    }
    if (const std::shared_ptr<UsageReporter>& usage = listState(model).usage) usage->track(name, properties);
    usageTracked(model).push_back(TrackedUsage{name, std::move(properties)});
    if (usageTracked(model).size() > kUsageKept) usageTracked(model).erase(usageTracked(model).begin());
}

void data::trackUsage(AppModel& model, UsageEvent event) {
    data::trackUsage(model, event.name, std::move(event.properties));
}

QCoro::Task<> data::sendPendingUsage(AppModel& model) {
    const std::shared_ptr<UsageReporter> usage = listState(model).usage;
    if (!usage)
        co_return;
    auto flushing = usage->flush();
    co_await std::move(flushing);
}

} // namespace brx
