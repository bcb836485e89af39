#include "list/PanelViewState.h"
