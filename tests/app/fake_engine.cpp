// Stands in for the analysis engine: records its arguments beside itself, one a line after their count.
#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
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
    std::fclose(f);
    // Appear whole or not at all, since the test polls for the file.
    return std::rename(tmp.c_str(), (dir + "/engine-args.txt").c_str()) == 0 ? 0 : 1;
}
