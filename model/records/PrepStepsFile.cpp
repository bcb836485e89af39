#include "model/records/PrepStepsFile.h"

namespace brx::PrepStepsFile {

TextMap<PrepSteps> load(const QString&) {
    return {};
}

} // namespace brx::PrepStepsFile
