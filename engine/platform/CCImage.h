#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "base/CCRef.h"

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

    unsigned char* getData() { return _data.data(); }
    const unsigned char* getData() const { return _data.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
    Format getFileType() const { return _fileType; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasAlpha() const { return true; }
    int getBitPerPixel() const { return 32; }
    const std::string& getFilePath() const { return _filePath; }
    // Why the last init failed, in a few words for a message.
    const std::string& getError() const { return _error; }

    // PNG; isToRGB drops the alpha channel.
    bool saveToFile(const std::string& filename, bool isToRGB = true);

    // The engine's switch for PVR v2 files, whose flag is not trusted; v3 files, the only ones read
    // here, carry their own flag.
    static void setPVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool getPVRImagesHavePremultipliedAlpha() { return s_pvrHavePremultipliedAlpha; }

    // Largest side accepted, in pixels.
    static constexpr int kMaxSide = 16384;

private:
    bool initWithPVRData(const unsigned char* data, size_t length);
    bool initWithSDLImageData(const unsigned char* data, size_t length);
    bool fail(const std::string& reason);

    static inline bool s_pvrHavePremultipliedAlpha = false;

    std::vector<unsigned char> _data;
    int _width = 0;
    int _height = 0;
    bool _hasPremultipliedAlpha = false;
    Format _fileType = Format::UNKNOWN;
    std::string _filePath;
    std::string _error;
};

NS_CC_END
