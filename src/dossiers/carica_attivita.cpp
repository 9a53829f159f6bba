// The activities loader. The whole file goes in one transaction: a dossier half loaded
// would leave activities of two management years side by side, so a failure keeps Corsi,
// the file and the dossier key as they were and no report is written; the message names
// the refused line.
#include "dossiers/carica_attivita.h"

#include <array>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/caratteri_utf8.h"
#include "core/record.h"
#include "core/resoconti.h"
#include "database/schema.h"
#include "dossiers/righe_scaricate.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/forms/runtime.h"
#include "platform/text/crlf.h"
#include "platform/text/convert.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"
#include "platform/text/trim.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTabella = "Corsi";

// A field of the line and the column it fills; a length cuts the text to its first
// characters, 0 stores the field as it is and lets the column's type convert it.
struct Colonna {
  std::string_view nome;
  std::size_t lunghezza;
};

constexpr std::size_t kCampiCorsi = 21;
constexpr std::array<Colonna, kCampiCorsi> kColonne{{
    {"IdAttivita", 0},   {"TipoAttivita", 1},   {"IdCorsoPadre", 0},  {"IdCorsoPrincipale", 0},
    {"GrupOpe", 1},      {"Operatore", 0},      {"ProgrAttivita", 0}, {"AnnoInizio", 4},
    {"ProgrAccorp", 0},  {"CodDiret", 0},       {"AnnGest", 4},       {"Componente", 0},
    {"DenCorso", 200},   {"CodAsse", 0},        {"CodMisura", 0},     {"CodAzione", 0},
    {"NumPratica", 20},  {"NumDetermina", 20},  {"DataDetermina", 10}, {"CodPercorso", 0},
    {"TipoRapporto", 0},
}};

enum Campo : std::size_t {
  kIdAttivita = 0,
  kIdCorsoPadre = 2,
  kProgrAttivita = 6,
  kAnnoInizio = 7,
  kProgrAccorp = 8,
  kCodDiret = 9,
  kAnnGest = 10,
  kNumPratica = 16,
};

std::string primi(std::string_view testo, std::size_t caratteri) {
  return std::string(utf8::mid(testo, 0, caratteri));
}

// A byte as the run time converts one: any number, rounded, from 0 to 255.
std::uint8_t inByte(const std::string& campo) {
  const double valore = text::Round(text::CDbl(Variant(campo)));
  if (valore < 0 || valore > 255) raise(errors::Overflow);
  return static_cast<std::uint8_t>(valore);
}

// A stored value as the report prints it: Null (or a row not there) as nothing.
std::string inTesto(const Variant& valore) {
  return valore.isNull() || valore.isEmpty() ? std::string() : text::CStr(valore);
}

// What the report reads of a row before the line is written into it.
struct RigaPrecedente {
  Variant idAttivita, denCorso, progrAttivita, annoInizio, progrAccorp, annGest;
};

class ScritturaCorsi {
 public:
  explicit ScritturaCorsi(db::Connection& connessione)
      : cerca_(connessione.prepare(
            "SELECT IdAttivita, DenCorso, ProgrAttivita, AnnoInizio, ProgrAccorp, AnnGest "
            "FROM Corsi WHERE IdAttivita = ?1")) {
    std::string elenco, segnaposti, assegnazioni;
    for (std::size_t j = 0; j < kCampiCorsi; ++j) {
      const std::string numero = "?" + std::to_string(j + 1);
      const std::string separatore = j == 0 ? "" : ", ";
      const std::string nome(kColonne[j].nome);
      elenco += separatore + nome;
      segnaposti += separatore + numero;
      assegnazioni += separatore + nome + " = " + numero;
      tipi_[j] = database::colonna(kTabella, nome).type;
    }
    inserisci_.emplace(connessione.prepare("INSERT INTO Corsi (" + elenco + ") VALUES (" +
                                           segnaposti + ")"));
    direttiva_.emplace(
        connessione.prepare("SELECT 1 FROM Direttiva WHERE CodDiret = ?1 AND AnnGest = ?2"));
    riscrivi_.emplace(connessione.prepare("UPDATE Corsi SET " + assegnazioni +
                                          " WHERE IdAttivita = ?" +
                                          std::to_string(kCampiCorsi + 1)));
  }

  // The row of the activity as stored, or nothing when the table does not hold it.
  std::optional<RigaPrecedente> cerca(const std::string& idAttivita) {
    cerca_.reset();
    cerca_.bind(1, Variant(idAttivita), tipi_[kIdAttivita]);
    std::optional<RigaPrecedente> riga;
    if (cerca_.step())
      riga = RigaPrecedente{cerca_.column(0), cerca_.column(1), cerca_.column(2),
                            cerca_.column(3), cerca_.column(4), cerca_.column(5)};
    cerca_.reset();
    return riga;
  }

  // An activity names its directive and year; one the reference tables do not hold would
  // leave a dossier that no window can work on (its rules are the directive's), so the
  // line is refused like any other the table cannot take.
  void verificaDirettiva(const CampiRecord& campi) {
    direttiva_->reset();
    direttiva_->bind(1, valore(campi, kCodDiret), tipi_[kCodDiret]);
    direttiva_->bind(2, valore(campi, kAnnGest), tipi_[kAnnGest]);
    const bool trovata = direttiva_->step();
    direttiva_->reset();
    if (!trovata) throw db::makeError(db::errors::RelatedRecordRequired, "Direttiva");
  }

  void scrivi(const CampiRecord& campi, bool esistente) {
    db::Statement& istruzione = esistente ? *riscrivi_ : *inserisci_;
    istruzione.reset();
    for (std::size_t j = 0; j < kCampiCorsi; ++j)
      istruzione.bind(static_cast<int>(j + 1), valore(campi, j), tipi_[j]);
    if (esistente)
      istruzione.bind(static_cast<int>(kCampiCorsi + 1), Variant(campi[kIdAttivita]),
                      tipi_[kIdAttivita]);
    while (istruzione.step()) {
    }
    istruzione.reset();
  }

 private:
  static Variant valore(const CampiRecord& campi, std::size_t j) {
    const std::string& campo = campi[j];
    if (j == kIdCorsoPadre && campo.empty()) return Variant(Null{});
    if (kColonne[j].lunghezza > 0) return Variant(primi(campo, kColonne[j].lunghezza));
    return Variant(campo);
  }

  db::Statement cerca_;
  std::optional<db::Statement> inserisci_, riscrivi_, direttiva_;
  std::array<db::JetType, kCampiCorsi> tipi_{};
};

std::string intestazioneReport(const std::string& numPratica) {
  return "Pratica " + numPratica + text::CRLF +
         "IdAttivita - Denominazione - Chiavi [Progressivo -Anno Inizio - Accorpamento - "
         "Anno Gestione]" +
         text::CRLF + text::CRLF;
}

std::string righeReport(const std::optional<RigaPrecedente>& riga, const CampiRecord& campi) {
  const RigaPrecedente vuota;
  const RigaPrecedente& r = riga ? *riga : vuota;
  return inTesto(r.idAttivita) + " - " + inTesto(r.denCorso) + text::CRLF +
         "Chiave precedente: [" + inTesto(r.progrAttivita) + " - " + inTesto(r.annoInizio) +
         " - " + inTesto(r.progrAccorp) + " - " + inTesto(r.annGest) + "] " +
         " Nuova chiave: [" + campi[kProgrAttivita] + " - " + campi[kAnnoInizio] + " - " +
         campi[kProgrAccorp] + " - " + campi[kAnnGest] + "]" + text::CRLF +
         text::CRLF;
}

// A directive-13 dossier stored under 2005 that arrives under another year: from this
// activity on, the keys the transmission and import files use may differ.
bool apreVariazione(const std::optional<RigaPrecedente>& riga, const CampiRecord& campi) {
  return riga && campi[kCodDiret] == "13" && inTesto(riga->annGest) == "2005" &&
         campi[kAnnGest] != "2005";
}

struct EsitoCaricamento {
  std::optional<ChiavePratica> ultima;  // nothing for a file without records
  bool variazione = false;
  std::string numPraticaReport;
  std::string testoReport;
};

EsitoCaricamento caricaFile(db::Connection& connessione, const fs::path& file,
                            const VarianteCaricaCorsi& variante, bool conChiave) {
  EsitoCaricamento esito;
  db::Transaction transazione(connessione);
  ScritturaCorsi scrittura(connessione);
  text::TextReader lettore(file);
  CampiRecord campi;
  long numero = 0;
  while (!lettore.eof()) {
    const std::string testo = lettore.readLine();
    ++numero;
    const std::string_view riga = text::trimBlanks(testo);
    // A blank line carries no activity (a file closed by an empty line).
    if (riga.empty()) continue;
    try {
      ScomponiRecord(riga, campi);
      if (variante.accetta && !variante.accetta(campi)) continue;
      const std::optional<RigaPrecedente> precedente = scrittura.cerca(campi[kIdAttivita]);
      if (!esito.variazione && apreVariazione(precedente, campi)) {
        esito.variazione = true;
        esito.numPraticaReport = campi[kNumPratica];
        esito.testoReport = intestazioneReport(campi[kNumPratica]);
      }
      if (esito.variazione) esito.testoReport += righeReport(precedente, campi);
      std::optional<ChiavePratica> chiave;
      if (conChiave)
        chiave = ChiavePratica{primi(campi[kNumPratica], 20), primi(campi[kAnnGest], 4),
                               inByte(campi[kCodDiret])};
      scrittura.scrivi(campi, precedente.has_value());
      // After the write, which tells a directive that is no number from one that is unknown.
      scrittura.verificaDirettiva(campi);
      if (chiave) esito.ultima = chiave;
    } catch (const RuntimeError& errore) {
      // The message names the refused line, so that the file can be put right.
      RilanciaConRiga(errore, RigaScaricata{numero, std::string(riga), {}});
    }
  }
  transazione.commit();
  return esito;
}

void cancellaFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::remove(file, ec) || ec) raise(errors::PathFileAccess);
}

void scriviReport(const fs::path& cartella, const std::string& nome, const std::string& testo) {
  // An older report of that name is replaced, whatever the case of its name: the new one
  // takes the name the message gives, and the old one goes only once the new one is whole.
  const std::optional<fs::path> vecchio = text::findFileNoCase(cartella, nome);
  const fs::path percorso = cartella / nome;
  text::writeAllText(percorso, testo + text::CRLF);
  std::error_code ec;
  if (vecchio && !fs::equivalent(*vecchio, percorso, ec)) fs::remove(*vecchio, ec);
}

void avvisaVariazione(const fs::path& cartella, const std::string& nome) {
  const std::string a(text::CRLF);
  forms::MsgBox("La pratica acquisita rientra tra quelle 'ribaltate' sull'anno gestione 2007." +
                    a + "Alcune informazioni,ad esempio il progressivo attività, sono variate." +
                    a + a + "Nella cartella " + cartella.string() +
                    " è stato creato il file " + a + nome + a +
                    "contenente le variazioni apportate alle chiavi dei corsi." + a + a +
                    "(Attenzione coloro che utilizzano le funzionalità di "
                    "esportazione/importazione dovranno fare riferimento alle nuove chiavi).",
                forms::Buttons::OK, forms::Icon::Information, "Apprendistato 2007");
}

}  // namespace

std::string NomeReportVariazioneChiavi(const std::string& numPratica) {
  return "VariazioneChiaviPratica" + SostituisciBarre(numPratica) + ".TXT";
}

bool CaricaCorsi(db::Connection& connessione, const fs::path& file, ChiavePratica& chiave) {
  return CaricaFileCorsi(connessione, file, VarianteCaricaCorsi{}, &chiave);
}

bool CaricaFileCorsi(db::Connection& connessione, const fs::path& file,
                     const VarianteCaricaCorsi& variante, ChiavePratica* chiave) {
  for (;;) {
    try {
      const EsitoCaricamento esito = caricaFile(connessione, file, variante, chiave != nullptr);
      if (chiave && esito.ultima) *chiave = *esito.ultima;
      cancellaFile(file);
      if (!esito.variazione) return true;
      const fs::path cartella = file.parent_path();
      const std::string nome = NomeReportVariazioneChiavi(esito.numPraticaReport);
      scriviReport(cartella, nome, esito.testoReport);
      avvisaVariazione(cartella, nome);
      return true;
    } catch (const RuntimeError&) {
      SegnalaErroreCaricamento();
    }
    // The developer may load the file again after a failure, or give up.
    if (!variante.ripetiInDebug || !RiprovaCaricamento()) return false;
  }
}

}  // namespace vordan::dossiers
