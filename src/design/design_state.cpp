#include "design_state.h"

DesignState gDesignState;
