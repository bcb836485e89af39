// Stands in for libFuzzer in the ordinary build: feeds each file named on the
// command line (every file of a folder named there) to the fuzz target once,
// so that the tests compile every target and run it on its seeds. A failed
// check aborts, as it does under libFuzzer.
//   fuzz_<name> <file or folder>...
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

// The files of a folder in name order, so a failure names the same seed on
// every run.
std::vector<fs::path> inputsOf(const fs::path& path) {
    std::error_code error;
    if (!fs::is_directory(path, error))
        return {path};
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(path, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::ranges::sort(files);
    return files;
}

} // namespace

int main(int argc, char** argv) {
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const fs::path& file : inputsOf(argv[i])) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", file.c_str());
                return 1;
            }
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // Named before the run, so that an abort leaves the seed's name last.
            std::fprintf(stderr, "%s\n", file.c_str());
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    // No seed at all means the test was registered with a wrong path.
    if (replayed == 0) {
        std::fprintf(stderr, "no seed to replay\n");
        return 1;
    }
    std::printf("%d seeds replayed\n", replayed);
    return 0;
}
