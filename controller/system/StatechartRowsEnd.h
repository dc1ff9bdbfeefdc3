// Included last by every region table of a statechart (no include guard): the row macros are undefined, so
// the consumer writes no #undef. A class's whole table defines STATECHART_ROWS_NESTED while it includes
// its region tables, and undefines the rows once at its own end.
#ifndef STATECHART_ROWS_NESTED
#undef STATE_WORD
#undef STATE_WORDS
#undef ROOT_REGION
#undef REGION
#undef STATE
#undef TIMEOUT
#endif
