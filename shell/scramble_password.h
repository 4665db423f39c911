// The scrambled form in which control.ini keeps the screen-saver password.
#pragma once

#include "win16/types.h"

// Longest password the gate accepts and compares, in characters.
inline constexpr short kPasswordLength = 20;

// Scrambles a text of at most kPasswordLength characters in place: upper-cased, then
// every character exchanged with the length, its position and its neighbour, so that
// the result can stand as a value in the settings file.
void ScramblePassword(LPSTR text);
