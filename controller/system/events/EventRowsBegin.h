// Included first by every package table (no include guard): EVENT_PACKAGE and EVENT are empty unless the
// consumer defined them.
#ifndef EVENT_PACKAGE
#define EVENT_PACKAGE(number)
#endif
#ifndef EVENT
#define EVENT(name, identifier, ...)
#endif
