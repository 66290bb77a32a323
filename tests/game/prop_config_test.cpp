/*
 * Tests how prop prices and unlock stages are read from a plist into the GameConfig singleton and
 * exposed through PropConfig and PropData. Each test writes or points at a config file, sets the
 * resource search path, then queries. GameConfig is destroyed in both SetUp and TearDown because
 * it keeps whatever it read, or failed to read, until destroyed. Without that, one test's file
 * would leak into the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "BoardFixture.h"
#include "RecordsSupport.h"
#include "engine/temp_dir.h"
#include "game/records/GameConfig.h"
#include "game/records/PropConfig.h"
#include "game/records/PropData.h"

USING_NS_CC;

namespace {

// Builds one plist entry keyed id_<propId> whose dictionary holds integer PropID, UnlockLevel and
// Price, plus Price3 and Price9 derived so they are not plain multiples of Price; for price 20
// they are 55 and 160.
std::string propEntry(int propId, int unlockLevel, int price) {
    auto number = [](const char* key, int value) {
        return "<key>" + std::string(key) + "</key><integer>" + std::to_string(value) + "</integer>";
    };
    return "<key>id_" + std::to_string(propId) + "</key><dict>" + number("PropID", propId) +
           number("UnlockLevel", unlockLevel) + number("Price", price) + number("Price3", price * 3 - 5) +
           number("Price9", price * 9 - 20) + "</dict>";
}

// Wraps the entries in a plist document whose root is a single dictionary, the shape the config
// loader reads.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries +
           "</dict></plist>\n";
}

} // namespace

class PropConfigTest : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        usePortraitFrame();
        // Drops any cached configuration so this test's search path and file are the ones read.
        GameConfig::destroyInstance();
    }
    void TearDown() override {
        GameConfig::destroyInstance();
        // Drains the current autorelease pool so objects made with create() in this test are
        // released before the next one starts.
        PoolManager::getInstance()->getCurrentPool()->clear();
        TempDirTest::TearDown();
    }
    // Makes the given folder the only search path, so a relative name like
    // EncryptConfig/PropConfig.plist resolves inside it.
    void useResources(const std::string& folder) { FileUtils::getInstance()->setSearchPaths({folder}); }
};

TEST_F(PropConfigTest, PricesAndUnlockStagesComeFromTheFile) {
    // Mixes good entries with a string-valued id_3, an id_5 entry and a key without the id_
    // prefix; the assertions below expect only well-formed ids within the four props to load.
    writeFile("EncryptConfig/PropConfig.plist",
              plist(propEntry(1, 2, 20) + propEntry(2, 4, 15) + "<key>id_3</key><string>broken</string>" +
                    propEntry(5, 9, 99) + "<key>Other</key><integer>1</integer>"));
    useResources(root.string());

    PropData* magicFish = PropData::create(kPropMagicFish);
    EXPECT_EQ(magicFish->getUnlockLevel(), 2);
    EXPECT_EQ(magicFish->getPrice(), 20);
    // Price3 and Price9 come from the file rather than from Price: 20*3-5 = 55 and 20*9-20 = 160.
    EXPECT_EQ(magicFish->getPrice3(), 55);
    EXPECT_EQ(magicFish->getPrice9(), 160);
    EXPECT_EQ(magicFish->getPropConfig()->getPropID(), kPropMagicFish);
    EXPECT_EQ(GameConfig::getInstance()->getPropConfig(kPropShuffle)->getPrice(), 15);

    // An entry that is not a dictionary, or an id past the four props, has no configuration.
    EXPECT_EQ(GameConfig::getInstance()->getPropConfig(kPropRocket), nullptr);
    EXPECT_EQ(GameConfig::getInstance()->getPropConfig(5), nullptr);
    // PropData for an unconfigured prop is still created, with every value reading 0.
    PropData* rocket = PropData::create(kPropRocket);
    EXPECT_EQ(rocket->getPropConfig(), nullptr);
    EXPECT_EQ(rocket->getPrice(), 0);
    EXPECT_EQ(rocket->getUnlockLevel(), 0);
}

TEST_F(PropConfigTest, WithoutTheFileEveryPropIsFreeAndTheFileIsNotReadAgain) {
    useResources(root.string());
    PropData* bomb = PropData::create(kPropBomb);
    EXPECT_EQ(bomb->getPropConfig(), nullptr);
    EXPECT_EQ(bomb->getPrice(), 0);
    EXPECT_EQ(bomb->getPrice3(), 0);
    EXPECT_EQ(bomb->getPrice9(), 0);
    EXPECT_EQ(bomb->getUnlockLevel(), 0);

    // The file is written after the first lookup; the singleton has already recorded it as absent,
    // so the new file is seen only after destroyInstance.
    writeFile("EncryptConfig/PropConfig.plist", plist(propEntry(4, 8, 30)));
    EXPECT_EQ(GameConfig::getInstance()->getPropConfig(kPropBomb), nullptr);
    GameConfig::destroyInstance();
    EXPECT_EQ(GameConfig::getInstance()->getPropConfig(kPropBomb)->getPrice(), 30);
}

TEST_F(PropConfigTest, MissingValuesReadZero) {
    // A null dictionary gives no config. A dictionary with missing keys gives one whose absent
    // fields read 0, and the string value "7" is read as the integer 7.
    EXPECT_EQ(PropConfig::create(nullptr), nullptr);
    auto* entry = __Dictionary::create();
    entry->setObject(__String::create("7"), "Price");
    PropConfig* config = PropConfig::create(entry);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getPrice(), 7);
    EXPECT_EQ(config->getPropID(), 0);
    EXPECT_EQ(config->getUnlockLevel(), 0);
    EXPECT_EQ(config->getPrice3(), 0);
    EXPECT_EQ(config->getPrice9(), 0);
}

// The file the resource generator writes says what its source says.
TEST_F(PropConfigTest, GeneratedConfigurationMatchesItsSource) {
    // Reads the generated plist from the build tree and the JSON it was produced from in the
    // source tree. Every prop id from kFirstPropId to kLastPropId is then checked field by field,
    // and each price must also be positive.
    useResources(KELVOR_BINARY_DIR "/Resources");
    const std::string sourcePath = KELVOR_SOURCE_DIR "/resources/config/PropConfig.json";
    Ref* source =
        quoveras::QVJSON::create()->parse(FileUtils::getInstance()->getStringFromFile(sourcePath).c_str());
    ASSERT_NE(source, nullptr);
    for (int propId = kFirstPropId; propId <= kLastPropId; ++propId) {
        const std::string entry = "id_" + std::to_string(propId) + "/";
        PropConfig* config = GameConfig::getInstance()->getPropConfig(propId);
        ASSERT_NE(config, nullptr) << propId;
        EXPECT_EQ(config->getPropID(), propId);
        EXPECT_EQ(config->getUnlockLevel(),
                  quoveras::getIntForKeyPath(source, (entry + "UnlockLevel").c_str()));
        EXPECT_EQ(config->getPrice(), quoveras::getIntForKeyPath(source, (entry + "Price").c_str()));
        EXPECT_EQ(config->getPrice3(), quoveras::getIntForKeyPath(source, (entry + "Price3").c_str()));
        EXPECT_EQ(config->getPrice9(), quoveras::getIntForKeyPath(source, (entry + "Price9").c_str()));
        EXPECT_GT(config->getPrice(), 0);
    }
}

TEST_F(PropConfigTest, SkeletonScaleIsTheDeviceValueOfOne) {
    // Expects 0.625, that is 1/1.6.
    EXPECT_FLOAT_EQ(GameConfig::getInstance()->getSkeletonScale(), 1.0f / 1.6f);
}
