#include "engine/assets/ArchiveManager.h"

#include <cstdio>
#include <cstring>

#include "engine/assets/ArchiveFile.h"
#include "engine/base/MemoryManager.h"
#include "engine/base/SystemLog.h"
#include "platform/ByteIO.h"

namespace kovolib {

ArchiveManager& ArchiveManager::Instance() {
    static ArchiveManager manager;
    return manager;
}

void ArchiveManager::Clear() {
    index_.clear();
    for (auto& s : slots_) s = nullptr;
}

bool ArchiveManager::Load(const std::string& path, int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        SystemLog::Instance().Printf("ArchiveManager::Load Error::slot %d out of range (%s)", slot, path.c_str());
        lastError_ = LoadError::BadSlot;
        return false;
    }
    if (slots_[slot]) {
        lastError_ = LoadError::SlotBusy;
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        lastError_ = LoadError::CannotOpen;
        return false;
    }
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    if (length <= 0 || std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        SystemLog::Instance().Printf("ArchiveManager::Load Error::%s is empty or unreadable", path.c_str());
        lastError_ = length == 0 ? LoadError::EmptyFile : LoadError::CannotOpen;
        return false;
    }
    if (static_cast<unsigned long>(length) > kArchiveHeapSize) {
        std::fclose(f);
        SystemLog::Instance().Printf("ArchiveManager::Load Error::%s is larger than the archive heap", path.c_str());
        lastError_ = LoadError::NoMemory;
        return false;
    }
    auto* block = static_cast<uint8_t*>(ArchiveHeap().Alloc(static_cast<size_t>(length)));
    if (!block) {
        std::fclose(f);
        SystemLog::Instance().Printf("ArchiveManager::Load Error::no room for %s", path.c_str());
        lastError_ = LoadError::NoMemory;
        return false;
    }
    const size_t read = std::fread(block, 1, static_cast<size_t>(length), f);
    std::fclose(f);
    if (read != static_cast<size_t>(length)) {
        ArchiveHeap().Free(block);
        SystemLog::Instance().Printf("ArchiveManager::Load Error::%s could not be read whole", path.c_str());
        lastError_ = LoadError::CannotOpen;
        return false;
    }
    return Index(path, slot, block, static_cast<size_t>(length));
}

bool ArchiveManager::LoadFromMemory(const std::string& path, int slot, const void* data, size_t size) {
    if (slot < 0 || slot >= kSlotCount) {
        lastError_ = LoadError::BadSlot;
        return false;
    }
    if (slots_[slot]) {
        lastError_ = LoadError::SlotBusy;
        return false;
    }
    if (size == 0) {
        lastError_ = LoadError::EmptyFile;
        return false;
    }
    auto* block = static_cast<uint8_t*>(ArchiveHeap().Alloc(size));
    if (!block) {
        lastError_ = LoadError::NoMemory;
        return false;
    }
    std::memcpy(block, data, size);
    return Index(path, slot, block, size);
}

bool ArchiveManager::Index(const std::string& path, int slot, uint8_t* block, size_t size) {
    std::vector<ArchiveRecord> records;
    std::string why;
    if (!ParseArchive(block, size, &records, &why)) {
        ArchiveHeap().Free(block);
        SystemLog::Instance().Printf("ArchiveManager::Load Error::%s refused: %s", path.c_str(), why.c_str());
        lastError_ = LoadError::BadArchive;
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    slots_[slot] = block;
    for (const ArchiveRecord& r : records) index_.try_emplace(prefix + r.name, Entry{block + r.recordPos, slot});
    lastError_ = LoadError::None;
    return true;
}

const uint8_t* ArchiveManager::GetFile(const std::string& path, int32_t* size) const {
    const auto it = index_.find(path);
    if (it == index_.end()) return nullptr;
    const Entry& e = it->second;
    if (size) *size = platform::LoadS32(e.record);
    return slots_[e.slot] + platform::LoadU32(e.record + 4);
}

void ArchiveManager::Unload(int slot) {
    if (slot < 0 || slot >= kSlotCount || !slots_[slot]) return;
    std::erase_if(index_, [slot](const auto& kv) { return kv.second.slot == slot; });
    ArchiveHeap().Free(slots_[slot]);
    slots_[slot] = nullptr;
}

void ArchiveManager::ReleaseAll() {
    index_.clear();
    for (auto& s : slots_) {
        if (s) ArchiveHeap().Free(s);
        s = nullptr;
    }
}

}  // namespace kovolib
