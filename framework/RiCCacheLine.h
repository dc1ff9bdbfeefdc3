// The size of a cache line. A field that one thread writes for each event and a field that another thread
// reads for each event are kept at least this far apart, whatever the record's alignment, so that neither
// thread takes the line from the other for every event.
#pragma once

constexpr int RiC_CACHE_LINE = 64;
