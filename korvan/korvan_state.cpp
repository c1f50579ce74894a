#include "korvan/korvan_state.h"

namespace korvan {

KorvanState korvanState;

} // namespace korvan
