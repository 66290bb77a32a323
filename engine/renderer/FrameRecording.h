#pragma once

#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class Renderer;

// Writes the frame a renderer drew last as plain drawing calls, for the replay benchmark: each
// texture it used as texN.png (straight alpha), and frame.txt, one call a line, in drawing order:
//
//   frame W H                                  the frame in pixels
//   clear 1|0                                  whether the frame is cleared first
//   texture N SMOOTH                           texN.png, smooth (1) or nearest (0) sampling
//   clip X Y W H | noclip
//   copy N BLEND R G B A  SX SY SW SH  DX DY DW DH  ANGLE FLIPX FLIPY
//   fill BLEND R G B A  DX DY DW DH
//   geometry N BLEND VERTICES INDICES          then VERTICES lines "X Y R G B A U V" and one line of
//                                              indices; N is -1 without a texture
//
// BLEND is 0 none, 1 blend, 2 add, 3 mod; rectangles in whole pixels as the device draws them.
// False, with the reason in error, when the folder cannot be written.
bool recordFrame(const Renderer& renderer, const std::string& folder, std::string* error);

NS_CC_END
