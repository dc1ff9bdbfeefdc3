// Included last by both parameter record tables (no include guard): the row macros are undefined, so the
// consumer writes no #undef. A consumer that expands both tables with one set of rows defines
// PARAM_ROWS_NESTED while it includes them, and includes this file once after them.
#ifndef PARAM_ROWS_NESTED
#undef PARAM
#undef PARAM_ARRAY
#undef PARAM_TEXT
#endif
