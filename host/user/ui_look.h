// Resources of the host's look that the library owns for its whole life.
#pragma once

// Deletes the fonts handed out by OdGetUIFont; the library calls it when it unloads.
void ReleaseUiFonts();
