/*
 * Reads, writes and finds files through stdio and POSIX calls, with failures returned to the
 * caller. WriteFileAtomic carries its ok flag through write, sync, close and rename, so the first
 * failure skips the later steps except closing and removing the temporary file.
 * FindAtomicWriteLeftovers relies on the temporary name built there, so the two must change
 * together.
 */
#include "platform/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

std::atomic<AtomicWriteHook> g_writeHook{nullptr};

bool StepAllowed(AtomicWriteStep step, size_t written) {
    const AtomicWriteHook hook = g_writeHook.load();
    return !hook || hook(step, written);
}

// Every byte of one piece, through short writes and interruptions.
bool WriteAll(int fd, const uint8_t* p, size_t size) {
    while (size > 0) {
        const ssize_t w = ::write(fd, p, size);
        if (w < 0) {
            // A signal came before any byte of this call was written; the same bytes are tried
            // again.
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end and on an error; only ferror tells a cut-off read from a
    // complete one.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return bytes;
}

void SetAtomicWriteHook(AtomicWriteHook hook) { g_writeHook.store(hook); }

bool WriteFileAtomic(const std::string& path, const void* data, size_t size) {
    // Same folder as the target, because rename cannot cross file systems; the process id keeps
    // two processes apart.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const auto* p = static_cast<const uint8_t*>(data);
    bool ok = true;
    for (size_t written = 0; ok && written < size;) {
        // 150000 bytes go out as 65536, 65536 and 18928, and the hook sees 0, 65536 and 131072
        // written.
        const size_t piece = std::min(size - written, kAtomicWritePiece);
        ok = StepAllowed(AtomicWriteStep::kWrite, written) && WriteAll(fd, p + written, piece);
        written += piece;
    }
    // The data must be on disk before the rename, or a crash could leave the new name on an
    // incomplete file.
    if (ok) ok = StepAllowed(AtomicWriteStep::kSync, size) && ::fsync(fd) == 0;
    // Closes after a failure too; a late write error may show up only here.
    if (::close(fd) != 0) ok = false;
    if (ok) ok = StepAllowed(AtomicWriteStep::kRename, size) && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

std::optional<FileInfo> GetFileInfo(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileInfo info;
    info.size = static_cast<uint64_t>(st.st_size);
    info.modified = static_cast<int64_t>(st.st_mtime);
    return info;
}

bool CreateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st {};
    // errno is tested first because stat may overwrite it.
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0 || errno == ENOENT; }

std::vector<AtomicWriteLeftover> FindAtomicWriteLeftovers(const std::string& folder,
                                                          const std::function<bool(const std::string&)>& isTarget) {
    std::vector<AtomicWriteLeftover> leftovers;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return leftovers;
    while (const dirent* entry = ::readdir(dir)) {
        // The name WriteFileAtomic gives its temporary file: the target's, ".tmp" and a process id.
        const std::string name = entry->d_name;
        // The last .tmp counts: a.tmp.tmp42 belongs to the target a.tmp, while .tmp42 and a.tmp
        // are passed over.
        const size_t tmp = name.rfind(".tmp");
        if (tmp == std::string::npos || tmp == 0 || tmp + 4 == name.size()) continue;
        if (name.find_first_not_of("0123456789", tmp + 4) != std::string::npos) continue;
        const std::string target = name.substr(0, tmp);
        if (isTarget(target)) leftovers.push_back({folder + "/" + name, folder + "/" + target});
    }
    ::closedir(dir);
    return leftovers;
}

}  // namespace platform
