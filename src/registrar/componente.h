#pragma once
// Loading a component (a shared library) and calling one of its entry points, which take
// no arguments and answer a 32-bit status (0 = success).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vordan::registrar {

// The entry point's status; nothing when the library cannot be loaded or lacks it.
std::optional<std::int32_t> chiamaPuntoIngresso(const std::filesystem::path& libreria,
                                                const std::string& nomePunto);

}  // namespace vordan::registrar
