#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ccTypes.h"
#include "renderer/TriangleClipper.h"

struct SDL_Renderer;
struct SDL_Texture;

NS_CC_BEGIN

class Renderer;
class Texture2D;
struct RenderCommand;

// Draws a Renderer's frame with an SDL renderer: accelerated in a window, software on a surface
// when headless. Owns the SDL renderer and the SDL textures it uploads; a texture is uploaded the
// first time it is drawn and dropped when the Texture2D goes.
//
// Sheets are padded to powers of two: an empty right and bottom margin is not uploaded (one empty
// texel is kept, so sampling at the edge still reads nothing); triangles get their texture
// coordinates on the smaller texture. Should a copy reach into the margin, the whole picture is
// uploaded after all.
class SDLRenderDevice {
public:
    // Takes ownership of renderer.
    explicit SDLRenderDevice(SDL_Renderer* renderer);
    ~SDLRenderDevice();
    SDLRenderDevice(const SDLRenderDevice&) = delete;
    SDLRenderDevice& operator=(const SDLRenderDevice&) = delete;

    SDL_Renderer* getSDLRenderer() const { return _renderer; }
    bool isSoftware() const { return _software; }
    const std::string& getName() const { return _name; }

    // Clears to black, then runs the frame's commands.
    void drawFrame(const Renderer& renderer);
    // What was drawn since the last present, as RGBA rows top to bottom.
    bool readPixels(std::vector<unsigned char>* rgba, int* width, int* height) const;
    void present();

    // Texels held for the texture (width, height); zero when it was not uploaded.
    std::pair<int, int> uploadedSize(const Texture2D* texture) const;

    // Called as a texture dies: every live device lets go of its upload.
    static void forgetTexture(const Texture2D* texture);

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        unsigned int parameterRevision = 0;
        // Texels uploaded from the top-left corner; less than the picture when its margin was left out.
        int wide = 0;
        int high = 0;
    };

    Upload* uploadFor(Texture2D* texture, bool whole = false);
    // The command's texture as uploaded, the whole picture when the command needs more than was
    // uploaded; null when it cannot be had.
    SDL_Texture* textureFor(const RenderCommand& command);
    // The vertices with texture coordinates on the texture as uploaded; null when one cannot be
    // given exactly.
    const WindowVertex* onUploadedTexels(const WindowVertex* vertices, int count, Texture2D* texture);
    static bool onUploadedAxis(float* coordinate, int size, int uploaded);
    void setClip(bool clipped, const Rect& rect);
    void copy(SDL_Texture* texture, const RenderCommand& command);
    void fill(const RenderCommand& command);
    void drawTriangles(SDL_Texture* texture, const RenderCommand& command, const Renderer& renderer);

    static std::vector<SDLRenderDevice*>& liveDevices();

    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    std::string _name;
    std::unordered_map<const Texture2D*, Upload> _uploads;
    TriangleClipper _clipper;
    std::vector<WindowVertex> _onUploaded;
    // Pixels were given up during the frame being drawn.
    bool _pixelsReleased = false;
};

NS_CC_END
