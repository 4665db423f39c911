// The page side of the canvas display (canvas_page.js): the canvas, the page's clock,
// the input the page collected, and a wait that gives the browser its turn.
#pragma once

#include <cstdint>

extern "C" {

// Sizes the canvas; with width 0 it fills the page's window. Returns the size it has as
// width << 16 | height.
uint32_t nightfog_canvas_open(int width, int height);
// Puts the rectangle x, y, width, height of a picture of the whole canvas (screenWidth by
// screenHeight pixels, each the bytes R, G, B, A) onto the canvas, read in place.
void nightfog_canvas_put(const uint32_t* pixels, int screenWidth, int screenHeight, int x, int y,
                         int width, int height);
// After the rectangles of one presented screen.
void nightfog_canvas_presented();
void nightfog_canvas_cursor(int visible);
// Milliseconds since the page loaded, as a whole number.
uint32_t nightfog_page_now();
// The next input the page holds: fields get kind, vk or button, x, y, modifiers
// (1 shift, 2 ctrl, 4 alt) and width, height; text gets a key's text as UTF-8 (NUL-ended).
// 0 when none is waiting.
int nightfog_page_next_input(int32_t* fields, char* text, int textSize);
// Returns to the browser until input arrives or ms milliseconds pass (ms < 0: no limit).
void nightfog_page_wait(int ms);

}
