// The scenario's notes: free text of the user's, kept as UTF-8, of a bounded size.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace modelo {

// Far more than any planner writes about one hall, far less than a file may hold once escaped.
inline constexpr std::size_t kMaximoBytesNotas = 64 * 1024;

// Why `notas` cannot be the scenario's notes (not valid UTF-8, or longer than
// kMaximoBytesNotas), in Spanish; empty when they can.
std::string ErrorDeNotas(std::string_view notas);

} // namespace modelo
