/*
 * Gathers the version lines the About box shows: file versions read from the version blocks of the
 * program modules, and library versions from the headers compiled in.
 */
#include "app/core/ModuleVersions.h"

#include "support/VersionBlockDynamic.h"

#include <Eigen/Core>
#include <boost/version.hpp>
#include <pugixml.hpp>
#include <rapidjson/rapidjson.h>

#include <filesystem>

namespace Xeb
{

const std::vector<std::string>& ProgramModules()
{
    static const std::vector<std::string> modules = {"xeb", "xeb-batch"};
    return modules;
}

std::vector<std::string> ModuleVersionLines(const std::string& programFolder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    for (const auto& name : ProgramModules())
    {
        // The batch tool is built beside the program's folder in the build tree.
        for (const fs::path& path : {fs::path(programFolder) / name,
                                     fs::path(programFolder).parent_path() / "tools" / name})
        {
            std::error_code ec;
            // The first candidate with a file, a valid block and a non-empty FileVersion gives the
            // line; otherwise the next path is tried, and a module found nowhere gives no line.
            if (!fs::is_regular_file(path, ec)) continue;
            Zarn::CVersionBlockDynamic block(path.string());
            if (!block.isValid()) continue;
            const std::string version = block.GetValue("FileVersion");
            if (version.empty()) continue;
            lines.push_back(name + " " + version);
            break;
        }
    }
    return lines;
}

std::vector<std::string> LibraryVersionLines()
{
    auto n = [](int v) { return std::to_string(v); };
    // BOOST_VERSION packs major*100000 + minor*100 + patch, so 108300 gives 1.83.0;
    // PUGIXML_VERSION is read as major*1000 + minor*10, so 1140 gives 1.14.
    return {
        "Eigen " + n(EIGEN_WORLD_VERSION) + "." + n(EIGEN_MAJOR_VERSION) + "." +
            n(EIGEN_MINOR_VERSION),
        "Boost " + n(BOOST_VERSION / 100000) + "." + n(BOOST_VERSION / 100 % 1000) + "." +
            n(BOOST_VERSION % 100),
        "pugixml " + n(PUGIXML_VERSION / 1000) + "." + n(PUGIXML_VERSION % 1000 / 10),
        std::string("RapidJSON ") + RAPIDJSON_VERSION_STRING,
    };
}

} // namespace Xeb
