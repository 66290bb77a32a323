#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "cocos2d.h"
#include "engine/temp_dir.h"
#include "shell/run_command.h"
#include "support/picture_check.h"

namespace {

// The mean colour of each block of a square picture cut into blocks x blocks, in a part of it
// given as fractions of its side.
std::vector<int> blockMeans(const cocos2d::Image& picture, int blocks, float left, float top, float right,
                            float bottom) {
    const picture_check::Thumbnail thumbnail =
        picture_check::thumbnailOf(picture, picture.getWidth() / blocks);
    std::vector<int> means;
    for (int by = static_cast<int>(top * blocks); by < static_cast<int>(bottom * blocks); ++by)
        for (int bx = static_cast<int>(left * blocks); bx < static_cast<int>(right * blocks); ++bx)
            for (int channel = 0; channel < 3; ++channel)
                means.push_back(
                    thumbnail.rgba[(static_cast<size_t>(by) * thumbnail.width + bx) * 4 + channel]);
    return means;
}

class KelvorFrameSize : public TempDirTest {
protected:
    // A new player's first start at a frame size, with screenshots at the times given.
    void start(const std::string& size, const std::vector<std::pair<double, std::string>>& shots) {
        std::string command =
            KELVOR_BINARY_DIR
            "/kelvor --headless --draw-only-screenshots --seed 1 --seconds 2.1 --frame-size " +
            size + " --data-dir " + path("data-" + size);
        for (const auto& [at, name] : shots)
            command += " --screenshot " + std::to_string(at) + ":" + path(name);
        const Outcome outcome = run(command);
        ASSERT_EQ(outcome.status, 0) << outcome.output;
    }
};

// A frame of 4096 x 4096 pixels (large enough to take turned sprites past what SDL's software
// triangle filler can hold) shows the splash and then the main menu with the welcome gift, as a
// frame of 1024 x 1024 does four times smaller.
TEST_F(KelvorFrameSize, ALargeFrameShowsTheSplashAndTheMainMenuAsASmallOneDoes) {
    const std::vector<std::pair<double, std::string>> large = {{0.05, "splash-4096.png"},
                                                               {2.0, "menu-4096.png"}};
    const std::vector<std::pair<double, std::string>> small = {{0.05, "splash-1024.png"},
                                                               {2.0, "menu-1024.png"}};
    start("4096x4096", large);
    start("1024x1024", small);
    struct Part {
        const char* name;
        float left, top, right, bottom;
    };
    // The whole splash; the gift dialog's ribbon, text and button (the menu behind it is laid out
    // around a banner of a fixed height in pixels).
    const Part parts[] = {{"the splash", 0, 0, 1, 1}, {"the welcome gift", 0.3f, 0.44f, 0.7f, 0.69f}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(parts[i].name);
        cocos2d::Image big, reference;
        ASSERT_TRUE(big.initWithImageFile(path(large[i].second)));
        ASSERT_TRUE(reference.initWithImageFile(path(small[i].second)));
        EXPECT_EQ(big.getWidth(), 4096);
        EXPECT_EQ(big.getHeight(), 4096);
        const Part& p = parts[i];
        const std::vector<int> drawn = blockMeans(big, 64, p.left, p.top, p.right, p.bottom);
        const std::vector<int> expected = blockMeans(reference, 64, p.left, p.top, p.right, p.bottom);
        ASSERT_EQ(drawn.size(), expected.size());
        int worst = 0;
        for (size_t k = 0; k < drawn.size(); ++k)
            worst = std::max(worst, std::abs(drawn[k] - expected[k]));
        EXPECT_LE(worst, 10) << "levels a block of 64 x 64 pixels differs from the small frame's";
    }
}

} // namespace
