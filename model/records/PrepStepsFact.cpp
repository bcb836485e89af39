#include "model/records/PrepStepsFact.h"

#include "foundation/CodecImpl.h"
#include "foundation/TextCharacters.h"

#include <QCryptographicHash>

namespace brx {

BRX_RECORD_IMPL(PrepStepsFact, BRX_PREPSTEPSFACT_FIELDS)

bool prepStepsFitLimits(QStringView text) {
    // The code-unit test first: it bounds the cost of counting characters.
    return text.size() <= kPrepStepsCodeUnitLimit && characterCount(text) <= kPrepStepsCharacterLimit;
}

QString PrepStepsFact::graphID(const QString& owner) {
    const QByteArray digest = QCryptographicHash::hash(owner.toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("prep:") + QString::fromLatin1(digest.left(12).toHex());
}

} // namespace brx
