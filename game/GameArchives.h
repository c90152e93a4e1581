#pragma once
// Loading the game's archives with a log line for every load that did not happen, so a missing or broken
// data file is found in the log rather than only through the entries that are then missing.
namespace palvo {

// ArchiveManager::Load of the file into the slot. A slot that already holds an archive keeps it (the skating
// title entered again from a stage finds "data/skate.dat" still loaded); that is logged as such and told apart
// from a file that could not be loaded. True only when the file was loaded now.
bool LoadGameArchive(const char* path, int slot);

}  // namespace palvo
