/*
 * Makes a uniquely named folder under the system temporary directory with mkdtemp and removes it
 * with everything inside on destruction; copying is deleted, so only one object removes it.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <stdlib.h>

struct TempFolder
{
    std::filesystem::path path;

    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "xebdoc.XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in place, so it needs a writable, NUL-terminated buffer.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
        path = buf.data();
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};
