#pragma once
// What every fuzz target shares. Its LLVMFuzzerInitialize makes the run headless and quiet and makes it a
// scratch folder of its own, for the readers that take files by path, then runs the target's StartTarget when
// it has one. An Input lives on the stack of
// each LLVMFuzzerTestOneInput: while it lives, reports and sound diagnostics are captured instead of printed;
// when it ends, the log is emptied (so a long run does not grow it) and the engine's four heaps are checked,
// since the address sanitizer sees nothing inside a heap's own block: every heap must pass its invariant walk
// and hold exactly the blocks it held before the input. A heap that fails aborts the run with the heap named,
// which libFuzzer reports as a crash and keeps the input of.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/ReportError.h"
#include "sound/Debug.h"

namespace fuzz {

// A target's own start, after the common one; targets that need none leave it out.
void StartTarget();

// The scratch folder, with a trailing slash.
const std::string& ScratchDir();

// The scratch folder is the working directory while this lives, for the readers that open files relative to
// the game folder. Only around the reading: libFuzzer resolves its own paths (corpus, artifacts) against the
// working directory it was started in.
class InScratchDir {
public:
    InScratchDir();
    ~InScratchDir();
    InScratchDir(const InScratchDir&) = delete;
    InScratchDir& operator=(const InScratchDir&) = delete;

private:
    int previous_;
};

// Writes bytes to a file of the scratch folder; aborts when it cannot (the run could not go on meaningfully).
void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size);

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

private:
    static constexpr int kHeaps = 4;
    uint32_t used_[kHeaps] = {};
    kovolib::ErrorCapture errors_;
    Qel::DebugCapture diagnostics_;
};

// Splits an input into the leading bytes a target reads its own parameters from and the file behind them:
// U8 and U32 hand out the next bytes (little-endian; zeros past the end), rest what is left.
class Split {
public:
    Split(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t U8();
    uint32_t U32();
    const uint8_t* rest() const { return data_ + pos_; }
    size_t restSize() const { return size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace fuzz
