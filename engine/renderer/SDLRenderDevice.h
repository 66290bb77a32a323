#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/ccTypes.h"
#include "renderer/PixelRect.h"
#include "renderer/TriangleClipper.h"
#include "renderer/TriangleSplitter.h"

struct SDL_Renderer;
struct SDL_Texture;

NS_CC_BEGIN

class Renderer;
class Texture2D;
struct RenderCommand;

// Draws a Renderer's frame with an SDL renderer: accelerated in a window, software on a surface
// when headless. Owns the SDL renderer and the SDL textures it uploads; a texture is uploaded the
// first time it is drawn and dropped when the Texture2D goes, or once no frame has shown it for a
// while (it is uploaded again when shown again).
//
// The picture is kept between frames, so a frame draws only the rectangles its renderer found
// changed: headless the surface keeps it, and so does a window drawn by Mesa's software GL, whose
// buffer survives a present (checked once). Other windows' buffers are not kept from one present
// to the next: there a texture of the window's size keeps the picture; a frame drawn in parts
// starts from it, copied into the window, and the parts drawn in the window are read back into it.
// A frame that changes most of the picture is drawn whole instead. Should no such texture be had,
// every frame is drawn whole.
//
// Sheets are padded to powers of two: an empty right and bottom margin is not uploaded (one empty
// texel is kept, so sampling at the edge still reads nothing); triangles get their texture
// coordinates on the smaller texture. Should a copy reach into the margin, the whole picture is
// uploaded after all.
//
// On a software renderer a large sheet, which mostly holds pictures for other screens and other
// languages, is uploaded as runs of the rows drawn (and one row more on each side); runs that come
// to overlap are joined. Its pixels are kept while new rows are wanted (decoding a large sheet
// again takes a few hundredths of a second), but all such sheets together keep no more than a
// 1024 x 1024 sheet's worth, and the rows a frame wants are uploaded before it is drawn, a sheet
// at a time, so no two sheets are decoded at once. SDL's software renderer reads a copy's texels
// inside its source only, so a run draws what the whole sheet draws.
//
// Once a replaced scene is gone (its transition over, or the new scene drawn), or a new node has
// covered the whole frame for a few frames (a full-screen dialog or ad), the pictures the frame
// does not show are let go at once, so two screens' pictures do not lie side by side.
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

    // Draws again the rectangles the renderer found changed, each cleared to black first, or the
    // whole frame.
    void drawFrame(const Renderer& renderer);
    // The frame last drawn, as RGBA rows top to bottom; in a window, before it is presented.
    bool readPixels(std::vector<unsigned char>* rgba, int* width, int* height) const;
    void present();
    // Drawn cut by a clip (its own clip in force), the command changes the very pixels it changes
    // drawn whole.
    bool clipsExactly(const RenderCommand& command, const PixelRect& clip, const PixelRect& frame) const;

    // Called once a loop, drawn or not: a sheet in rows lets go of its pixels once no new rows
    // were wanted for about a second, and once the screen changed, the pictures the frame drawn
    // since does not show go at once.
    void letGoOfUnneededPictures();
    // The screen changed (the running scene was replaced, at the end of its transition if any, or
    // a new node came to cover the whole frame): what the next frame drawn does not show goes then.
    void screenChanged();

    // Texels held for the texture (width, rows); zero when it was not uploaded.
    std::pair<int, int> uploadedSize(const Texture2D* texture) const;

    // Called as a texture dies: every live device lets go of its upload.
    static void forgetTexture(const Texture2D* texture);

    // Whether devices made from now on draw in parts straight into a window whose buffer keeps its
    // picture across presents; when not, they keep the picture as on every other GPU (so tests and
    // measurements run that path on Mesa's GL too). On by default.
    static void setWindowBufferTrusted(bool trusted);

private:
    // A copy's picture scaled to its destination's size: the texture, its source and that size.
    using PrescaleKey = std::tuple<const Texture2D*, uint64_t, int, int, int, int, int, int>;
    struct Prescaled {
        SDL_Texture* texture = nullptr;
        unsigned long lastUsed = 0;
    };

    // Rows of a picture, top included, bottom not.
    struct Rows {
        int top = 0;
        int bottom = 0;
    };

    struct Upload {
        SDL_Texture* texture = nullptr;
        unsigned int parameterRevision = 0;
        // The picture's rows top .. top + high and columns 0 .. wide.
        int top = 0;
        int wide = 0;
        int high = 0;
        // The last frame whose drawings hold these rows, drawn or left as they were.
        unsigned long lastShown = 0;

        bool holds(Rows rows) const { return top <= rows.top && rows.bottom <= top + high; }
        bool overlaps(Rows rows) const { return top < rows.bottom && rows.top < top + high; }
    };

    // What the device holds of a texture: one upload, or runs of rows (disjoint).
    struct Picture {
        Texture2D* texture = nullptr;
        // Texels worth uploading from the top-left corner; less than the picture when its margin
        // is left out.
        int wide = 0;
        int high = 0;
        bool inRows = false;
        // Its pixels could not be had or uploaded: remembered, so it is reported once.
        bool failed = false;
        // The last loop that uploaded rows of it.
        unsigned long lastGrown = 0;
        std::vector<Upload> uploads;
    };

    // Where a copy's source lies as uploaded.
    struct Source {
        SDL_Texture* texture = nullptr;
        PixelRect rect;
    };

    Picture* pictureFor(Texture2D* texture, bool whole);
    // The rows of the picture an upload must hold for drawings from rows.
    static Rows rowsToHold(const Picture& picture, Rows rows, bool whole);
    static Upload* heldUpload(Picture& picture, Rows rows);
    // Before a frame is drawn, the rows its drawings want of large sheets are uploaded, a sheet at
    // a time, so no two of them need their decoded pixels at once.
    void uploadRowsWanted(const Renderer& renderer);
    void letGoOfPixelsHeldBesides(const Texture2D* kept);
    // Sheets in rows keep decoded pixels up to a budget, those that grew last first.
    void keepHeldPixelsWithinBudget();
    // The upload holding the rows, made when missing; the whole picture when asked; null when it
    // cannot be had.
    Upload* uploadFor(Texture2D* texture, Rows rows, bool whole = false);
    Upload* uploadRows(Picture& picture, Rows rows);
    void followSampling(Upload& upload, const Texture2D* texture);
    // The command's source as uploaded, on the whole picture when the command needs more than was
    // uploaded; no texture when it cannot be had.
    Source sourceFor(const RenderCommand& command);
    // The rows of its texture a command draws from.
    static Rows rowsDrawn(const RenderCommand& command, const Renderer& renderer);
    // The vertices with texture coordinates on the upload holding their rows; null when they cannot
    // be given exactly on a software renderer.
    const WindowVertex* onUploadedTexels(const WindowVertex* vertices, int count, Texture2D* texture,
                                         SDL_Texture** uploaded);
    // The texture keeping the picture, of the frame's size; false when none can be had.
    bool keptFrameOfSize(const Size& frame);
    // Copies the parts drawn in the window into the kept picture; false when it could not.
    bool readBackIntoKeptFrame(const std::vector<PixelRect>& parts);
    static PixelRect framePixels(const Renderer& renderer);
    // Draws the drawings that touch a part of the frame, cut to it; cleared to black first.
    void drawPart(const Renderer& renderer, const PixelRect& part, bool cleared);
    // SDL's software renderer scales a plain copy (not mirrored, not turned) inside the frame
    // after clipping it, which moves its samples. Such a copy is drawn from a picture scaled whole
    // beforehand, copied unscaled, where SDL's own scaling gives the same pixels (it too scales
    // before blending, but for nearest sampling blended without tint): then it clips exactly.
    // Scaled past the frame, SDL itself scales it whole first, for every copy: there the picture
    // kept saves the scaling.
    bool isPlainScaledCopy(const RenderCommand& command) const;
    bool prescales(const RenderCommand& command, const PixelRect& clip, const PixelRect& frame) const;
    // Marks the scaled copies the parts to draw use, and, with make, scales those they need anew;
    // false when one cannot be had.
    bool prescaleCopiesIn(const Renderer& renderer, const std::vector<PixelRect>& parts, bool make);
    Prescaled* prescaled(const RenderCommand& command, bool make);
    void dropUnusedPrescaled(unsigned long framesKept);
    void noteShownTextures(const Renderer& renderer);
    // Uploads no frame showed in the last framesKept frames drawn, of pictures that can be read again.
    void dropUploadsNotShown(unsigned long framesKept);
    // Those, and the scaled copies not drawn as long (at most two frames).
    void letGoOfPicturesNotShown(unsigned long framesKept);
    void drawCopy(const RenderCommand& command, const PixelRect& clip, const PixelRect& frame,
                  const Renderer& renderer);
    void draw(const RenderCommand& command, const Renderer& renderer, const int* indices, int indexCount);
    void setClip(const PixelRect& rect);
    void copy(const Source& source, const RenderCommand& command);
    void fill(const RenderCommand& command);
    void drawTriangles(const RenderCommand& command, const Renderer& renderer, const int* indices,
                       int indexCount);

    static std::vector<SDLRenderDevice*>& liveDevices();
    static bool& windowBufferTrusted();

    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    bool _inWindow = false;
    bool _windowKeepsPicture = false;
    // In a window whose buffer is not kept: the picture kept between frames, and whether one can be
    // had at all.
    SDL_Texture* _keptFrame = nullptr;
    bool _keptFrameFailed = false;
    // The kept picture holds the last frame drawn.
    bool _keptCurrent = false;
    std::vector<uint32_t> _readBack;
    std::vector<int> _partIndices;
    std::map<PrescaleKey, Prescaled> _prescaled;
    unsigned long _framesDrawn = 0;
    unsigned long _loops = 0;
    // The screen changed: what the next frame drawn (or, should the loop draw none, the last one)
    // does not show goes then, at the latest at _letGoAtLoop.
    bool _letGoPending = false;
    unsigned long _letGoAtLoop = 0;
    std::string _name;
    std::unordered_map<const Texture2D*, Picture> _pictures;
    TriangleClipper _clipper;
    TriangleSplitter _splitter;
    std::vector<WindowVertex> _onUploaded;
    // Pixels were given up during the frame being drawn.
    bool _pixelsReleased = false;
};

NS_CC_END
