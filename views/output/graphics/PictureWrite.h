#pragma once
// Every picture file goes to its target as a saved model does: through a temporary file
// of its own beside the target (never a fixed name), every write checked and flushed,
// then renamed over the target. A target that is a FIFO, a device or a folder, a link
// of another user, or a link that leads nowhere is refused with the reason, and a failed
// write leaves the target as it was.

#include <functional>
#include <ostream>
#include <string>

namespace Xeb::Plot
{

// write fills the file; false from it fails the save. False, with "cannot write <path>:
// <reason>" in error, when the picture was not written.
bool WritePictureFile(const std::string& path, const std::function<bool(std::ostream&)>& write,
                      std::string& error);

// The same with the bytes of a file already drawn elsewhere (in a private folder).
bool PlacePictureFile(const std::string& drawn, const std::string& path, std::string& error);

} // namespace Xeb::Plot
