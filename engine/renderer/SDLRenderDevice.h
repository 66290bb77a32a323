#pragma once

#include <string>
#include <unordered_map>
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

    // Called as a texture dies: every live device lets go of its upload.
    static void forgetTexture(const Texture2D* texture);

private:
    struct Upload {
        SDL_Texture* texture = nullptr;
        unsigned int parameterRevision = 0;
    };

    SDL_Texture* textureFor(Texture2D* texture);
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
    // Pixels were given up during the frame being drawn.
    bool _pixelsReleased = false;
};

NS_CC_END
