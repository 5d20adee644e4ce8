#include "views/output/graphics/PictureWrite.h"

#include "document/WorkingFiles.h"

#include <system_error>

namespace Xeb::Plot
{

namespace
{

bool Done(bool ok, const std::string& path, const std::error_code& ec, std::string& error)
{
    if (ok) return true;
    error = "cannot write " + path + (ec ? ": " + ec.message() : std::string());
    return false;
}

} // namespace

bool WritePictureFile(const std::string& path, const std::function<bool(std::ostream&)>& write,
                      std::string& error)
{
    if (path.empty())
    {
        error = "no file name";
        return false;
    }
    std::error_code ec;
    return Done(WriteFileSafely(path, write, ec), path, ec, error);
}

bool PlacePictureFile(const std::string& drawn, const std::string& path, std::string& error)
{
    if (path.empty())
    {
        error = "no file name";
        return false;
    }
    std::error_code ec;
    return Done(ReplaceFileSafely(drawn, path, ec), path, ec, error);
}

} // namespace Xeb::Plot
