#pragma once

// The GL names the game uses for blend functions; there is no GL underneath, the renderer maps them.
typedef unsigned int GLenum;
typedef unsigned char GLubyte;
typedef float GLfloat;
typedef int GLint;
typedef unsigned int GLuint;

#ifndef GL_ZERO
#define GL_ZERO 0
#define GL_ONE 1
#define GL_SRC_COLOR 0x0300
#define GL_ONE_MINUS_SRC_COLOR 0x0301
#define GL_SRC_ALPHA 0x0302
#define GL_ONE_MINUS_SRC_ALPHA 0x0303
#define GL_DST_ALPHA 0x0304
#define GL_ONE_MINUS_DST_ALPHA 0x0305
#define GL_DST_COLOR 0x0306
#define GL_ONE_MINUS_DST_COLOR 0x0307
#endif
