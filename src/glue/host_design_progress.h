// The design core's progress bound to the host's progress display, on the plug-in's one record.
#pragma once

// Binds the host's display for the designs that follow.
void BindHostDesignProgress();
