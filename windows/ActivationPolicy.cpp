/*
 * Holds one process-wide policy and one optional callback; setting the policy stores it first,
 * then passes it to the callback.
 */
#include "windows/ActivationPolicy.h"

namespace brx {

namespace {
ActivationPolicy& current() {
    static ActivationPolicy policy = ActivationPolicy::regular;
    return policy;
}
std::function<void(ActivationPolicy)>& applier() {
    static std::function<void(ActivationPolicy)> apply;
    return apply;
}
} // namespace

void setActivationPolicy(ActivationPolicy policy) {
    current() = policy;
    if (applier())
        applier()(policy);
}

ActivationPolicy activationPolicy() {
    return current();
}

// Installing does not replay a policy that was set earlier.
void setActivationPolicyApplier(std::function<void(ActivationPolicy)> apply) {
    applier() = std::move(apply);
}

} // namespace brx
