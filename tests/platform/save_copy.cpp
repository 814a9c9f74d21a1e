// Another copy of the program that saves a file: save_copy PATH TEXT. Exits 0 when the save
// succeeded, 1 otherwise, and prints the fault.
#include "platform/save/SaveFile.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const zovek::FileFault fault = zovek::saveUserFile(argv[1], argv[2]);
    if (fault)
        std::fprintf(stderr, "%s: %s\n", fault.file.c_str(), fault.reason.c_str());
    return fault ? 1 : 0;
}
