// The writer of the screen-saver password: the scrambled form in which control.ini keeps
// it, and the stored value itself.
#pragma once

#include "win16/types.h"

// Longest password, in characters (bytes of code page 932).
inline constexpr short kMaxPasswordLength = 20;

// Scrambles a text of at most kMaxPasswordLength bytes in place into the form that
// stands in the settings file: upper-cased, then every byte exchanged with the length,
// its position and its neighbour wherever the result is a byte a value can hold.
void EncodePassword(LPSTR text);

// True when a password is stored (an empty value is none).
BOOL HasStoredPassword();
// True when typed, scrambled, is the stored password.
BOOL IsStoredPassword(LPCSTR typed);
// Stores text scrambled and writes control.ini at once; FALSE when it cannot be written.
BOOL StorePassword(LPCSTR text);
