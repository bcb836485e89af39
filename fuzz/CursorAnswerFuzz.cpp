// Feeds arbitrary bytes, as Cursor's answers, to the readers of a start and
// of a run: none may crash. A start gives two ids only when the answer holds
// them as strings; a run's status is the string Cursor sent, its pull
// request a valid address taken from a "prUrl", and a run with a pull
// request never counts as ended without one.
#include "foundation/JSONValue.h"
#include "foundation/Url.h"
#include "trackers/CursorClient.h"
#include "FuzzCheck.h"

namespace {

using namespace brx;

void checkStart(const JSONValue& answer) {
    const auto started = CursorClient::startedAgent(answer);
    if (!started) {
        fuzz::check(started.error().text == CursorClient::kNoAgentText);
        return;
    }
    const JSONValue* agent = answer.find(QStringLiteral("agent"));
    fuzz::check(agent && agent->member(QStringLiteral("id")) == JSONValue::string(started->agent));
}

void checkRun(const JSONValue& answer) {
    const auto run = CursorClient::Run::read(answer);
    if (!run) {
        fuzz::check(run.error().text == CursorClient::kNoRunStateText);
        return;
    }
    const JSONValue* inner = answer.find(QStringLiteral("run"));
    const JSONValue& object = inner ? *inner : answer;
    fuzz::check(object.member(QStringLiteral("status")) == JSONValue::string(run->status));
    if (run->pullRequest) {
        fuzz::check(Url::isValidText(run->pullRequest->text));
        fuzz::check(!run->endedWithoutPullRequest());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView body(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto value = JSONValue::parse(body);
    if (!value)
        return 0;
    checkStart(*value);
    checkRun(*value);
    (void)CursorClient::isUsableID(value->asString().value_or(QString()));
    return 0;
}
