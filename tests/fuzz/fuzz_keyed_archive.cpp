// A save file is outside input: whatever lies on disk must load as records or fail cleanly. The
// first byte picks the layer the rest reaches: the raw file, the Base64 text inside a well-formed
// property list, or the JSON text inside a well-formed, correctly enciphered file.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "cocos2d.h"
#include "quoveras/archive/QVKeyedArchiver.h"
#include "quoveras/coding/QVCoder.h"

USING_NS_CC;
using quoveras::QVKeyedArchiver;

namespace {

// A folder of the run's own under $TMPDIR when set (a memory file system keeps the engine's synced
// writes fast), removed when the run ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "kelvor-fuzz-archive-XXXXXX").string();
        if (error || !mkdtemp(pattern.data())) {
            std::fprintf(stderr, "kelvor-fuzz: cannot make a folder like %s: %s\n", pattern.c_str(),
                         error ? error.message().c_str() : std::strerror(errno));
            std::exit(2);
        }
        _folder = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_folder, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string file(const std::string& name) const { return (_folder / name).string(); }

private:
    std::filesystem::path _folder;
};

const std::string& savePath() {
    static const ScratchFolder folder;
    static const std::string path = folder.file("userdata.bin");
    return path;
}

void writeRaw(const std::string& bytes) {
    std::ofstream out(savePath(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

void writeArchiveValue(const std::string& value) {
    auto* plist = __Dictionary::create();
    plist->setObject(__String::create(value), "kQVKeyedArchiverKey");
    plist->writeToFile(savePath().c_str());
}

std::string enciphered(const std::string& plain, const std::string& key) {
    std::vector<unsigned char> cipher(plain.size());
    size_t length = 0;
    QVKeyedArchiver::rc4(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                         reinterpret_cast<const unsigned char*>(key.data()), key.size(), cipher.data(),
                         &length);
    return QVKeyedArchiver::base64Encode(cipher.data(), length);
}

// Reads every value of a decoded tree the way records do.
void walk(Ref* value) {
    if (auto* coder = dynamic_cast<quoveras::QVCoder*>(value)) value = coder->getDictionary();
    if (auto* dictionary = dynamic_cast<__Dictionary*>(value)) {
        DictElement* element = nullptr;
        CCDICT_FOREACH(dictionary, element) walk(element->getObject());
    } else if (auto* array = dynamic_cast<__Array*>(value)) {
        for (Ref* element : *array)
            walk(element);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    __String* key = QVKeyedArchiver::getDefaultKey();
    switch (data[0] % 3) {
    case 0:
        writeRaw(rest);
        break;
    case 1:
        writeArchiveValue(rest);
        break;
    default:
        writeArchiveValue(enciphered(rest, key->_string));
        break;
    }
    bool ok = false;
    __Dictionary* root = QVKeyedArchiver::unarchive(key, __String::create(savePath()), &ok);
    if ((root != nullptr) != ok) __builtin_trap();
    walk(root);
    PoolManager::getInstance()->getCurrentPool()->clear();
    return 0;
}
