#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cocos2d.h"

// A picture a test took, compared with its golden: both are reduced to thumbnails of 16 x 16 pixel
// blocks (the mean colour of each block), and every block must stay within a few levels of the
// golden's on each colour channel. An element missing, moved, hidden or tinted changes blocks; a
// stray edge pixel does not. The goldens are tests/<folder>/golden/<name>.png;
// KELVOR_UPDATE_GOLDEN=1 writes them instead of comparing.
namespace picture_check {

constexpr int kBlock = 16;
constexpr int kTolerance = 6;

// The mean colour of each whole block, as RGBA rows.
struct Thumbnail {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// Blocks of block x block pixels of RGBA rows.
inline Thumbnail thumbnailOf(const unsigned char* pixels, int width, int height, int block = kBlock) {
    Thumbnail thumbnail{width / block, height / block, {}};
    thumbnail.rgba.assign(static_cast<size_t>(thumbnail.width) * thumbnail.height * 4, 255);
    for (int by = 0; by < thumbnail.height; ++by) {
        for (int bx = 0; bx < thumbnail.width; ++bx) {
            for (int channel = 0; channel < 3; ++channel) {
                int sum = 0;
                for (int y = by * block; y < (by + 1) * block; ++y)
                    for (int x = bx * block; x < (bx + 1) * block; ++x)
                        sum += pixels[(static_cast<size_t>(y) * width + x) * 4 + channel];
                thumbnail.rgba[(static_cast<size_t>(by) * thumbnail.width + bx) * 4 + channel] =
                    static_cast<unsigned char>(sum / (block * block));
            }
        }
    }
    return thumbnail;
}

inline Thumbnail thumbnailOf(const cocos2d::Image& picture, int block = kBlock) {
    return thumbnailOf(picture.getData(), picture.getWidth(), picture.getHeight(), block);
}

// How many blocks differ by more than the tolerance on a colour channel; all of them when the
// thumbnails differ in size.
inline int blocksOff(const Thumbnail& a, const Thumbnail& b, int tolerance = kTolerance) {
    if (a.width != b.width || a.height != b.height) return std::max(a.width * a.height, b.width * b.height);
    int off = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        for (size_t channel = 0; channel < 3; ++channel) {
            if (std::abs(a.rgba[i + channel] - b.rgba[i + channel]) > tolerance) {
                ++off;
                break;
            }
        }
    }
    return off;
}

inline bool save(const Thumbnail& thumbnail, const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    cocos2d::Image image;
    return image.initWithRawData(thumbnail.rgba.data(), static_cast<ssize_t>(thumbnail.rgba.size()),
                                 thumbnail.width, thumbnail.height, 8) &&
           image.saveToFile(file.string(), true);
}

inline void expectMatchesGolden(const std::string& picturePath, const std::string& folder,
                                const std::string& name) {
    cocos2d::Image picture;
    ASSERT_TRUE(picture.initWithImageFile(picturePath)) << picturePath;
    const Thumbnail drawn = thumbnailOf(picture);
    const std::filesystem::path golden =
        std::filesystem::path(KELVOR_SOURCE_DIR) / "tests" / folder / "golden" / (name + ".png");
    const char* update = std::getenv("KELVOR_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        EXPECT_TRUE(save(drawn, golden)) << golden;
        return;
    }
    cocos2d::Image expected;
    ASSERT_TRUE(expected.initWithImageFile(golden.string())) << "no golden picture " << golden;
    ASSERT_EQ(expected.getWidth(), drawn.width) << name;
    ASSERT_EQ(expected.getHeight(), drawn.height) << name;
    const int differing = blocksOff(drawn, thumbnailOf(expected, 1));
    if (differing == 0) return;
    const std::filesystem::path actual =
        std::filesystem::path(KELVOR_BINARY_DIR) / "golden-actual" / folder / (name + ".png");
    save(drawn, actual);
    ADD_FAILURE() << differing << " blocks of " << picturePath << " differ from " << golden
                  << "; its thumbnail: " << actual;
}

} // namespace picture_check
