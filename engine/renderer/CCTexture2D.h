#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/CCRef.h"
#include "math/CCGeometry.h"
#include "renderer/AlphaMap.h"

NS_CC_BEGIN

class Image;

// Pixels ready for drawing. The renderer blends with straight alpha only, so the pixels are kept
// straight (a premultiplied source is converted on load) as packed ARGB8888 words; the device
// uploads them when the texture is first drawn. A texture's pixels never change after init.
//
// A texture read from a file lets go of its pixels once a device holds them, so a picture is kept
// once; should another device need them, the file is decoded again. A texture made from data keeps
// them. Where the picture is opaque or empty is kept apart (getAlphaMap) for the renderer.
//
// hasPremultipliedAlpha still reports what the source declared, because sprites choose their
// default blend function from it as the engine does.
class Texture2D : public Ref {
public:
    enum class PixelFormat { AUTO, RGBA8888, DEFAULT = RGBA8888 };

    Texture2D();
    ~Texture2D() override;

    bool initWithImage(Image* image);
    // The same for a picture read for the texture alone: its pixels are taken over, not copied, so
    // a large picture is not held twice while it becomes a texture.
    bool initByTakingImage(Image* image);
    // RGBA8888 rows top to bottom; the content size is ignored, as in the engine (pixels / scale).
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide,
                      int pixelsHigh, const Size& contentSize);

    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    const Size& getContentSizeInPixels() const { return _contentSizeInPixels; }
    // In points: the pixel size divided by the Director's content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    PixelFormat getPixelFormat() const { return PixelFormat::RGBA8888; }

    // Smooth (default) or nearest sampling when scaled.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAliased() const { return _antiAliased; }

    // The file the texture came from, when it came from one.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    // For the render device: straight-alpha ARGB8888, getPixelsWide() words per row; empty when the
    // file they came from can no longer be read.
    const std::vector<uint32_t>& getPixels() const;
    // The device holds the pixels now: a texture that can read them again lets them go.
    void pixelsUploaded();
    bool holdsPixels() const { return !_pixels.empty(); }
    // getPixels would give them: held, or read again from the file.
    bool canGivePixelsAgain() const { return !_pixels.empty() || !_sourceFile.empty(); }
    const AlphaMap& getAlphaMap() const { return _alphaMap; }
    // Counts changes of the sampling mode, so the device can follow them.
    unsigned int getParameterRevision() const { return _parameterRevision; }
    // Tells apart what textures draw: renewed when the pixels or the sampling change, and never
    // the same for two textures, even for one made where another was freed.
    uint64_t getDrawingSerial() const { return _drawingSerial; }

private:
    void initWithPixels(std::vector<uint32_t>&& pixels, int width, int height, bool premultiplied);
    void changedLook();

    // Decoded again from _sourceFile when released; hence mutable.
    mutable std::vector<uint32_t> _pixels;
    std::string _sourceFile;
    AlphaMap _alphaMap;
    int _pixelsWide = 0;
    int _pixelsHigh = 0;
    Size _contentSizeInPixels;
    bool _hasPremultipliedAlpha = false;
    bool _antiAliased = true;
    unsigned int _parameterRevision = 0;
    uint64_t _drawingSerial = 0;
    std::string _path;
};

NS_CC_END
