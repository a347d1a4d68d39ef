#pragma once
#include "encode/chip_colours.h"
#include "encode/pixel_choices.h"

// Chooses one run of 8 pixels' pair of colours and pattern by how the eye sees them: it blurs each pixel with its
// neighbours along the line, so each pixel is charged the distance from that blur to its target (the source with
// the error carried from the line above), plus what it costs by itself (choices): a little for its CIEDE2000 from
// the source, so that a colour near the source is shown flat, and more than any blur gains for a colour the pixel
// does not allow; each cell of 2 pixels is charged too how far its lightness lies from its target's, as the eye
// sees the means of neighbouring pixels. A run the chip can show as it is is shown so. left: the colour shown left
// of the run, 0 at the line's start; before: the run as last frame showed it, if any, whose pair is preferred so
// that a dither does not crawl.
void perceived_run(const Lab* source, const PixelChoices* const* choices, const Lab* target, Byte left,
                   const Byte* before, Byte* out);

// What the eye sees at a pixel shown in colour c between left and right: their 1-2-1 blur, in Oklab, the light
// mixed mostly as the screen emits it.
const Lab& seen(Byte left, Byte c, Byte right);
