// The lines of the parameter dump, for the dump and its tests.
#pragma once

// Calls emit once per parameter with its dump line ("key=value"), in the order of the key table.
void SetupKeys_forEachDumpLine(void (*emit)(const char* line, void* context), void* context);
