// Feeds arbitrary tool arguments to the decoder of an agent's review request
// and to the answer texts: nothing may crash, and what the decoder keeps is
// what the arguments held.
#include "agents/AgentReviewRequest.h"
#include "agents/AgentReviews.h"

#include "FuzzCheck.h"

#include <QJsonArray>
#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!document.isObject()) return 0;
    const QJsonObject arguments = document.object();
    const std::optional<agents::AgentReviewRequest> request = agents::readAgentReviewRequest(arguments);
    if (!request) return 0;
    fuzz::check(request->title == arguments.value(QLatin1StringView("title")).toString());
    if (request->choices)
        fuzz::check(qsizetype(request->choices->size()) == arguments.value(QLatin1StringView("choices")).toArray().size());
    const QString id = request->id.value_or(QString());
    fuzz::check(agents::reviewCardID(LoopSource::codex, id).startsWith(QStringLiteral("agent:review-codex:")));
    fuzz::check(agents::reviewAnswerText(request->title, id).startsWith(QStringLiteral("The user answered: ")));
    return 0;
}
