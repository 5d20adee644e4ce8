#pragma once
#include <memory>
#include <string>

namespace Zarn
{
// An opaque, non-null identification of the module the library describes (the program).
using ModuleHandle = const void*;

// The handle of the running program, to pass to InitialiseLibrary.
ModuleHandle GetProgramModuleHandle();

// Switches the library on; call once with a non-empty name. Returns the "AssertStartup"
// switch. Never throws.
bool InitialiseLibrary(const std::string& applicationName, ModuleHandle module, bool bMiniDumper,
                       bool bFinaliseLogs);
// Switches the library off: crash handler removed, diagnostics stopped (log finalised),
// version block and identification released, name and handle forgotten.
void UninitialiseLibrary();

bool IsLibraryInitialised();
const std::string& GetApplicationName();
ModuleHandle& GetCurrentModule();

void CreateMiniDumper();
void EnableAssertions();
bool AreAssertionsEnabled();
bool IsConsoleOutputOn();
bool IsLogFileOutputOn();
void SetFinaliseLogs(bool bFinaliseLogs);
bool AreLogsFinalised();
bool IsDebuggerAttached();
// The tracer's process id from the text of /proc/<pid>/status (0 when none).
long TracerPidFromStatus(const std::string& statusText);

bool ReadAssertStartup(const std::string& company, const std::string& product);
bool ReadDebugStartup(const std::string& company, const std::string& product);
bool IsAssertStartupSet();
bool IsDebugStartupSet();

namespace Installation
{
class CIdentification;
// The process-wide identification, built on the first call (the first call's path wins;
// an empty path means the program's own module file).
std::shared_ptr<CIdentification> GetIdentification(const std::string& modulePath = {});
// The identification's product name when it is valid, else empty.
std::string GetProductName(const std::string& modulePath = {});
} // namespace Installation

namespace Detail
{
// Used by the diagnostics start and stop.
void SetConsoleOutput(bool bOn);
void SetLogFileOutput(bool bOn);
} // namespace Detail
} // namespace Zarn
