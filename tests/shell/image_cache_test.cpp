/*
 * Tests the process-wide image cache over engine images and autorelease pools. The fixture writes
 * two 4 x 4 PNGs into a temporary folder, makes that folder the search path and resets the screen
 * scale. Loads go through imageNamed or imageWithFilePath, whose second argument decides whether
 * the image is kept in the cache. TearDown purges the cache and empties the current pool, so each
 * test starts with nothing cached and no pending releases. The threaded tests check that
 * concurrent lookups, additions and purges leave images intact and reference counts balanced.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/temp_dir.h"
#include "shell/QVImageCache.h"

USING_NS_CC;

class ImageCacheTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* name : {"art/plain.png", "art/sharp@2x.png"})
            ASSERT_TRUE(writeImage(name));
        FileUtils::getInstance()->setSearchPaths({root.string()});
        QVImageCache::setScreenScale(1.0f);
        // An image left over by an earlier test would skew every count below.
        ASSERT_EQ(cache()->count(), 0u) << "a test before this one left images in the shared cache";
    }

    void TearDown() override {
        QVImageCache::purgeSharedImageCache();
        PoolManager::getInstance()->getCurrentPool()->clear();
        TempDirTest::TearDown();
    }

    bool writeImage(const std::string& name) {
        std::filesystem::create_directories((root / name).parent_path());
        // Each of the 4 x 4 pixels has 4 bytes, all 200, which later checks read back to recognise
        // an intact image; false keeps the alpha channel when saving.
        std::vector<unsigned char> pixels(4 * 4 * 4, 200);
        Image image;
        return image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 4, 8) &&
               image.saveToFile(path(name), false);
    }

    QVImageCache* cache() { return QVImageCache::sharedImageCache(); }
};

TEST_F(ImageCacheTest, NamesGetAPngExtensionAndCachedImagesAreShared) {
    Image* first = cache()->imageNamed("art/plain", true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache()->imageForKey("art/plain.png"), first);
    EXPECT_EQ(cache()->imageNamed("art/plain.png", false), first);
    EXPECT_EQ(cache()->imageNamed("art/missing", true), nullptr);
    EXPECT_EQ(cache()->imageNamed("", true), nullptr);
    Image* uncached = cache()->imageWithFilePath(path("art/sharp@2x.png"), false);
    EXPECT_NE(uncached, nullptr);
    // Only art/plain.png is counted: the image loaded with false stays out of the cache.
    EXPECT_EQ(cache()->count(), 1u);
}

TEST_F(ImageCacheTest, DoubleSizeFilesStandInForMissingOnes) {
    EXPECT_EQ(cache()->imageNamed("art/sharp.png", true), nullptr)
        << "screen scale 1 takes only the named file";
    EXPECT_NE(cache()->imageNamed2x("art/sharp.png", true), nullptr);
    QVImageCache::setScreenScale(2.0f);
    EXPECT_NE(cache()->imageNamed("art/sharp", false), nullptr);
}

TEST_F(ImageCacheTest, RemovesUnusedImagesAndEveryKeyOfAnImage) {
    Image* kept = cache()->imageNamed("art/plain", true);
    kept->retain();
    cache()->addImage(kept, "alias");
    cache()->imageWithFilePath(path("art/sharp@2x.png"), true);
    // Emptying the pool drops the references taken while loading. The sharp image is then held by
    // the cache alone and removeUnusedImages drops it, while kept survives through its retain.
    PoolManager::getInstance()->getCurrentPool()->clear();
    cache()->removeUnusedImages();
    EXPECT_EQ(cache()->count(), 2u) << "the image held elsewhere stays under both keys";
    // Removing by image drops every key it is stored under, both art/plain.png and alias: 2 to 0.
    cache()->removeImage(kept);
    EXPECT_EQ(cache()->count(), 0u);
    kept->release();
}

TEST_F(ImageCacheTest, PurgeDropsTheCacheAndTheNextOneStartsEmpty) {
    cache()->imageNamed("art/plain", true);
    QVImageCache::purgeSharedImageCache();
    EXPECT_EQ(cache()->count(), 0u);
}

TEST_F(ImageCacheTest, ManyThreadsShareOneCache) {
    Image* image = cache()->imageNamed("art/plain", true);
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) {
                QVImageCache* shared = QVImageCache::sharedImageCache();
                if (shared->imageForKey("art/plain.png") == image) ++found;
                shared->addImage(image, "key" + std::to_string(t));
                shared->removeImageForKey("key" + std::to_string(t));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Each of the 8 x 500 lookups must find the shared image while the other threads add and
    // remove their own keys, and afterwards only art/plain.png remains.
    EXPECT_EQ(found, 8 * 500);
    EXPECT_EQ(cache()->count(), 1u);
}

// A worker holds a cached image and the cache itself while the main thread purges: both stay usable
// until the worker is done, the image until the worker's own pool closes.
TEST_F(ImageCacheTest, AWorkerKeepsItsImageThroughAPurge) {
    cache()->imageNamed("art/plain", true);
    // The main thread's loading reference is released here, so after the purge only the worker's
    // pool holds the image.
    PoolManager::getInstance()->getCurrentPool()->clear();
    std::mutex step;
    std::condition_variable changed;
    bool loaded = false;
    bool purged = false;
    unsigned int countWhileHeld = 0;
    bool reloaded = false;
    std::thread worker([&] {
        AutoreleasePool pool;
        QVImageCache* shared = cache();
        Image* image = shared->imageNamed("art/plain", true);
        std::unique_lock<std::mutex> lock(step);
        loaded = true;
        changed.notify_all();
        changed.wait(lock, [&] { return purged; });
        // Reading the first byte checks that the image data survived the purge; 0 is recorded when
        // it did not.
        countWhileHeld = image && image->getData()[0] == 200 ? image->getReferenceCount() : 0;
        reloaded = shared->imageNamed("art/plain", false) != nullptr;
    });
    {
        std::unique_lock<std::mutex> lock(step);
        changed.wait(lock, [&] { return loaded; });
        QVImageCache::purgeSharedImageCache();
        purged = true;
        changed.notify_all();
    }
    worker.join();
    EXPECT_EQ(countWhileHeld, 1u) << "only the worker's pool holds it after the purge";
    EXPECT_TRUE(reloaded) << "the cache the worker held still answers";
    // The worker's reload went into the cache it held from before the purge, so the new shared
    // cache is still empty.
    EXPECT_EQ(cache()->count(), 0u);
}

TEST_F(ImageCacheTest, WorkersLoadWhileTheMainThreadPurges) {
    Image* held = cache()->imageNamed("art/plain", true);
    held->retain();
    const unsigned int heldCount = held->getReferenceCount();
    std::atomic<int> finished{0};
    std::atomic<int> whole{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                AutoreleasePool pool;
                Image* image =
                    i % 2 ? cache()->imageNamed("art/plain", true) : cache()->imageNamed2x("art/sharp", true);
                // Byte 15 is the alpha of the fourth pixel; a width of 4 and the value 200 show a
                // fully loaded image, whichever of the two files was found.
                if (image && image->getWidth() == 4 && image->getData()[15] == 200) ++whole;
            }
            // Looked up outside any pool of its own: released when the thread ends.
            cache()->addImage(held, "held");
            cache()->imageForKey("held");
            ++finished;
        });
    }
    // Purges run back to back until every worker has finished, so the loads race with them the
    // whole time.
    while (finished < 4)
        QVImageCache::purgeSharedImageCache();
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(whole, 4 * 300);
    QVImageCache::purgeSharedImageCache();
    // The last purge drops the cache's own reference. The workers' lookups made outside their loop
    // pools ended with their threads, so one reference fewer than heldCount remains.
    EXPECT_EQ(held->getReferenceCount(), heldCount - 1) << "the main pool's reference; the workers' are gone";
    held->release();
}
