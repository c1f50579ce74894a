/*
 * Prepares the header state for one input file: the model is cleared, refilled from a header file
 * or the default footer where the mode asks for one, and then counted.
 */
#include "vedrel/setup_header.h"

#include "vedrel/file_dates.h"
#include "vedrel/header_choice.h"
#include "vedrel/header_file.h"
#include "vedrel/header_model.h"
#include "vedrel/vedrel_state.h"

namespace vedrel {

void SetupHeader(std::string_view inputName) {
    SetFileDates(inputName);
    ClearHeaderModel();
    if (!LocateHeader()) {
        if (headerMode == HeaderMode::DefaultFooter)
            InstallDefaultFooter();
        else
            subst.HeaderCaption = "Header:      None          ";
    }
    // WriteBlockLines overwrites these counts after a file's first page, so they have to be set
    // again here.
    engine.HeaderLines = CountLines(HeaderBlock, 0);
    engine.FooterLines = CountLines(FooterBlock, 0);
}

bool LocateHeader() {
    if (headerMode == HeaderMode::Undecided) DecideHeader();
    if (headerMode != HeaderMode::HeaderFromFile) return false;
    ReadHeaderFile(subst.HeaderFile);
    return true;
}

} // namespace vedrel
