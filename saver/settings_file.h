// The seven settings in control.ini, in the file and section the string table names.
#pragma once

// Reads the seven settings from control.ini; a missing key keeps its default.
void LoadSettings();
// Writes the seven settings, each as "%u" text.
void WriteSettings();
