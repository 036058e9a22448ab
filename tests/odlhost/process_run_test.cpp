// Processes run from the editor's menu: the frame, preview, OK, undo, redo and save.
#include "editor_session.h"
