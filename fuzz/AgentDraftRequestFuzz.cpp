// Feeds arbitrary tool arguments to the decoder of an agent's proposed
// message, its checks and the reading of each recipient entry: nothing may
// crash, a request the checks pass has its recipients, and every e-mail
// recipient found is lower case and safe in a mail header.
#include "agents/AgentDraftRecipients.h"
#include "agents/AgentDraftRequest.h"

#include "FuzzCheck.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!document.isObject()) return 0;
    const std::optional<agents::AgentDraftRequest> request = agents::readAgentDraftRequest(document.object());
    if (!request) return 0;
    const std::optional<QString> problem = request->problem();
    if (!problem) fuzz::check(!request->recipients().empty());
    agents::RecipientBook book;
    Person ann;
    ann.name = QStringLiteral("Ann Lee");
    ann.email = QStringLiteral("ann@lee.io");
    book.people.push_back(ann);
    book.ownAddresses.push_back(QStringLiteral("me@acme.com"));
    for (const QString& entry : request->recipients()) {
        const auto recipient = agents::emailRecipient(entry, book);
        if (!recipient) continue;
        fuzz::check(recipient->email == recipient->email.toLower());
        for (QChar c : QStringLiteral("\r\n<>,;"))
            fuzz::check(!recipient->email.contains(c));
    }
    return 0;
}
