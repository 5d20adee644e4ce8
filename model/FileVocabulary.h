#pragma once
// The program's file vocabulary: the JSON member name of every record field and the
// module keys of the program's own modules (206xxx). The data-file reader and writer
// of the platform know only their own objects; these are registered with them once,
// before any record is read or written: by the variable below in every program that
// uses a record (its initialiser runs at start-up in each program that links a file
// including this header), and by RegisterFileVocabulary, which may be called again.
//
// The names and keys are part of the ".xbw" and ".json" formats: never change one that
// has been released.

namespace Vexal::Data
{

// Registers the names and module keys (once; later calls do nothing). Throws
// std::logic_error when one clashes with a name or key already taken.
void RegisterFileVocabulary();

namespace Detail
{
inline const bool kFileVocabularyRegistered = (RegisterFileVocabulary(), true);
} // namespace Detail

} // namespace Vexal::Data
