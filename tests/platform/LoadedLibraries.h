#pragma once

// What the libraries loaded in the test's process name as needed.

#include <cstring>
#include <link.h>
#include <set>
#include <string>
#include <vector>

namespace brx::test {

// The libraries a loaded object names as needed (DT_NEEDED), for the loaded
// object whose path ends in `fileName`.
inline std::vector<std::string> neededBy(const char* fileName) {
    struct Search {
        const char* fileName;
        std::vector<std::string> needed;
    } search{fileName, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.size() < std::strlen(s->fileName) ||
                path.compare(path.size() - std::strlen(s->fileName), std::string::npos, s->fileName) != 0)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                if (info->dlpi_phdr[i].p_type != PT_DYNAMIC) continue;
                const auto* dyn =
                    reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                const char* strings = nullptr;
                for (const ElfW(Dyn)* d = dyn; d->d_tag != DT_NULL; ++d)
                    if (d->d_tag == DT_STRTAB) strings = reinterpret_cast<const char*>(d->d_un.d_ptr);
                for (const ElfW(Dyn)* d = dyn; strings && d->d_tag != DT_NULL; ++d)
                    if (d->d_tag == DT_NEEDED) s->needed.emplace_back(strings + d->d_un.d_val);
            }
            return 1;
        },
        &search);
    return search.needed;
}

// Every library that loading the object ending in `fileName` brings, down
// the line, by the names they are needed by.
inline std::set<std::string> loadedWith(const char* fileName) {
    std::set<std::string> found;
    std::vector<std::string> next = neededBy(fileName);
    while (!next.empty()) {
        const std::string lib = next.back();
        next.pop_back();
        if (!found.insert(lib).second) continue;
        for (std::string more : neededBy(("/" + lib).c_str()))
            next.push_back(std::move(more));
    }
    return found;
}

} // namespace brx::test
