// The texts the editor shows about its sound: the window title and the status bar's parts.
#pragma once

#include <stdint.h>

#include <string>

#include "selection.h"

// `format` with its one or two %s filled: the editor's sentences about files.
std::string Sentence(const char* format, const std::string& a, const std::string& b = "");

// The last part of a path: "name.wav".
std::string FileNameOf(const std::string& path);

// "name.wav - odlhost", with a leading "*" while the sound has unsaved changes; "odlhost" alone
// when no file is open.
std::string WindowTitle(const std::string& path, bool modified);

// "635 MB": a size in bytes as megabytes of a million bytes, rounded up.
std::string MegabytesText(int64_t bytes);

// "Start 1200 (0.054 s)" and the like: a count of frames and the time it stands for.
std::string FrameText(const char* label, int32_t frames, uint32_t sampleRate);

// "Both channels", "Left channel", "Right channel" or "Mono".
std::string ChannelText(ChannelChoice choice, int32_t channelCount);

// "22050 Hz, 16-bit, stereo".
std::string FormatText(uint32_t sampleRate, int32_t channelCount);

// What became of a process run: "Graphic done", "Graphic cancelled: nothing changed" and the
// like, from the menu item ("Graphic...") and the process's result code. `changed` tells a
// cancelled dialog (-1, nothing changed) from a run that ran out of memory part way.
std::string OutcomeText(const char* menuItem, int32_t result, bool changed);
