#pragma once

// QCoro's Task takes a `co_return`ed lvalue through a forwarding reference and
// moves from it, so a fake that hands back state it keeps (a member, a
// script's answer, a map entry) would give an emptied value on its second
// call. Returning `copyOf(x)` hands it a temporary instead.
namespace brx::test {

template <typename T>
T copyOf(const T& value) {
    return value;
}

} // namespace brx::test
