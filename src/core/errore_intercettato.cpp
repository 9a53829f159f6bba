#include "core/errore_intercettato.h"

#include <exception>
#include <new>

#include "platform/text/runtime_error.h"

namespace vordan {

namespace {
constexpr long ErroreInterno = 51;
constexpr long MemoriaEsaurita = 7;
}  // namespace

ErroreIntercettato erroreCorrente() {
  try {
    throw;
  } catch (const RuntimeError& e) {
    return {e.number(), e.description()};
  } catch (const std::bad_alloc&) {
    return {MemoriaEsaurita, errorDescription(MemoriaEsaurita)};
  } catch (const std::exception& e) {
    return {ErroreInterno, e.what()};
  } catch (...) {
    return {ErroreInterno, "Internal error"};
  }
}

}  // namespace vordan
