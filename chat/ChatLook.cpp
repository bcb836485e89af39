#include "chat/ChatLook.h"
