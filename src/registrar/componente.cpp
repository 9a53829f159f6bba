/*
 * Loads a shared library, calls one of its no-argument entry points by name and unloads the
 * library again before returning the entry point's status.
 */
#include "registrar/componente.h"

#include <dlfcn.h>

namespace vordan::registrar {

std::optional<std::int32_t> chiamaPuntoIngresso(const std::filesystem::path& libreria,
                                                const std::string& nomePunto) {
  // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here.
  void* handle = dlopen(libreria.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return std::nullopt;
  std::optional<std::int32_t> esito;
  using PuntoIngresso = std::int32_t (*)();
  if (void* simbolo = dlsym(handle, nomePunto.c_str())) {
    esito = reinterpret_cast<PuntoIngresso>(simbolo)();
  }
  dlclose(handle);
  return esito;
}

}  // namespace vordan::registrar
