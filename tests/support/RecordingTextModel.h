#pragma once

// A text model for tests that records what it is asked and gives a fixed
// answer (or a failure), running `meanwhile` before it answers, as if the
// user acted while the model wrote.

#include "ai/TextModel.h"

#include <functional>
#include <memory>
#include <vector>

namespace brx::test {

class RecordingTextModel : public TextModel {
  public:
    struct Asked {
        QString instructions;
        QString input;
        AIFeature feature;
    };
    explicit RecordingTextModel(QString answer) : answer(std::move(answer)) {}

    std::shared_ptr<std::vector<Asked>> asked = std::make_shared<std::vector<Asked>>();
    QString answer;
    std::optional<RequestError> failure;
    std::function<void()> meanwhile;

    QCoro::Task<std::expected<QString, RequestError>> generate(HttpClient&, QString instructions, QString input,
                                                               AIFeature feature) const override {
        asked->push_back({instructions, input, feature});
        if (meanwhile)
            meanwhile();
        if (failure)
            co_return std::unexpected(*failure);
        co_return answer;
    }
};

} // namespace brx::test
