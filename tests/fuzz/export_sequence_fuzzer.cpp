// Drives every export of the module, as the host calls them, with call
// sequences decoded from the fuzz input (call_sequence_decoder.h), and the
// reference model beside it (side_by_side_driver.h): after every call both
// must agree, and the module must keep its own invariants and the host
// memory rules (module_checks.h). Any break aborts.
//
// Each side writes its files in a private folder of its own, emptied before
// every input. STATS_FUZZ_TRACE=1 prints the steps an input takes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fuzz/call_sequence_decoder.h"
#include "tests/fuzz/folder_files.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/side_by_side_driver.h"
#include "tests/support/native_module.h"

namespace stats::fuzzing {
namespace {

namespace fs = std::filesystem;

std::string g_directory; // the private folder: the module's and the reference's below it
std::string g_moduleFolder;
std::string g_referenceFolder;
std::string g_home; // where the fuzzer runs: corpus and crash inputs
std::size_t g_nameMax = 255;

void RemoveDirectory() {
    if (!g_directory.empty()) {
        std::error_code error;
        fs::current_path(g_home, error);
        fs::remove_all(g_directory, error);
    }
}

void RunSequence(FuzzInput& in) {
    const bool trace = std::getenv("STATS_FUZZ_TRACE") != nullptr;
    SideBySideDriver driver(g_referenceFolder);
    CallSequenceDecoder decoder(in, g_nameMax);
    std::vector<Call> calls;
    while (decoder.Next(driver, calls)) {
        if (trace) {
            std::fprintf(stderr, "step: %s (log %zu)\n", decoder.StepName(), driver.StoredCount());
        }
        for (const Call& call : calls) {
            driver.Run(call);
        }
    }
    driver.Finish();
}

} // namespace
} // namespace stats::fuzzing

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    namespace fs = std::filesystem;
    using namespace stats::fuzzing;
    // The module writes its files in the current folder, so each input runs
    // in a private one. Inputs that break something must still be written
    // where the fuzzer was started, not in there.
    g_home = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "stats-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("export_sequence_fuzzer: private folder");
        std::abort();
    }
    g_directory = pattern;
    std::atexit(RemoveDirectory);
    g_moduleFolder = g_directory + "/module";
    g_referenceFolder = g_directory + "/reference";
    fs::create_directory(g_moduleFolder);
    fs::create_directory(g_referenceFolder);
    const long nameMax = ::pathconf(pattern.c_str(), _PC_NAME_MAX);
    if (nameMax > 0) {
        g_nameMax = static_cast<std::size_t>(nameMax);
    }
    bool artifactPathGiven = false;
    for (int i = 1; i < *argc; ++i) {
        artifactPathGiven = artifactPathGiven ||
                            std::strncmp((*argv)[i], "-artifact_prefix=", 17) == 0 ||
                            std::strncmp((*argv)[i], "-exact_artifact_path=", 21) == 0;
    }
    if (!artifactPathGiven) {
        static std::string prefix = "-artifact_prefix=" + g_home + "/";
        static std::vector<char*> arguments(*argv, *argv + *argc);
        arguments.push_back(prefix.data());
        arguments.push_back(nullptr);
        *argc += 1;
        *argv = arguments.data();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stats::fuzzing;
    // Every input starts from a fresh load in empty folders.
    if (::chdir(g_moduleFolder.c_str()) != 0) {
        std::perror("export_sequence_fuzzer: private folder");
        std::abort();
    }
    stats::testing::ReloadModule();
    ClearFolder(g_moduleFolder);
    ClearFolder(g_referenceFolder);
    FuzzInput in(data, size);
    RunSequence(in);
    stats::testing::ReloadModule();
    if (::chdir(g_home.c_str()) != 0) {
        std::abort();
    }
    return 0;
}
