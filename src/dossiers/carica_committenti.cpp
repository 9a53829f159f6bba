// The client-company files into AziendeCorsi, the files filed away after the
// load, and the dossier's download mark.
#include "dossiers/carica_committenti.h"

#include <array>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

#include "core/conversioni.h"
#include "core/record.h"
#include "core/sposta_file.h"
#include "platform/db/connection.h"
#include "platform/db/definitions.h"
#include "platform/forms/runtime.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

// How a field of a line becomes its column's value.
enum class Valore {
  Campo,                // the text as it is; the column's type converts it or refuses it
  Importo,              // a number with "." for decimals in the file
  FacoltativoRipulito,  // trimmed; not written when the field is ""
  Facoltativo,          // not written when the field is ""
};

// One column of AziendeCorsi: its name, the type its value is bound with, and the rule that turns
// the line's field into that value.
struct ColonnaAzienda {
  std::string_view nome;
  db::JetType tipo;
  Valore valore;
};

using db::JetType;

// Field j of a line fills column j; later fields are not read.
constexpr std::array<ColonnaAzienda, 23> kColonneAzienda{{
    {"IdAttivita", JetType::Long, Valore::Campo},
    {"AzIpAddress", JetType::Text, Valore::Campo},
    {"AzCodice", JetType::Long, Valore::Campo},
    {"AzGruppoOperatore", JetType::Text, Valore::Campo},
    {"AzCodOperatore", JetType::Long, Valore::Campo},
    {"AzDenominazione", JetType::Text, Valore::Campo},
    {"AzCompSubCodice", JetType::Long, Valore::Campo},
    {"AzCompDenominazione", JetType::Text, Valore::Campo},
    {"AzCodFiscale", JetType::Text, Valore::Campo},
    {"Dimensioni", JetType::Text, Valore::Campo},
    {"ContribPubblico", JetType::Double, Valore::Importo},
    {"ContribPrivato", JetType::Double, Valore::Importo},
    {"CostoTotale", JetType::Double, Valore::Importo},
    {"CodSettoreComparto", JetType::Text, Valore::Campo},
    {"NumDipendenti", JetType::Long, Valore::FacoltativoRipulito},
    {"NumAllievi", JetType::Long, Valore::Campo},
    {"Destinatario", JetType::Text, Valore::Campo},
    {"CodQuartiere", JetType::Integer, Valore::Facoltativo},
    {"PercMinPrivato", JetType::Integer, Valore::Campo},
    {"StatoAvanzamento", JetType::Integer, Valore::Campo},
    {"MenoDi15Dip", JetType::Text, Valore::Campo},
    {"NumPratica", JetType::Text, Valore::Campo},
    {"AnnGest", JetType::Text, Valore::Campo},
}};

// All four files must be present for a load, but only AziendeCorsi (index 1) is read; the others
// are deleted on success or moved to BAD with it on failure.
constexpr std::array<std::string_view, 4> kFileCommittenti{"CorsiCodPercorso", "AziendeCorsi",
                                                           "Caratteristiche", "Verbali"};

// False only for an optional column whose field is empty, which leaves that column out of the
// insert so it keeps its default.
bool scritta(const ColonnaAzienda &colonna, const std::string &campo) {
  const bool facoltativa =
      colonna.valore == Valore::Facoltativo || colonna.valore == Valore::FacoltativoRipulito;
  return !(facoltativa && campo.empty());
}

Variant valore(const ColonnaAzienda &colonna, const std::string &campo) {
  switch (colonna.valore) {
    case Valore::Importo:
      // The decimal point is turned into a comma before ConvertiInNumero reads it, so a file value
      // such as 12.50 is converted as 12,50.
      return Variant(ConvertiInNumero(Variant(ConvertiPuntoInVirgola(Variant(campo)))));
    case Valore::FacoltativoRipulito:
      return Variant(std::string(text::trimBlanks(campo)));
    case Valore::Campo:
    case Valore::Facoltativo:
      break;
  }
  return Variant(campo);
}

// The insert of a line: the optional columns that a line leaves out keep their
// default, so each combination of written columns has its own statement,
// prepared on first use.
class InserimentoAziende {
 public:
  explicit InserimentoAziende(db::Connection &connessione) : connessione_(connessione) {}

  // Bit j of the mask is set when column j is written, and 23 columns fit an unsigned. The bind
  // loop walks the set bits in the same ascending order that statement() numbers them, so ?1 is
  // always the first written column.
  void inserisci(const CampiRecord &campi) {
    unsigned maschera = 0;
    for (std::size_t j = 0; j < kColonneAzienda.size(); ++j)
      if (scritta(kColonneAzienda[j], campi[j])) maschera |= 1u << j;
    db::Statement &inserimento = statement(maschera);
    inserimento.reset();
    int indice = 1;
    for (std::size_t j = 0; j < kColonneAzienda.size(); ++j)
      if (maschera & (1u << j))
        inserimento.bind(indice++, valore(kColonneAzienda[j], campi[j]), kColonneAzienda[j].tipo);
    while (inserimento.step()) {
    }
  }

 private:
  // Statements are cached by mask. Since only NumDipendenti and CodQuartiere are optional, at most
  // four masks occur, and a line with both left empty uses a 21-column insert.
  db::Statement &statement(unsigned maschera) {
    auto trovato = statements_.find(maschera);
    if (trovato != statements_.end()) return trovato->second;
    std::string elenco, segnaposti;
    int indice = 1;
    for (std::size_t j = 0; j < kColonneAzienda.size(); ++j) {
      if (!(maschera & (1u << j))) continue;
      const std::string separatore = indice == 1 ? "" : ", ";
      elenco += separatore + std::string(kColonneAzienda[j].nome);
      segnaposti += separatore + "?" + std::to_string(indice++);
    }
    // The map keeps each statement at a fixed address, so the returned reference stays valid as
    // more masks are added.
    return statements_
        .emplace(maschera, connessione_.prepare("INSERT INTO AziendeCorsi (" + elenco +
                                                ") VALUES (" + segnaposti + ")"))
        .first->second;
  }

  db::Connection &connessione_;
  std::map<unsigned, db::Statement> statements_;
};

void avanzaBarra(AvanzamentoCommittenti *avanzamento) {
  if (!avanzamento) return;
  const int massimo = avanzamento->massimoBarra();
  const int attuale = avanzamento->valoreBarra();
  // Steps the bar by one and holds it at its maximum: at 100 of 100 it stays at 100.
  avanzamento->impostaBarra(massimo > attuale ? attuale + 1 : massimo);
}

void caricaRighe(db::Connection &connessione, const fs::path &file, std::string_view numPratica,
                 AvanzamentoCommittenti *avanzamento) {
  db::Transaction transazione(connessione);
  // The dossier's rows are deleted inside the transaction the inserts use, so the file's companies
  // replace the dossier's earlier ones as one unit.
  connessione.execute("DELETE FROM AziendeCorsi WHERE NumPratica = ?1",
                      {Variant(std::string(numPratica))});
  InserimentoAziende inserimento(connessione);
  if (avanzamento) {
    avanzamento->impostaBarra(1);
    avanzamento->mostraStato("Caricamento RenCorsi.tx1  -  Aggiornamento Corsi");
  }
  text::TextReader lettore(file);
  CampiRecord campi;
  while (!lettore.eof()) {
    const std::string riga = lettore.readLine();
    const std::string_view ripulita = text::trimBlanks(riga);
    // The bar advances for every line read, blank ones included.
    avanzaBarra(avanzamento);
    // A blank line (a file ending in an empty line) carries no company.
    if (ripulita.empty()) continue;
    ScomponiRecord(ripulita, campi);
    inserimento.inserisci(campi);
  }
  transazione.commit();
}

std::optional<fs::path> fileCommittenti(const fs::path &cartella, std::string_view nome) {
  return text::findFileNoCase(cartella, std::string(nome) + ".txt");
}

void segnalaFallimento(long numeroErrore) {
  forms::MsgBox(
      "L' aggiornamento della base dati non è andato a buon fine. "
      "Contattare il servizio di "
      "assistenza Brenvo riportando questo messaggio:  - " +
          std::to_string(numeroErrore),
      forms::Buttons::OK, forms::Icon::Critical, "CaricaAziendeCommittenti Vordan");
}

}  // namespace

EsitoAziendeCorsi AggAziendeCorsi(db::Connection &connessione, const fs::path &file,
                                  std::string_view numPratica,
                                  AvanzamentoCommittenti *avanzamento) {
  try {
    caricaRighe(connessione, file, numPratica, avanzamento);
  } catch (const RuntimeError &errore) {
    // Any RuntimeError from the load is caught here and returned as a failed result carrying its
    // number and description, which the caller shows.
    return {false, errore.number(), errore.description()};
  }
  return {};
}

bool CaricaAziendeCommittenti(db::Connection &connessione, const fs::path &cartella,
                              const PraticaCommittenti &pratica,
                              AvanzamentoCommittenti *avanzamento) {
  std::array<fs::path, kFileCommittenti.size()> file;
  for (std::size_t i = 0; i < kFileCommittenti.size(); ++i) {
    auto trovato = fileCommittenti(cartella, kFileCommittenti[i]);
    // A missing file ends the load with false before anything is read, moved or shown.
    if (!trovato) return false;
    file[i] = *trovato;
  }
  if (avanzamento)
    avanzamento->mostraInformazione("Caricamento BaseDati in corso, attendere prego ...");
  const EsitoAziendeCorsi esito =
      AggAziendeCorsi(connessione, file[1], pratica.numPratica, avanzamento);
  if (!esito) {
    segnalaFallimento(esito.numeroErrore);
    // On failure all four files go to BAD as <name>.bad, replacing earlier ones.
    for (std::size_t i = 0; i < kFileCommittenti.size(); ++i)
      SpostaFile(file[i], cartella / "BAD" / (std::string(kFileCommittenti[i]) + ".bad"), text::Links::Replace);
    return false;
  }
  // On success AziendeCorsi is kept in CARICATI as AziendeCorsi.car and the other three are
  // deleted.
  text::removeFile(file[0]);
  SpostaFile(file[1], cartella / "CARICATI" / "AziendeCorsi.car", text::Links::Replace);
  text::removeFile(file[2]);
  text::removeFile(file[3]);
  return true;
}

void AllineaScaricoAziendeCorsi(db::Connection &connessione, const PraticaCommittenti &pratica,
                                bool caricati) {
  // The mark is keyed by dossier number, management year and directive, with the directive bound
  // as a long.
  const std::vector<Variant> chiave{Variant(pratica.numPratica), Variant(pratica.annGest),
                                    Variant(static_cast<long>(pratica.codDiret))};
  // A failed load removes the dossier's mark.
  if (!caricati) {
    connessione.execute(
        "DELETE FROM ScaricoAziendeCorsi WHERE NumPratica = ?1 "
        "AND AnnGest = ?2 "
        "AND CodDiret = ?3",
        chiave);
    return;
  }
  // The insert adds the mark only when no row with that key exists, so repeated successful loads
  // leave a single row.
  connessione.execute(
      "INSERT INTO ScaricoAziendeCorsi (NumPratica, AnnGest, CodDiret) "
      "SELECT ?1, ?2, ?3 WHERE NOT EXISTS (SELECT 1 FROM ScaricoAziendeCorsi "
      "WHERE NumPratica = ?1 AND AnnGest = ?2 AND CodDiret = ?3)",
      chiave);
}

bool CaricaCommittentiScaricati(db::Connection &connessione, const fs::path &cartella,
                                const PraticaCommittenti &pratica,
                                AvanzamentoCommittenti *avanzamento) {
  // The mark follows the outcome even when the files were not found: then caricati is false and
  // any old mark is deleted.
  const bool caricati = CaricaAziendeCommittenti(connessione, cartella, pratica, avanzamento);
  AllineaScaricoAziendeCorsi(connessione, pratica, caricati);
  return caricati;
}

}  // namespace vordan::dossiers
