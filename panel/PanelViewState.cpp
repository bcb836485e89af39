#include "panel/PanelViewState.h"
