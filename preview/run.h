// The program: reads its arguments, the printer bytes, and shows the pages.
#pragma once

#include <string>
#include <vector>

namespace preview {

int RunPreview(const std::vector<std::string>& arguments);

} // namespace preview
