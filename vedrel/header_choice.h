// The header choice, once per run: a header file named on the command line, the default files
// VEDREL.HDR and ZEM.HDR, no header, or the default footer; the dialog that proposes what was
// found; the start confirmation.
#pragma once

#include <string>
#include <string_view>

namespace vedrel {

// Sets HeaderMode, HeaderFile and HeaderCaption; may ask the dialog and the confirmation.
void DecideHeader();
// name opened as it is; otherwise NeedConfirm is set and it is looked for along the PATH
// (name becomes the name found, or empty when it is nowhere).
void FindHeader(std::string& name);
// "Press <CR> to do it, <Esc> to quit."; Esc or N declines. The list is no longer pending.
void ConfirmStart(std::string_view caption);

} // namespace vedrel
