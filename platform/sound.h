// The PC speaker on a terminal: a tone start rings the bell once; PLATEN_NOSOUND=1 silences it.
#pragma once

namespace platform {

// True when there is a terminal to ring and PLATEN_NOSOUND is not set; delays then are real.
bool SoundOn();
void Sound(unsigned hertz);
void NoSound();

} // namespace platform
