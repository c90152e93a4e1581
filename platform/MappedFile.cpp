#include "platform/MappedFile.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

size_t WholePages(size_t length) { return (length + PageSize() - 1) / PageSize() * PageSize(); }

}  // namespace

size_t PageSize() {
    static const size_t size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return size;
}

bool MapFileAt(std::FILE* file, void* at, size_t length) {
    if (length == 0 || !file) return false;
    const int fd = ::fileno(file);
    if (fd < 0) return false;
    struct stat info {};
    // A page wholly past the file's end could not be read: the file must hold every byte asked for.
    const bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) >= length;
    if (!whole) return false;
    // The mapping holds the file on its own: closing the stream later leaves it in place.
    void* mapped = ::mmap(at, WholePages(length), PROT_READ, MAP_PRIVATE | MAP_FIXED, fd, 0);
    if (mapped == at) return true;
    // A refused fixed mapping may have taken the old pages away already.
    UnmapFileAt(at, length);
    return false;
}

bool UnmapFileAt(void* at, size_t length) {
    return ::mmap(at, WholePages(length), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE,
                  -1, 0) == at;
}

void DropMappedPages(void* at, size_t length) { ::madvise(at, WholePages(length), MADV_DONTNEED); }

}  // namespace platform
