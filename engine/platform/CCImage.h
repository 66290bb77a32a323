#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CCRef.h"
#include "platform/CCFileUtils.h"

NS_CC_BEGIN

// A decoded picture: RGBA8888, rows top to bottom. PNG, WebP and JPEG come through SDL_image;
// .pvr.ccz (plain or enciphered, see ZipUtils) and bare PVR v3 files holding RGBA8888 are decoded
// here. Alpha is as the file has it: straight for PNG and WebP; for PVR v3 the file's premultiplied
// flag decides, as the engine does for that version.
class Image : public Ref {
public:
    enum class Format { JPG, PNG, TIFF, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

    Image() = default;

    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    // Raw RGBA8888 pixels (8 bits per component).
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height,
                         int bitsPerComponent, bool preMulti = false);

    unsigned char* getData() { return reinterpret_cast<unsigned char*>(_words.data()); }
    const unsigned char* getData() const { return reinterpret_cast<const unsigned char*>(_words.data()); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_words.size() * 4); }
    // Hands over the pixels, the RGBA bytes of each in a 32-bit word, and leaves the image empty: a
    // texture made from a picture read for it converts them where they lie.
    std::vector<uint32_t> takePixelWords();
    Format getFileType() const { return _fileType; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasAlpha() const { return true; }
    int getBitPerPixel() const { return 32; }
    const std::string& getFilePath() const { return _filePath; }
    // Why the last init failed, in a few words for a message.
    const std::string& getError() const { return _error; }

    // PNG; isToRGB drops the alpha channel. Encoded in memory and written as FileUtils writes to
    // such a target, so a failed write is told (getError says why).
    bool saveToFile(const std::string& filename, bool isToRGB = true,
                    FileUtils::WriteTarget target = FileUtils::WriteTarget::OWN_FILE);

    // The engine's switch for PVR v2 files, whose flag is not trusted; v3 files, the only ones read
    // here, carry their own flag.
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool getPVRImagesHavePremultipliedAlpha() { return s_pvrHavePremultipliedAlpha; }

    // Largest side accepted, in pixels.
    static constexpr int kMaxSide = 16384;

private:
    // Reads a PVR v3 header: the picture's size and flag, and where its pixels start.
    bool readPVRHeader(const unsigned char* data, size_t length, size_t* pixelsAt);
    bool initWithPVRData(const unsigned char* data, size_t length);
    // A whole PVR v3 file inflated into words: its pixels are moved to the front of them.
    bool initWithPVRWords(std::vector<uint32_t>&& words, size_t length);
    bool initWithSDLImageData(const unsigned char* data, size_t length);
    bool fail(const std::string& reason);
    bool encodePng(bool isToRGB, std::string* png) const;

    static inline bool s_pvrHavePremultipliedAlpha = false;

    // RGBA bytes, a pixel to a word, so a texture can take them over.
    std::vector<uint32_t> _words;
    int _width = 0;
    int _height = 0;
    bool _hasPremultipliedAlpha = false;
    Format _fileType = Format::UNKNOWN;
    std::string _filePath;
    std::string _error;
};

NS_CC_END
