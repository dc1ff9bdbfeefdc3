// Included first by every package table (no include guard): EVENT is empty unless the consumer defined it.
#ifndef EVENT
#define EVENT(name, identifier, ...)
#endif
