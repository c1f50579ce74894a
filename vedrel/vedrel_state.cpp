/*
 * Defines the module-level records and restores their start values by assigning fresh ones, except
 * hooks, which keeps the functions installed in it.
 */
#include "vedrel/vedrel_state.h"

namespace vedrel {

HeaderModel header;
HeaderMode headerMode = HeaderMode::Undecided;
PageSettings page;
Substitutions subst;
RunOptions options;
EngineState engine;
Lists lists;
VedrelHooks hooks;

void ResetVedrelState() {
    header = HeaderModel{};
    headerMode = HeaderMode::Undecided;
    page = PageSettings{};
    subst = Substitutions{};
    options = RunOptions{};
    engine = EngineState{};
    lists = Lists{};
}

} // namespace vedrel
