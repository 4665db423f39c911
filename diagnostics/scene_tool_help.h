// What nightfog-scene prints about its options, made from their table.
#pragma once

#include <string>

// "usage: nightfog-scene [--model ...] ...", wrapped.
std::string SceneToolUsage();
// The usage, what the tool does and every option with its default.
std::string SceneToolHelp();
