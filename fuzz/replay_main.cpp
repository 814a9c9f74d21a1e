// Runs a fuzz target's entry point on every file in the folders given, as the fuzzer runs an
// input, so the seeds, the kept corpus and every input a fuzzer kept are checked by the ordinary
// test build. Each input runs in a child process of its own: a crash, a sanitizer report, a leak
// (found at the child's exit when the build detects leaks) or a run past the time limit fails
// that input by name, and the remaining inputs still run.
// Usage: fuzz_replay_NAME SECONDS_PER_INPUT FOLDER...
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace {

namespace fs = std::filesystem;

// Runs one input in a child; returns what went wrong, empty when nothing did.
std::string replay(const fs::path &file, unsigned seconds)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "cannot be read";
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return std::string("fork failed: ") + std::strerror(errno);
    if (child == 0) {
        // The default action of the alarm ends the child, however deep the hang.
        alarm(seconds);
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        std::exit(0);  // not _exit: the leak check runs at exit
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return std::string("lost: ") + std::strerror(errno);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        return "hang: still running after " + std::to_string(seconds) + " s";
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    if (WEXITSTATUS(status) != 0)
        return "exit status " + std::to_string(WEXITSTATUS(status)) + " (crash, sanitizer report or leak)";
    return {};
}

} // namespace

int main(int argc, char **argv)
{
    const unsigned seconds = argc > 1 ? unsigned(std::strtoul(argv[1], nullptr, 10)) : 0;
    if (seconds == 0) {
        std::fprintf(stderr, "usage: %s SECONDS_PER_INPUT FOLDER...\n", argv[0]);
        return 2;
    }
    std::vector<fs::path> files;
    bool missing = false;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        fs::directory_iterator it(argv[i], ec);
        if (ec) {
            // A folder that moved or was never made would otherwise pass with nothing replayed.
            std::fprintf(stderr, "%s: %s\n", argv[i], ec.message().c_str());
            missing = true;
            continue;
        }
        for (const auto &entry : it)
            if (entry.is_regular_file() && entry.path().filename().string()[0] != '.'
                && entry.path().filename() != "README")
                files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    int failed = 0;
    for (const fs::path &file : files) {
        const std::string fault = replay(file, seconds);
        if (!fault.empty()) {
            std::printf("FAILED %s: %s\n", file.c_str(), fault.c_str());
            ++failed;
        }
    }
    std::printf("%zu inputs replayed, %d failed\n", files.size(), failed);
    return failed == 0 && !missing ? 0 : 1;
}
