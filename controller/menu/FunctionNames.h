// Fills the input- and output-function name tables (declared with LcdMenu); the menu's init calls it.
#pragma once

void FunctionNames_fill();
