// Included first by every region table of a statechart (no include guard): each row macro the consumer has not
// defined is empty, so a consumer defines only the rows it expands.
#ifndef STATE_WORD
#define STATE_WORD(name)
#endif
#ifndef STATE_WORDS
#define STATE_WORDS(name, count)
#endif
#ifndef ROOT_REGION
#define ROOT_REGION(name, first, last, nullStep)
#endif
#ifndef REGION
#define REGION(name)
#endif
#ifndef STATE
#define STATE(name, number)
#endif
#ifndef TIMEOUT
#define TIMEOUT(name, number, ms)
#endif
