#pragma once
// Whole-file reads and writes for the file tests.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

inline std::string Slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void Put(const std::filesystem::path& p, const std::string& text)
{
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A text data file without its titles and file history modules: what two saves of one model
// under other names and at other times share.
inline std::string WithoutTitlesAndHistory(std::string text)
{
    for (const char* header : {"MODULE 1 ", "MODULE 10 "})
    {
        const auto b = text.find(header);
        if (b == std::string::npos) continue;
        const auto e = text.find("\nEND\n", b);
        if (e != std::string::npos) text.erase(b, e + 5 - b);
    }
    return text;
}
