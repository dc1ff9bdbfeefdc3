// Included last by every package table (no include guard): EVENT_PACKAGE and EVENT are undefined, so the
// consumer writes no #undef. Events.def defines EVENT_ROWS_NESTED while it includes the package tables.
#ifndef EVENT_ROWS_NESTED
#undef EVENT_PACKAGE
#undef EVENT
#endif
