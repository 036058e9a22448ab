// The text bar that shows a progress phase on standard error.
#pragma once

#include <stdint.h>

#include "odl_ui_script.h"

void SetProgressBarMode(int32_t mode);
bool ProgressBarWanted();

// One line: the title, a bar and the percentage (total 0: the title alone). `\r` first, so that
// each line overwrites the one before.
void DrawProgressBar(const char* title, int32_t position, int32_t total);
// Ends the line of a bar that was drawn.
void FinishProgressBar();

// Percentage of `position` in `total` steps, within 0 to 100.
int32_t ProgressPercent(int32_t position, int32_t total);
