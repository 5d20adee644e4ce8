// xeb-batch: the program without a window. Opens a model file as a document,
// analyses it and saves the analysed model beside it.
#include "document/AnalyseFile.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2)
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
    const Xeb::CAnalyseFileResult r = Xeb::AnalyseFileWithoutWindow(path.string(), std::cerr);
    if (!r.ok)
    {
        std::fprintf(stderr, "%s: the analysis did not complete.\n", path.c_str());
        return 1;
    }
    std::printf("%s: analysed, %d load increment(s) stored.\nThe analysed model was saved as %s\n",
                path.c_str(), r.increments, r.savedPath.c_str());
    return 0;
}
