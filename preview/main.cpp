// platen-preview: shows the pages a printer makes of the bytes Platen sends it.
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/exit_chain.h"
#include "preview/run.h"

int main(int argc, char** argv) {
    platform::OpenClosedStandardHandles();
    platform::InstallExitChain();
    return preview::RunPreview(std::vector<std::string>(argv + 1, argv + argc));
}
