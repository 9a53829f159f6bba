#include "platform/text/case.h"
#include "server/server_prova.h"

#include <cctype>
#include <string_view>

#include "core/stato_globale.h"
#include "platform/forms/runtime.h"

namespace vordan {

namespace {

constexpr const char* DomandaServerProva =
    "Da quale DB vuoi scaricare i dati?\r\n"
    "digitare 'A' per test817A\r\n"
    "digitare 'B' per test817B\r\n"
    "digitare 'C' per test817C\r\n"
    "digitare 'P' per DB di Produzione\r\n"
    "(Accertarsi che il file .ini contenga i rifermenti a i servizi di TEST)";

bool sceltaValida(const std::string& risposta) {
  return risposta == "A" || risposta == "B" || risposta == "C" || risposta == "P";
}

}  // namespace

char SceltaServerProva() {
  if (stato().gRigaComando != "DEBUG") return 'P';
  std::string risposta;
  // A developer's prompt: an empty or cancelled answer asks again, as any other letter.
  while (!sceltaValida(risposta)) {
    risposta = text::toUpper(forms::runTime().input(DomandaServerProva, "Scelta DB Produzione o test", ""));
  }
  return risposta.front();
}

std::string IndirizzoServerProva(std::string indirizzo, char lettera) {
  static constexpr std::string_view prova = "TM5800test";
  const std::string sostituto = std::string("TM5800") + lettera;
  for (auto da = indirizzo.find(prova); da != std::string::npos;
       da = indirizzo.find(prova, da + sostituto.size())) {
    indirizzo.replace(da, prova.size(), sostituto);
  }
  return indirizzo;
}

}  // namespace vordan
