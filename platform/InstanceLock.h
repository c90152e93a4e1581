#pragma once
// The single-instance test: an exclusive lock on a file named after the window class in the user's runtime
// folder (RuntimeDir, with the user id in the name). The lock lives as long as the object, or the process.
#include <string>

namespace platform {

class InstanceLock {
public:
    enum class Result { Acquired, HeldElsewhere, Unavailable };

    InstanceLock() = default;
    ~InstanceLock() { Release(); }
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // HeldElsewhere while another holder (another process, or another lock object) has it; Unavailable when
    // the lock file cannot be opened.
    Result Acquire(const std::string& name);
    void Release();
    bool held() const { return fd_ >= 0; }

    static std::string PathFor(const std::string& name);

private:
    int fd_ = -1;
};

}  // namespace platform
