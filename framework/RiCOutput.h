// The framework's diagnostic output: whole lines under one lock.
#pragma once

void RiCOutput_init();
void RiCOutput_cleanup();
// Writes the text and a newline to standard error and flushes; nothing for null.
void RiCOutput_printError(const char* text);
// The same on standard output.
void RiCOutput_print(const char* text);
