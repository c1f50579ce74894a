#include "preview/run.h"

namespace preview {

int RunPreview(const std::vector<std::string>&) { return 0; }

} // namespace preview
