#pragma once
// A file's bytes mapped read-only into memory the caller has reserved, so that only the pages that are read
// take memory, and pages read once can be given back and read again from the file when they are needed.
#include <cstddef>
#include <cstdio>

namespace platform {

// The system's page size in bytes.
size_t PageSize();

// Maps the first length bytes of the open regular file, read-only, at `at` (a page boundary) over the
// memory there, which must be the caller's own and at least length rounded up to a whole page long. False
// when it is not a regular file or is shorter than length, or the mapping is refused; the memory there is
// then writable memory of the caller's again (its bytes undefined).
bool MapFileAt(std::FILE* file, void* at, size_t length);

// Puts fresh zeroed, writable memory back over a range MapFileAt mapped (the same at and length). False when
// the system refuses; the file's pages then stay there, read-only.
bool UnmapFileAt(void* at, size_t length);

// Gives the resident pages of a range MapFileAt mapped back to the system; reading them later reads them from
// the file again, with the same bytes. Safe while other threads read the range.
void DropMappedPages(void* at, size_t length);

}  // namespace platform
