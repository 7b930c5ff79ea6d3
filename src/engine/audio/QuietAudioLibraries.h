#pragma once

namespace engine {

/// Keeps the sound libraries' own complaints off standard error, so that a machine without a
/// sound device reads as the one line the output writes in the game's log: OpenAL Soft's log
/// level (ALSOFT_LOGLEVEL, unless the player set one, for a look at what it does) and ALSA's
/// error handler, which OpenAL Soft's ALSA backend would otherwise print through. Call it
/// before OpenAL is first used; calling it again does nothing more.
void QuietAudioLibraries();

} // namespace engine
