// The Desktop program's notices: a string of its own in a box owned by the dialog.
#pragma once

#include "win16/types.h"

void ShowDesktopMessage(HWND owner, UINT textId, UINT captionId);
