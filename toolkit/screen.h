// The screen toolkit in one include: display state and detection, attributes, screen buffers,
// frames, direct output, blink mode and the ColourBlock.
#pragma once

#include "toolkit/attributes.h"
#include "toolkit/blink.h"
#include "toolkit/colour_block.h"
#include "toolkit/display.h"
#include "toolkit/frames.h"
#include "toolkit/screen_buffer.h"
#include "toolkit/screen_direct.h"
