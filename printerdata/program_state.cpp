/*
 * Defines the one shared instance, which starts with the header's defaults.
 */
#include "printerdata/program_state.h"

namespace printerdata {

ProgramState program;

} // namespace printerdata
