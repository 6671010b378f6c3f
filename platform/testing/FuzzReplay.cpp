// The main of a fuzz target's replay test: runs the target's entry function once on the
// empty input and once on every file of the corpus folders given on the command line, so
// the normal build keeps every committed input passing without clang or libFuzzer.
//   <target>_replay FOLDER-OR-FILE...
// A crash or an abort in the entry function fails the test; the input being run is named
// on stderr just before, so the failing file is the last one printed.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

bool collect(const fs::path& path, std::vector<fs::path>& inputs)
{
    std::error_code error;
    if (fs::is_regular_file(path, error)) {
        inputs.push_back(path);
        return true;
    }
    if (!fs::is_directory(path, error)) {
        std::fprintf(stderr, "no such corpus file or folder: %s\n", path.c_str());
        return false;
    }
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, error))
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    if (error) {
        std::fprintf(stderr, "cannot list %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

// An exact-size heap copy, so reading one byte past the input is caught by the address
// sanitizer as it would be under the fuzzer.
int run(const std::string& bytes)
{
    const std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    return LLVMFuzzerTestOneInput(copy.data(), copy.size());
}

}  // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<fs::path> inputs;
    bool listed = true;
    for (int i = 1; i < argc; ++i)
        listed = collect(argv[i], inputs) && listed;
    if (!listed)
        return 2;
    // A fixed order, so a failure repeats exactly.
    std::sort(inputs.begin(), inputs.end());

    std::fprintf(stderr, "replaying: (empty input)\n");
    run(std::string());
    for (const fs::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.good() && !file.eof()) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 2;
        }
        std::fprintf(stderr, "replaying: %s\n", input.c_str());
        run(bytes);
    }
    std::printf("%zu corpus inputs replayed\n", inputs.size());
    return 0;
}
