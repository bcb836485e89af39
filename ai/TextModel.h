#pragma once

// A hosted language model that writes free text: instructions and an input
// in, one text out. Drafts, nudges, rewrites, recaps, summaries and the like
// all go through it; structured judgements go through the decisions client
// instead. The clients are small immutable values, safe to copy and to use
// from any task.

#include "foundation/APIError.h"
#include "model/AIFeature.h"

#include <QString>
#include <expected>
#include <qcoro/qcorotask.h>

namespace brx {

class HttpClient;

class TextModel {
public:
    // How long one request may take before it counts as failed.
    static constexpr double kTimeoutSeconds = 120;

    virtual ~TextModel() = default;

    // Asks the model once, with no retries. The answer is trimmed of white
    // space and line breaks at both ends and never empty (an empty answer is
    // a failure). `feature` names what the request is for.
    virtual QCoro::Task<std::expected<QString, RequestError>> generate(HttpClient& http, QString instructions,
                                                                      QString input, AIFeature feature) const = 0;
};

} // namespace brx
