#pragma once
// The data tool's whole tree built in memory, with some of its archives loaded into the archive manager so that
// the pictures can be read back through the game's own image loader.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "engine/assets/ArchiveManager.h"
#include "engine/assets/ImageLoader.h"
#include "tests/support/GeneratedTree.h"
#include "tools/DataTree.h"

namespace toolstest {

class GeneratedContentTest : public ::testing::Test {
protected:
    explicit GeneratedContentTest(std::initializer_list<const char*> archives) : archives_(archives) {}
    void SetUp() override {
        auto& archives = kovolib::ArchiveManager::Instance();
        archives.ReleaseAll();
        int slot = 0;
        for (const char* path : archives_) {
            const auto bytes = tree_.archives().at(path).Build();
            ASSERT_TRUE(archives.LoadFromMemory(path, slot++, bytes.data(), bytes.size())) << path;
        }
    }
    void TearDown() override { kovolib::ArchiveManager::Instance().ReleaseAll(); }

    // Final layout: blue, green, red, alpha, top row first.
    static const uint8_t* Pixel(const kovolib::ImageRecord* image, int x, int y) {
        return image->pixels + (static_cast<size_t>(y) * image->width + x) * 4;
    }
    const datatool::DataTree& tree_ = testsupport::GeneratedTree();

private:
    std::vector<const char*> archives_;
};

}  // namespace toolstest
