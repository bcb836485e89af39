/*
 * Holds the one PrepTools instance, created empty on first use.
 */
#include "agents/PrepTools.h"

namespace brx {

agents::PrepTools& agents::prepTools() {
    static PrepTools tools;
    return tools;
}

} // namespace brx
