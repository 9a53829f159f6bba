#include "core/errore_intercettato.h"

#include <exception>
#include <new>

#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"

namespace vordan {

namespace {
constexpr long ErroreInterno = 51;
constexpr long MemoriaEsaurita = 7;
}  // namespace

ErroreIntercettato erroreCorrente() {
  try {
    throw;
  } catch (const forms::EndProgram&) {
    // The end of the program is not a failure to report: it goes on to main, whatever
    // trap it passes through.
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

std::string TestoErrore(const ErroreIntercettato& errore) {
  return "Errore " + std::to_string(errore.numero) + "\r\n" + errore.descrizione;
}

void MostraErrore(const ErroreIntercettato& errore, std::string_view titolo) {
  forms::MsgBox(TestoErrore(errore), forms::Buttons::OK, forms::Icon::Critical, titolo);
}

}  // namespace vordan
