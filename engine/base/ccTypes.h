/*
 * Plain value types shared by drawing code: colours in 3-byte, 4-byte and float form with
 * conversions among them, a source/destination blend pair, the vertex layout of a textured quad,
 * and text alignments. Byte colours run 0 to 255 and float colours 0 to 1; going from float to
 * byte clamps, scales by 255 and truncates, and going back divides by 255, so a round trip can
 * lose a little. Color3B declares its constructors from the two other colour types before those
 * types are complete, so their bodies are defined inline after all three structs.
 */
#pragma once

#include <cstdint>

#include "math/CCGeometry.h"
#include "math/Vec3.h"
#include "platform/CCGL.h"

NS_CC_BEGIN

struct Color4B;
struct Color4F;

struct Color3B {
    GLubyte r = 0, g = 0, b = 0;

    constexpr Color3B() = default;
    constexpr Color3B(GLubyte red, GLubyte green, GLubyte blue) : r(red), g(green), b(blue) {}
    explicit Color3B(const Color4B& color);
    // Alpha is dropped; float channels go through colorByteFromFloat, so out-of-range values clamp
    // rather than wrap.
    explicit Color3B(const Color4F& color);

    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    bool equals(const Color3B& o) const { return *this == o; }

    static const Color3B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4B {
    GLubyte r = 0, g = 0, b = 0, a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Keeps the three channels and takes alpha separately, so Color4B(Color3B::RED, 128) is {255,
    // 0, 0, 128}.
    constexpr Color4B(const Color3B& c, GLubyte alpha) : r(c.r), g(c.g), b(c.b), a(alpha) {}
    explicit Color4B(const Color4F& color);

    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

struct Color4F {
    GLfloat r = 0, g = 0, b = 0, a = 0;

    constexpr Color4F() = default;
    constexpr Color4F(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Alpha defaults to opaque, so Color4F(Color3B::RED) is {1, 0, 0, 1}.
    explicit Color4F(const Color3B& c, float alpha = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(alpha) {}
    explicit Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

    // Exact float comparison: a colour converted to bytes and back may not compare equal, since
    // 0.5 becomes 127 and then 127 / 255 is about 0.498.
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE, YELLOW, BLUE, GREEN, RED, MAGENTA, BLACK, ORANGE, GRAY;
};

// Clamps to 0..1, scales by 255 and truncates toward zero: 0.5 gives 127.5 and so 127, 1.2 gives
// 255, and -0.1 gives 0.
inline GLubyte colorByteFromFloat(float v) {
    return static_cast<GLubyte>(v <= 0.0f ? 0 : v >= 1.0f ? 255 : v * 255.0f);
}
inline Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
inline Color3B::Color3B(const Color4F& c)
    : r(colorByteFromFloat(c.r)), g(colorByteFromFloat(c.g)), b(colorByteFromFloat(c.b)) {}
inline Color4B::Color4B(const Color4F& c)
    : r(colorByteFromFloat(c.r)), g(colorByteFromFloat(c.g)), b(colorByteFromFloat(c.b)),
      a(colorByteFromFloat(c.a)) {}

inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::MAGENTA{255, 0, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
// 127 matches Color4F::ORANGE converted to bytes, since 0.5 * 255 = 127.5 truncates to 127.
inline constexpr Color3B Color3B::ORANGE{255, 127, 0};
inline constexpr Color3B Color3B::GRAY{166, 166, 166};

inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::YELLOW{255, 255, 0, 255};
inline constexpr Color4B Color4B::BLUE{0, 0, 255, 255};
inline constexpr Color4B Color4B::GREEN{0, 255, 0, 255};
inline constexpr Color4B Color4B::RED{255, 0, 0, 255};
inline constexpr Color4B Color4B::MAGENTA{255, 0, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};
inline constexpr Color4B Color4B::ORANGE{255, 127, 0, 255};
inline constexpr Color4B Color4B::GRAY{166, 166, 166, 255};

inline constexpr Color4F Color4F::WHITE{1, 1, 1, 1};
inline constexpr Color4F Color4F::YELLOW{1, 1, 0, 1};
inline constexpr Color4F Color4F::BLUE{0, 0, 1, 1};
inline constexpr Color4F Color4F::GREEN{0, 1, 0, 1};
inline constexpr Color4F Color4F::RED{1, 0, 0, 1};
inline constexpr Color4F Color4F::MAGENTA{1, 0, 1, 1};
inline constexpr Color4F Color4F::BLACK{0, 0, 0, 1};
inline constexpr Color4F Color4F::ORANGE{1, 0.5f, 0, 1};
inline constexpr Color4F Color4F::GRAY{0.65f, 0.65f, 0.65f, 1};

struct BlendFunc {
    // The defaults are the same pair as ALPHA_PREMULTIPLIED.
    GLenum src = GL_ONE;
    GLenum dst = GL_ONE_MINUS_SRC_ALPHA;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // Orders by src, then by dst, which gives a strict weak order, so a BlendFunc can key an
    // ordered container.
    bool operator<(const BlendFunc& o) const { return src < o.src || (src == o.src && dst < o.dst); }

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
};

// Source times one plus destination times zero: the incoming colour replaces what is drawn
// beneath.
inline constexpr BlendFunc BlendFunc::DISABLE{GL_ONE, GL_ZERO};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
// Source weighted by its alpha plus destination weighted by one minus that alpha, for colours
// whose alpha is not already multiplied in.
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
// Adds the alpha-weighted source to the destination, so overlapping pictures brighten.
inline constexpr BlendFunc BlendFunc::ADDITIVE{GL_SRC_ALPHA, GL_ONE};

// Texture coordinates, 0 to 1 across the texture, v down.
struct Tex2F {
    GLfloat u = 0.0f;
    GLfloat v = 0.0f;
};

// One corner of a textured quad: a point in the node's space, its colour and texture coordinates.
struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

// Members are laid out top-left, bottom-left, top-right, bottom-right; code that walks the corners
// in another order addresses each one by name.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

NS_CC_END
