/*
 * Writes the renderer's last frame to a folder as one text file of drawing calls plus one PNG per
 * texture. A Recorder walks the renderer's commands in order and numbers each texture the first
 * time a command uses it. At that point it saves the PNG and writes a "texture" line, so every
 * texture line comes before the first call that refers to it. The first failure stops the walk and
 * puts its reason into the caller's error string.
 */
#include "renderer/FrameRecording.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "platform/CCImage.h"
#include "renderer/CCRenderer.h"
#include "renderer/CCTexture2D.h"

NS_CC_BEGIN

namespace {

// Rounds to the nearest whole number, as the device does for edges.
int whole(float value) {
    return static_cast<int>(std::lround(value));
}

// Each edge is rounded on its own, and the size is taken from the rounded edges: x 10.4 with width
// 5.3 gives x0 10 and max 15.7 → 16, so "10 … 6".
std::string rect(const Rect& r) {
    const int x0 = whole(r.getMinX()), y0 = whole(r.getMinY());
    return std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(whole(r.getMaxX()) - x0) +
           " " + std::to_string(whole(r.getMaxY()) - y0);
}

std::string colour(const Color4B& c) {
    return std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b) + " " +
           std::to_string(c.a);
}

// Texture words are ARGB; each becomes R, G, B, A bytes, so 0x80FF0000 turns into FF 00 00 80.
// False when the texture has no pixels or the image cannot be built or saved.
bool saveTexture(const Texture2D& texture, const std::string& path) {
    const std::vector<uint32_t>& argb = texture.getPixels();
    if (argb.empty()) return false;
    std::vector<unsigned char> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[4 * i] = static_cast<unsigned char>(argb[i] >> 16);
        rgba[4 * i + 1] = static_cast<unsigned char>(argb[i] >> 8);
        rgba[4 * i + 2] = static_cast<unsigned char>(argb[i]);
        rgba[4 * i + 3] = static_cast<unsigned char>(argb[i] >> 24);
    }
    Image image;
    return image.initWithRawData(rgba.data(), static_cast<ssize_t>(rgba.size()), texture.getPixelsWide(),
                                 texture.getPixelsHigh(), 8) &&
           image.saveToFile(path, false);
}

class Recorder {
public:
    Recorder(const Renderer& renderer, std::filesystem::path folder)
        : _renderer(renderer), _folder(std::move(folder)) {}

    // The folder error code and the stream are checked together, so either failure reports the
    // frame file.
    bool write(std::string* error) {
        std::error_code failed;
        std::filesystem::create_directories(_folder, failed);
        std::ofstream out(_folder / "frame.txt");
        if (failed || !out) return fail(error, "cannot write " + (_folder / "frame.txt").string());
        // Nine significant digits keep vertex coordinates and texture coordinates close to their
        // float values.
        out.precision(9);
        out << "frame " << whole(_renderer.getFrameSize().width) << " "
            << whole(_renderer.getFrameSize().height) << "\n"
            << "clear " << (_renderer.isFrameCovered() ? 0 : 1) << "\n";
        for (const RenderCommand& command : _renderer.getCommands()) {
            const int texture = textureNumber(command.texture, out);
            // Stops at the first texture that cannot be saved, leaving frame.txt cut short at that
            // point.
            if (texture == kUnsaved) return fail(error, "cannot save a texture in " + _folder.string());
            writeCommand(command, texture, out);
        }
        // Any write failure during the walk shows up here in the stream state.
        return out.good() || fail(error, "cannot write " + (_folder / "frame.txt").string());
    }

private:
    // Kept apart from -1, which textureNumber returns for a command without a texture.
    static constexpr int kUnsaved = -2;

    static bool fail(std::string* error, const std::string& why) {
        if (error) *error = why;
        return false;
    }

    // Numbers follow first use: 0, 1, 2… taken from the map's size. The map entry is added only
    // after the PNG is saved, so a failed save leaves the map as it was.
    int textureNumber(Texture2D* texture, std::ofstream& out) {
        if (!texture) return -1;
        auto it = _numbers.find(texture);
        if (it != _numbers.end()) return it->second;
        const int number = static_cast<int>(_numbers.size());
        if (!saveTexture(*texture, (_folder / ("tex" + std::to_string(number) + ".png")).string()))
            return kUnsaved;
        out << "texture " << number << " " << (texture->isAntiAliased() ? 1 : 0) << "\n";
        _numbers.emplace(texture, number);
        return number;
    }

    void writeCommand(const RenderCommand& c, int texture, std::ofstream& out) const {
        const int blend = static_cast<int>(c.blend);
        switch (c.kind) {
        case RenderCommand::Kind::CLIP:
            // A clip command carries its rectangle in destination; when it is not clipped, only
            // "noclip" is written.
            out << (c.clipped ? "clip " + rect(c.destination) : std::string("noclip")) << "\n";
            break;
        case RenderCommand::Kind::COPY:
            // A copy with no texture is written as a plain colour fill.
            if (texture < 0) {
                out << "fill " << blend << " " << colour(c.color) << " " << rect(c.destination) << "\n";
            } else {
                // A turned copy is written with angle -90; the flips are written by the stream as
                // 0 or 1.
                out << "copy " << texture << " " << blend << " " << colour(c.color) << " " << rect(c.source)
                    << " " << rect(c.destination) << " " << (c.turned ? -90 : 0) << " " << c.flipX << " "
                    << c.flipY << "\n";
            }
            break;
        case RenderCommand::Kind::TRIANGLES:
            writeGeometry(c, texture, out);
            break;
        }
    }

    // Vertices are read from the command's first vertex on. Indices are written as they are
    // stored, and a command with no indices writes no index line.
    void writeGeometry(const RenderCommand& c, int texture, std::ofstream& out) const {
        out << "geometry " << texture << " " << static_cast<int>(c.blend) << " " << c.vertexCount << " "
            << c.indexCount << "\n";
        for (uint32_t i = 0; i < c.vertexCount; ++i) {
            const WindowVertex& v = _renderer.getVertices()[c.firstVertex + i];
            out << v.x << " " << v.y << " " << colour(v.color) << " " << v.u << " " << v.v << "\n";
        }
        for (uint32_t i = 0; i < c.indexCount; ++i)
            out << _renderer.getIndices()[c.firstIndex + i] << (i + 1 < c.indexCount ? " " : "\n");
    }

    const Renderer& _renderer;
    std::filesystem::path _folder;
    std::unordered_map<const Texture2D*, int> _numbers;
};

} // namespace

bool recordFrame(const Renderer& renderer, const std::string& folder, std::string* error) {
    // A new Recorder for each call, so texture numbering starts again at 0 for every recording.
    return Recorder(renderer, folder).write(error);
}

NS_CC_END
