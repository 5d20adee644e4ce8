// xeb-batch: the program without a window. It grows with the program:
// for now it only reports what it was given.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: xeb-batch <model.xbw|model.json>\n");
        return 2;
    }
    const std::filesystem::path path = argv[1];
    if (!std::filesystem::is_regular_file(path))
    {
        std::fprintf(stderr, "File %s does not exist\n", path.c_str());
        return 1;
    }
    std::printf("%s: found. Reading and analysing models is not built yet.\n", path.c_str());
    return 0;
}
