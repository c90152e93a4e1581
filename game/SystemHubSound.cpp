// The hub's sound calls while the game runs without a sound driver: nothing plays, the hub keeps its own
// record of the music ids, and the volumes read as those of a driver that is not working.
#include "game/SystemHub.h"

namespace palvo {

void SystemHub::PlaySe(int32_t) {}
void SystemHub::StopSe() {}
void SystemHub::PlayBgm(int32_t id, int32_t, int32_t) { currentBgm_ = id; }
void SystemHub::PlayBgmEx(int32_t, bool, int32_t, int32_t) {}
void SystemHub::PlayBattleBgm(int32_t, int32_t) { battleBgm_ = 3; }
void SystemHub::PauseBgm(int32_t) {}
void SystemHub::StopBgm(int32_t) {}
void SystemHub::ResetBgm() { currentBgm_ = -1; }
float SystemHub::GetBgmVolume() const { return -1.0f; }
float SystemHub::GetSeVolume() const { return -1.0f; }
void SystemHub::SetBgmVolume(float) {}
void SystemHub::SetSeVolume(float) {}

}  // namespace palvo
