// The password gate: asks for the screen-saver password before the saver may close.
#pragma once

#include "win16/types.h"

extern WORD noticeOpen;        // the wrong-password notice is shown over the request
extern WORD noticeDone;        // the notice has been acknowledged
extern WORD imeWasOnInDialog;  // the input method was on when the password edit got the focus
extern char saverName[40];     // caption of both dialogs; nothing fills it

// Nonzero when the saver may close: protection is off, or the right password was given.
BOOL AskPassword(HWND saver);

BOOL DLGGETPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DLGINVALIDPASSWORD(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
