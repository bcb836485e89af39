/*
 * Holds the single GraphWiring, created empty on the first call.
 */
#include "service/GraphWiring.h"

namespace brx {

service::GraphWiring& service::graphWiring() {
    static GraphWiring wiring;
    return wiring;
}

} // namespace brx
