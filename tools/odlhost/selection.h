// The editor's selection: an anchor where the mouse went down (or Shift+click started from) and a
// caret where it is now, both frames, both inclusive, plus the channels chosen.
#pragma once

#include <stdint.h>

enum class ChannelChoice { Both, Left, Right };

struct Selection {
    int32_t anchor = 0;
    int32_t caret = 0;
    ChannelChoice channels = ChannelChoice::Both;

    int32_t first() const { return anchor < caret ? anchor : caret; }
    int32_t last() const { return anchor < caret ? caret : anchor; }
    int32_t length() const { return last() - first() + 1; }
};

// The frame under pixel column x of a view `width` columns wide over `frames` frames: columns
// split the sound evenly, and anything left or right of the view clamps to the ends.
int32_t FrameAtColumn(int32_t x, int32_t width, int32_t frames);
// The first column that shows `frame` (the inverse of FrameAtColumn for the column's first frame).
int32_t ColumnOfFrame(int32_t frame, int32_t width, int32_t frames);

// The EditContext's channelSelect for a choice: 0 first, 1 second, 2 both; a mono sound has only 0.
uint32_t ChannelSelectOf(ChannelChoice choice, int32_t channelCount);
// Whether channel c is part of the selection.
bool ChannelChosen(ChannelChoice choice, int32_t channelCount, int32_t channel);
