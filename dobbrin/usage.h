// The usage text, written when Dobbrin is started without arguments or with "?" in readfile.
#pragma once

#include <string>

namespace dobbrin {

// Every line with three spaces in front and CR LF after it.
std::string UsageText();

} // namespace dobbrin
