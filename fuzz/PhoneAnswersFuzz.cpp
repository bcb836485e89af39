// Feeds arbitrary bodies of the service's answers call to the phone answers
// decoder, and each answer read to the decision it makes on an approval, on
// a command only this computer may allow and on a two-question card: nothing
// may crash; every answer read survives its own JSON unchanged; an
// always-allow is never taken, an allow never on the command kept for this
// computer, and answers only for every question, none blank.
#include "agents/PermissionRequests.h"
#include "agents/PhoneAsks.h"
#include "foundation/CodecImpl.h"
#include "model/Loop.h"

#include "FuzzCheck.h"

namespace {

using namespace brx;

Loop card(LoopKind kind, const char* detail) {
    Loop l;
    l.id = QStringLiteral("c");
    l.kind = kind;
    l.status = LoopStatus::open;
    AgentRef agent;
    agent.sessionId = QStringLiteral("s");
    agent.tool = QStringLiteral("Bash");
    agent.detail = QString::fromLatin1(detail);
    if (kind == LoopKind::question) {
        AgentQuestion a, b;
        a.question = QStringLiteral("Ship?");
        b.question = QStringLiteral("Tag?");
        agent.questions = AgentQuestionList{a, b};
    }
    l.agent = agent;
    return l;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::expected<TakenPhoneAnswers, QString> taken =
        readTakenPhoneAnswers(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!taken)
        return 0;
    fuzz::check(taken->skipped >= 0);
    static const Loop approval = card(LoopKind::approval, "npm test");
    static const Loop kept = card(LoopKind::approval, "git push origin main");
    static const Loop asking = card(LoopKind::question, "");
    fuzz::check(agents::onlyAtMac(kept));
    for (const TakenPhoneAnswer& one : taken->answers) {
        const std::expected<QByteArray, EncodeError> again = encodeJson(one);
        fuzz::check(again.has_value());
        const std::expected<TakenPhoneAnswer, DecodeError> back = decodeJson<TakenPhoneAnswer>(*again);
        fuzz::check(back && *back == one);

        for (const Loop* c : {&approval, &kept, &asking}) {
            const std::optional<AgentDecision> decision = agents::phoneAnswerDecision(one.answer, *c);
            if (!decision)
                continue;
            fuzz::check(decision->kind() != AgentDecision::Case::allowAlways &&
                        decision->kind() != AgentDecision::Case::next);
            fuzz::check(decision->kind() != AgentDecision::Case::allow || c == &approval);
            if (const AgentDecision::Answers* answers = decision->as<AgentDecision::Answers>()) {
                fuzz::check(c == &asking && answers->byQuestion.size() == 2);
                for (const auto& [question, text] : answers->byQuestion)
                    fuzz::check(!text.isEmpty() && text == text.trimmed());
            }
        }
    }
    return 0;
}
