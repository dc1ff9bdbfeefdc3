// Included first by both parameter record tables (no include guard): each row macro the consumer has not
// defined is empty, so a consumer defines only the rows it expands.
#ifndef PARAM
#define PARAM(type, key, value)
#endif
#ifndef PARAM_ARRAY
#define PARAM_ARRAY(type, key, count, value)
#endif
#ifndef PARAM_TEXT
#define PARAM_TEXT(key, size, value)
#endif
