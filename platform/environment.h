// Environment variables, with PATH handed over in DOS form.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The value, or "" when unset.
std::string GetEnv(std::string_view name);
// PATH with ";" between entries, as DOS programs expect it.
std::string DosPath();

} // namespace platform
