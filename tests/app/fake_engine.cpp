// Stands in for the analysis engine. ZOVEK_FAKE_ENGINE selects what it does:
//   unset or "record"  records its arguments beside itself, one a line after their count;
//   "results"          also writes prepared section, contour and plan files named after its
//                      argument, as the engine writes its results beside the data file;
//   "stdin"            also records, on a line of its own, "stdin=null" when its standard
//                      input is the null device and "stdin=other" when it is anything else;
//   "hold"             also records "place=" and what the main screen handed over as its
//                      place, then runs on until a file engine-release appears beside it.
// The record appears last and whole, since tests poll for it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool copyWhole(const std::string &from, const std::string &to)
{
    std::FILE *in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    const std::string tmp = to + ".tmp";
    std::FILE *out = std::fopen(tmp.c_str(), "wb");
    bool ok = out != nullptr;
    char buf[4096];
    for (size_t n; ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0;)
        ok = std::fwrite(buf, 1, n, out) == n;
    std::fclose(in);
    if (out)
        ok = std::fclose(out) == 0 && ok;
    return ok && std::rename(tmp.c_str(), to.c_str()) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    const char *mode = std::getenv("ZOVEK_FAKE_ENGINE");
    if (mode && std::strcmp(mode, "results") == 0 && argc == 2) {
        const std::string base = argv[1];
        const std::string data = FAKE_RESULTS;
        if (!copyWhole(data + "/sections/two_circles.sec", base + ".sec")
            || !copyWhole(data + "/contours/missing_node.CON", base + ".CON")
            || !copyWhole(data + "/plans/endplanes.PLN", base + ".PLN"))
            return 1;
    }

    std::string self = argv[0];
    const auto slash = self.find_last_of('/');
    const std::string dir = slash == std::string::npos ? std::string(".") : self.substr(0, slash);
    const std::string tmp = dir + "/engine-args.tmp";
    std::FILE *f = std::fopen(tmp.c_str(), "wb");
    if (!f)
        return 1;
    std::fprintf(f, "%d\n", argc - 1);
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    if (mode && std::strcmp(mode, "stdin") == 0) {
        struct stat in{}, null{};
        const bool isNull = ::fstat(0, &in) == 0 && ::stat("/dev/null", &null) == 0 && S_ISCHR(in.st_mode)
                            && in.st_rdev == null.st_rdev;
        std::fprintf(f, "%s\n", isNull ? "stdin=null" : "stdin=other");
    }
    const bool hold = mode && std::strcmp(mode, "hold") == 0;
    if (hold) {
        const char *place = std::getenv("ZOVEK_MAIN_SCREEN");
        std::fprintf(f, "place=%s\n", place ? place : "");
    }
    std::fclose(f);
    if (std::rename(tmp.c_str(), (dir + "/engine-args.txt").c_str()) != 0)
        return 1;
    // A test that never releases it is not waited for beyond a minute.
    for (int i = 0; hold && i < 6000 && ::access((dir + "/engine-release").c_str(), F_OK) != 0; ++i)
        ::usleep(10000);
    return 0;
}
