// Finding the files Vedrel reads: as named, in the current folder, then along PATH.
#pragma once

#include <string>

namespace vedrel {

// True when name, its bare name in the current folder or its bare name in a folder of PATH is a
// regular file that opens; name becomes the one found. The first candidate that is there but
// is no such file (a folder, a FIFO, a device, a file that may not be read) ends the search
// unfound, so a file of the same name further along is never taken for it, and a FIFO is never
// opened (the open would wait for a writer). When the search ends that way, name is the
// candidate that ended it.
bool FindReadable(std::string& name);

} // namespace vedrel
