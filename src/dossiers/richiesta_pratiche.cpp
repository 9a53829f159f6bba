#include "dossiers/richiesta_pratiche.h"

#include <algorithm>
#include <system_error>

#include "core/stato_globale.h"
#include "core/testo_esterno.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/transfer/transfer_errors.h"
#include "server/corpo_richiesta.h"
#include "server/indirizzo_servizio.h"
#include "server/server_prova.h"
#include "versione.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

constexpr const char* SezioneConnessione = "CONNESSIONE";
constexpr const char* SezioneProva = "scaricoTEST";
constexpr const char* Ponte = "SERVIZIOPONTE";
constexpr const char* FileLista = "tmpFiles.txt";

bool produzione(char lettera) { return lettera == 'P'; }

// A test server's address: read from `sezione`, its path kept for the messages, then given
// the server's letter.
std::string indirizzoDiProva(const std::string& sezione, const std::string& chiave, char lettera) {
  const std::string letto = LeggiIndirizzoServizio(sezione, chiave);
  stato().gServizioURL = IndirizzoServerProva(letto, lettera);
  return stato().gServizioURL;
}

}  // namespace

IndirizziRichiesta IndirizziLista(ModuloScarico modulo, char lettera) {
  IndirizziRichiesta indirizzi;
  if (modulo == ModuloScarico::Intestatario) {
    const char* sezione = produzione(lettera) ? SezioneConnessione : SezioneProva;
    indirizzi.servizio = produzione(lettera)
                             ? LeggiIndirizzoServizio(sezione, "LISTAPRATICHE")
                             : indirizzoDiProva(sezione, "LISTAPRATICHEtest", lettera);
    indirizzi.ponte = LeggiIndirizzo(sezione, Ponte);
    return indirizzi;
  }
  if (produzione(lettera)) {
    indirizzi.servizio = LeggiIndirizzoServizio("APPRENDISTATO", "NON_INTEST_LISTAPRATICHE");
  } else {
    // The letter first, so that the messages name the test server's own address.
    StatoGlobale& s = stato();
    s.gServizioURL = IndirizzoServerProva(
        LeggiIndirizzo("APPRENDISTATOtest", "NON_INTEST_LISTAPRATICHEtest"), lettera);
    s.gPercorsoServizio = PercorsoServizio(s.gServizioURL);
    indirizzi.servizio = s.gServizioURL;
  }
  indirizzi.ponte = LeggiIndirizzo(SezioneConnessione, Ponte);
  return indirizzi;
}

IndirizziRichiesta IndirizziScarico(char lettera) {
  IndirizziRichiesta indirizzi;
  const char* sezione = produzione(lettera) ? SezioneConnessione : SezioneProva;
  indirizzi.servizio = produzione(lettera) ? LeggiIndirizzoServizio(sezione, "DATIPRATICHE")
                                           : indirizzoDiProva(sezione, "DATIPRATICHEtest", lettera);
  indirizzi.ponte = LeggiIndirizzo(sezione, Ponte);
  return indirizzi;
}

std::string CorpoListaPratiche(std::string_view servizio, const std::string& gruppo,
                               const std::string& codice, const std::string& token) {
  return CorpoPonte(servizio, {{"gruppo", gruppo}, {"codice", codice}}, &token);
}

std::string CorpoDatiPratiche(std::string_view servizio, const DatiScarico& dati) {
  return CorpoPonte(servizio,
                    {{"gruppo", dati.gruppo},
                     {"codice", dati.codice},
                     {"email", dati.email},
                     {"pratica", dati.pratica},
                     {"vers", versione::Timbro}},
                    &dati.token);
}

std::string RigaListaPratiche(const CampiRecord& campi) {
  return RiempiStringa(campi[0], 2, " ") + " - " + campi[1] + " - " + campi[2];
}

std::vector<std::string> RigheListaPratiche(const fs::path& cartella, const std::string& risposta) {
  const fs::path file = cartella / FileLista;
  text::writeAllText(file, risposta + "\r\n");
  std::vector<std::string> righe;
  {
    text::TextReader lettore(file);
    CampiRecord campi;
    while (!lettore.eof()) {
      const std::string riga = lettore.readLine();
      if (riga.empty() || riga == "EOF") continue;
      try {
        ScomponiRecord(riga, campi);
      } catch (const RuntimeError&) {
        // A line that is no record line keeps the fields read before the fault.
      }
      righe.push_back(RigaListaPratiche(campi));
    }
  }
  std::error_code ignorato;
  fs::remove(file, ignorato);
  return righe;
}

std::string NumeroPraticaDaRiga(std::string_view riga) {
  // Read after the year's separator, not at a fixed place: a directive code longer than the
  // two characters the list aligns would otherwise put a blank in front of the number.
  constexpr std::string_view Separatore = " - ";
  const auto dopoDirettiva = riga.find(Separatore);
  if (dopoDirettiva == std::string_view::npos) return std::string();
  const auto dopoAnno = riga.find(Separatore, dopoDirettiva + Separatore.size());
  if (dopoAnno == std::string_view::npos) return std::string();
  return std::string(riga.substr(dopoAnno + Separatore.size()));
}

std::string TogliPrefissoLunghezza(std::string_view risposta) {
  const auto cancelletto = risposta.find('#');
  if (cancelletto == std::string_view::npos) return std::string(risposta);
  return std::string(risposta.substr(cancelletto + 1));
}

bool RispostaScaricoIntera(std::string_view risposta) {
  // Every record of a dossier carries "#": a reply without one brings nothing to load.
  const auto cancelletto = risposta.find('#');
  if (cancelletto == std::string_view::npos) return false;
  const std::string_view prefisso = risposta.substr(0, cancelletto);
  const bool numero = !prefisso.empty() && prefisso.size() <= 18 &&
                      std::all_of(prefisso.begin(), prefisso.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Text that is no number before the first "#" is cut as it always was.
  if (!numero) return true;
  unsigned long long annunciata = 0;
  for (const char c : prefisso) annunciata = annunciata * 10 + static_cast<unsigned>(c - '0');
  // Bytes, not characters: a reply turned into UTF-8 never holds fewer bytes than the
  // characters the server counted, so only a reply cut short fails.
  return risposta.size() >= annunciata;
}

EsitoRisposta ClassificaRispostaLista(const StatoRichiesta& richiesta) {
  return ClassificaRisposta(richiesta, MarcatoreErrore::ERRORE, TestHtml::InizioTag);
}

EsitoRisposta ClassificaRispostaScarico(const StatoRichiesta& richiesta, ModuloScarico modulo) {
  return ClassificaRisposta(richiesta,
                            modulo == ModuloScarico::Intestatario ? MarcatoreErrore::ERRORE_DuePunti
                                                                  : MarcatoreErrore::ERRORE,
                            TestHtml::InizioTag);
}

void SegnalaRispostaNonValida(const StatoRichiesta& richiesta, EsitoRisposta esito) {
  if (esito == EsitoRisposta::PaginaHtml) {
    GestisciPaginaErrore(richiesta.risposta);
    return;
  }
  const long codice = richiesta.codiceErrore;
  const auto errore = richiesta.risposta.find("ERRORE");
  // A certificate refusal: the transfer handler has already given its advice.
  if ((codice != 0 && codice != transfer::ErrInvalidCA) || errore == std::string::npos) {
    MessaggioConnessioneFallita();
    return;
  }
  forms::MsgBox(TestoEsternoMostrato(std::string_view(richiesta.risposta).substr(errore)),
                forms::Buttons::OK, forms::Icon::Critical, "AGGIORNAMENTO DB");
}

}  // namespace vordan::dossiers
