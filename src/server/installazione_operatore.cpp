#include "server/installazione_operatore.h"

#include <filesystem>
#include <system_error>

#include "core/caratteri_utf8.h"
#include "core/cartella_programma.h"
#include "core/record.h"
#include "core/stato_globale.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"
#include "platform/transfer/transfer_control.h"
#include "server/classifica_risposta.h"
#include "server/corpo_richiesta.h"
#include "server/gestore_trasferimento.h"
#include "server/richiesta_diretta.h"
#include "server/pacchetto_scarico.h"
#include "server/stato_richiesta.h"

namespace vordan::server {

namespace {

constexpr std::size_t LarghezzaCodice = 6;

bool soloSpazi(std::string_view testo) {
  return testo.find_first_not_of(' ') == std::string_view::npos;
}

// Field k of a record line, as the confirmation reads it: piece 2k + 2 of the line cut
// after every "#".
std::string campo(std::string_view riga, long k) {
  return EstraiCampoSeparato(riga, '#', 2 * k + 2);
}

bool esisteNelProgramma(const std::string& nome) {
  std::error_code ec;
  return std::filesystem::is_regular_file(fileNelProgramma(nome), ec);
}

std::vector<std::string> righeLista(const std::string& nome, std::string (*riga)(std::string_view)) {
  std::vector<std::string> righe;
  for (const std::string& linea : text::readAllLines(fileNelProgramma(nome)))
    righe.push_back(riga(linea));
  return righe;
}

ParametriRichiesta ParametriOperatore(const DatiRichiestaOperatore& dati) {
  return {{"gruppo", dati.gruppo}, {"codice", dati.codice}, {"email", dati.email},
          {"tipo", "Vordan"}};
}

}  // namespace

bool DatiOperatoreIncompleti(const DatiRichiestaOperatore& dati) {
  return soloSpazi(dati.gruppo) || soloSpazi(dati.codice);
}

std::string CorpoRichiestaOperatore(const DatiRichiestaOperatore& dati) {
  return CorpoRichiesta(ParametriOperatore(dati));
}

void RichiestaOperatore(transfer::TransferControl& controllo, StatoRichiesta& richiesta,
                        const DatiRichiestaOperatore& dati,
                        std::function<void(bool inAttesa)> attesaAnnullabile) {
  InviaRichiestaDiretta(controllo, richiesta, VarianteInstOperMain(), "OPERATORE",
                        ParametriOperatore(dati), std::move(attesaAnnullabile));
}

EsitoRispostaOperatore ValutaRispostaOperatore(const StatoRichiesta& richiesta) {
  switch (ClassificaRisposta(richiesta, MarcatoreErrore::ERRORE_Maiuscolo, TestHtml::InizioTag)) {
    case EsitoRisposta::PaginaHtml: return EsitoRispostaOperatore::PaginaHtml;
    case EsitoRisposta::Fallita: return EsitoRispostaOperatore::Rifiutata;
    case EsitoRisposta::Riuscita: break;
  }
  return TerminaConEOF(richiesta.risposta) ? EsitoRispostaOperatore::Accettata
                                           : EsitoRispostaOperatore::Troncata;
}

bool TerminaConEOF(std::string_view risposta) {
  return text::trimBlanks(risposta).ends_with("\r\nEOF");
}

bool SalvaEScomponiRispostaOperatore(const std::string& risposta) {
  RimuoviFileSeEsiste(FileOperatori);
  RimuoviFileSeEsiste(FileComponenti);
  const std::filesystem::path copia =
      std::filesystem::path(stato().gCartellaProgramma) / FileRispostaOperatore;
  text::writeAllText(copia, risposta + "\r\n");
  ScomponiPacchettoScarico(copia);
  if (esisteNelProgramma(FileOperatori) && esisteNelProgramma(FileComponenti)) return true;
  RimuoviFileSeEsiste(FileOperatori);
  RimuoviFileSeEsiste(FileComponenti);
  return false;
}

std::string RigaListaOperatore(std::string_view riga) {
  const std::string codice = campo(riga, 1);
  // The name is shown whole: the list is as wide as its longest line.
  const std::string nome = campo(riga, 2);
  const std::size_t lunghezzaCodice = utf8::characterCount(codice);
  const std::size_t riempimento =
      lunghezzaCodice < LarghezzaCodice ? LarghezzaCodice - lunghezzaCodice : 0;
  return campo(riga, 0) + codice + std::string(riempimento + 3, ' ') + campo(riga, 4) +
         std::string(7, ' ') + nome;
}

std::string RigaListaComponente(std::string_view riga) {
  std::string linea = campo(riga, 2);
  for (long k = 3; k <= 6; ++k) linea += " - " + campo(riga, k);
  return linea;
}

std::vector<std::string> RigheListaOperatori() {
  return righeLista(FileOperatori, RigaListaOperatore);
}

std::vector<std::string> RigheListaComponenti() {
  return righeLista(FileComponenti, RigaListaComponente);
}

void RimuoviFileSeEsiste(const std::string& nome) {
  std::error_code ec;
  std::filesystem::remove(fileNelProgramma(nome), ec);
}

}  // namespace vordan::server
