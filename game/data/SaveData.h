#pragma once
// The saved games and the texture-release flag. The flag is set by the field controller when the player moves to
// another place; the end of a field or battle scene takes it to decide whether the textures go.
#include <cstdint>

namespace palvo {

class SaveData {
public:
    static constexpr int kSlotCount = 100;

    static SaveData& Instance();
    void Reset();

    void SetReleaseTexturesFlag() { releaseTextures_ = 1; }
    // The flag's value; it is clear afterwards.
    bool TakeReleaseTexturesFlag() {
        const bool set = releaseTextures_ != 0;
        releaseTextures_ = 0;
        return set;
    }

    // Frees the records of the saved games read so far.
    void FreeAll();
    // Reads the save folder again into the slots.
    void ScanFiles();
    int LoadedCount() const { return loaded_; }

private:
    SaveData() = default;
    uint8_t releaseTextures_ = 0;
    int loaded_ = 0;
};

}  // namespace palvo
