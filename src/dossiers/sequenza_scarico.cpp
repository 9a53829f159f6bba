#include "dossiers/sequenza_scarico.h"

#include <exception>
#include <optional>
#include <system_error>

#include "core/console_sql.h"
#include "core/errore_intercettato.h"
#include "core/fatti_pratica.h"
#include "core/manutenzione_avvio.h"
#include "core/resoconti.h"
#include "core/selezione_lavoro.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "dossiers/apprendistato_2005.h"
#include "dossiers/carica_attivita.h"
#include "dossiers/carica_attivita_non_capofila.h"
#include "dossiers/carica_cup_cif.h"
#include "dossiers/pratica_predefinita.h"
#include "dossiers/quote_cif_escluse.h"
#include "dossiers/tabelle_scarico.h"
#include "dossiers/variazioni_deleghe.h"
#include "dossiers/variazioni_partner.h"
#include "platform/forms/runtime.h"
#include "platform/text/textfile.h"
#include "server/pacchetto_scarico.h"
#include "versione.h"

namespace vordan::dossiers {

namespace fs = std::filesystem;
using forms::Buttons;
using forms::Icon;

namespace {

constexpr const char* TitoloRilascio = "Rilascio pratiche";
constexpr const char* FileRibaltamento = "ns_ribaltAPP.txt";

// The names the closing message gives the steps.
constexpr const char* PassoTabelle = "le tabelle di decodifica";
constexpr const char* PassoCorsi = "le attività della pratica (corsi.txt)";
constexpr const char* PassoCUP = "i codici CUP (CodiceCUP.txt)";
constexpr const char* PassoForfait = "la scelta CIF forfettaria (OperForfaitCIF.txt)";
constexpr const char* PassoPartner = "i partner delle attività (CorsiPartner.txt)";
constexpr const char* PassoDeleghe = "le voci delegabili (CorsiVociDelega.txt)";
constexpr const char* PassoApprendistato =
    "il controllo delle pratiche di apprendistato 2005 (ns_ribaltAPP.txt)";
constexpr const char* PassoSpostamento = "l'archiviazione di ns_ribaltAPP.txt nella cartella CAR";
constexpr const char* PassoDirettive = "la pulizia delle direttive senza attività";
constexpr const char* PassoDirettiva =
    "i dati della direttiva (gestione committenti e voce di spesa CIF)";
constexpr const char* PassoPraticaLavoro = "l'impostazione della pratica di lavoro";

// The steps that failed, in the order they ran.
class Passi {
 public:
  explicit Passi(fs::path cartella) : cartella_(std::move(cartella)) {}

  // A file of the program folder, found without regard to case.
  fs::path file(const char* nome) const {
    if (auto trovato = text::findFileNoCase(cartella_, nome)) return *trovato;
    return cartella_ / nome;
  }
  bool presente(const char* nome) const { return text::findFileNoCase(cartella_, nome).has_value(); }

  // A step that answers whether it did its work. A failure that escapes it counts as its
  // answer false; the end of the program goes on up.
  template <class Passo>
  bool esegui(const char* nome, Passo passo) {
    bool riuscito = false;
    try {
      riuscito = passo();
    } catch (const std::exception&) {
      riuscito = false;
    }
    if (!riuscito) falliti_.push_back(nome);
    return riuscito;
  }

  // A loader of one file of the bundle: it failed only when the bundle brought the file.
  template <class Caricatore>
  void caricaFile(const char* nome, const char* fileBundle, Caricatore caricatore) {
    const bool arrivato = presente(fileBundle);
    esegui(nome, [&] { return caricatore(file(fileBundle)) || !arrivato; });
  }

  // A step that answers nothing: only an escaped failure makes it fail.
  template <class Passo>
  void esegui0(const char* nome, Passo passo) {
    esegui(nome, [&] {
      passo();
      return true;
    });
  }

  const fs::path& cartella() const { return cartella_; }
  std::vector<std::string>& falliti() { return falliti_; }

 private:
  fs::path cartella_;
  std::vector<std::string> falliti_;
};

void pausaSviluppatore() {
  MsgDebug("Se si deve intervenire sui dati scaricati occorre farlo ora (PRIMA DI CHIUDERE "
           "QUESTO MESSAGGIO)");
}

void archiviaRibaltamento(Passi& passi) {
  passi.esegui0(PassoSpostamento, [&] {
    SpostaFile(passi.file(FileRibaltamento), passi.cartella() / "CAR" / "ns_ribaltAPP.car", text::Links::Replace);
  });
}

void messaggioChiusura(const std::vector<std::string>& falliti) {
  if (falliti.empty()) {
    forms::MsgBox("Pratica acquisita correttamente.", Buttons::OK, Icon::Information,
                  TitoloRilascio);
  } else {
    forms::MsgBox(TestoPassiFalliti(falliti), Buttons::OK, Icon::Exclamation, TitoloRilascio);
  }
}

void messaggioCommittentiMancanti() {
  forms::MsgBox("Si è verificato un errore durante lo scarico dei dati relativi alla Formazione "
                "Diretta.\r\nPer poter gestire la pratica appena scaricata sarà necessario "
                "procedere all'acquisizione dei dati mancanti",
                Buttons::OK, Icon::Critical,
                std::string("Vordan ver. ") + versione::Timbro + " Formazione Diretta");
}

// The steps after the closing message have no message left to name them in: a failure of
// theirs is told on its own.
// Inside a catch block: the trapped error, under the download's title.
void segnalaErroreRilascio() {
  MostraErrore(erroreCorrente(), TitoloRilascio);
}

template <class Passo>
void dopoLaChiusura(Passo passo) {
  try {
    passo();
  } catch (const std::exception&) {
    segnalaErroreRilascio();
  }
}

// Whether the dossier's directive manages client companies and has a CIF expense item;
// both are asked (the second also sets gVoceSpesaCIF).
bool committentiDovuti(Passi& passi, const ChiavePratica& chiave) {
  bool gestione = false;
  bool voceCIF = false;
  passi.esegui0(PassoDirettiva, [&] {
    gestione = LeggiGestioneCommittenti(chiave.codDiret, chiave.annGest);
    voceCIF = LeggiVoceSpesaCIF(chiave.codDiret, chiave.annGest);
  });
  return gestione && voceCIF;
}

// The steps both lists run alike after the CIF setting: partners and delegable items
// with their variations, the re-dated apprenticeship dossiers, and the unused directives.
void passiPartnerDelegheDirettive(Passi& passi, db::Connection& connessione,
                                  const std::string& numPratica, ModuloScarico modulo) {
  const fs::path& cartella = passi.cartella();
  passi.caricaFile(PassoPartner, "CorsiPartner.txt", [&](const fs::path&) {
    return ControllaVariazioniPartner(connessione, cartella, numPratica);
  });
  passi.caricaFile(PassoDeleghe, "CorsiVociDelega.txt", [&](const fs::path&) {
    return ControllaVariazioniDeleghe(connessione, cartella, numPratica);
  });
  passi.esegui(PassoApprendistato, [&] {
    return ControllaPraticheApprendistato2005(connessione, passi.file(FileRibaltamento), modulo);
  });
  archiviaRibaltamento(passi);
  passi.esegui0(PassoDirettive, [] { EliminaDirettiveSenzaCorsi(); });
}

}  // namespace

std::string TestoPassiFalliti(const std::vector<std::string>& falliti) {
  std::string testo = "La pratica è stata scaricata, ma non è stato possibile caricare:";
  for (const std::string& passo : falliti) testo += "\r\n- " + passo;
  return testo;
}

void ScomponiRispostaPratica(const fs::path& cartella, const std::string& risposta,
                             const InterfacciaScarico& finestra) {
  const fs::path lavoro = cartella / "tmpFiles.tx1";
  // The work file goes however the split ends: a refused reply raises its error.
  struct FileDiLavoro {
    const fs::path& percorso;
    ~FileDiLavoro() {
      std::error_code ignorato;
      fs::remove(percorso, ignorato);
    }
  } fileDiLavoro{lavoro};
  text::writeAllText(lavoro, risposta + "\r\n");
  if (finestra.mostraStato) finestra.mostraStato("Elaborazione dati scaricati in corso ...");
  ScomponiPacchettoScarico(lavoro);
  if (finestra.mostraStato) finestra.mostraStato("Elaborazione dati scaricati completata.");
}

std::vector<std::string> CaricaPraticaScaricata(db::Connection& connessione,
                                                const fs::path& cartella,
                                                const std::string& numPratica,
                                                const InterfacciaScarico& finestra) {
  Passi passi(cartella);
  pausaSviluppatore();
  passi.esegui(PassoTabelle, [&] {
    return InstallaAggiornaTabelleScarico(connessione, cartella, ModuloScarico::Intestatario);
  });
  ChiavePratica chiave;
  passi.caricaFile(PassoCorsi, "corsi.txt",
                   [&](const fs::path& f) { return CaricaCorsi(connessione, f, chiave); });
  passi.caricaFile(PassoCUP, "CodiceCUP.txt",
                   [&](const fs::path& f) { return CaricaCodiceCUP(connessione, f); });
  passi.caricaFile(PassoForfait, "OperForfaitCIF.txt",
                   [&](const fs::path& f) { return CaricaOperForfaitCIF(connessione, f); });
  passiPartnerDelegheDirettive(passi, connessione, numPratica, ModuloScarico::Intestatario);
  // The working dossier's activity types; on a first download there is no working dossier
  // yet (the settings step below makes one), and reading them would only report that no
  // directive was found. The read reports its own failure and answers the list read so far.
  if (stato().gCodDiret != 0 && !stato().gAnnGest.empty())
    stato().gTipoAttRendiconto = LeggiTipoAttRendiconto();

  if (committentiDovuti(passi, chiave)) {
    const PraticaCommittenti pratica{chiave.numPratica, chiave.annGest, chiave.codDiret};
    bool scaricati = false;
    try {
      scaricati = finestra.scaricaCommittenti && finestra.scaricaCommittenti(pratica);
    } catch (const std::exception&) {
      segnalaErroreRilascio();
    }
    if (!scaricati) {
      messaggioCommittentiMancanti();
      if (!passi.falliti().empty()) messaggioChiusura(passi.falliti());
      return passi.falliti();
    }
    messaggioChiusura(passi.falliti());
    dopoLaChiusura([&] { SalvaImpostazioni(connessione); });
    dopoLaChiusura([&] { ControllaQuoteParteCIF(connessione); });
    return passi.falliti();
  }

  messaggioChiusura(passi.falliti());
  dopoLaChiusura([&] { SalvaImpostazioni(connessione); });
  dopoLaChiusura([] { ConsoleSQLDebug(); });
  dopoLaChiusura([&] { ControllaQuoteParteCIF(connessione); });
  return passi.falliti();
}

std::vector<std::string> CaricaPraticaNonCapofila(db::Connection& connessione,
                                                  const fs::path& cartella,
                                                  const std::string& numPratica,
                                                  const InterfacciaScarico&) {
  Passi passi(cartella);
  pausaSviluppatore();
  passi.esegui(PassoTabelle, [&] {
    return InstallaAggiornaTabelleScarico(connessione, cartella, ModuloScarico::NonIntestatario);
  });
  const StatoGlobale& s = stato();
  passi.caricaFile(PassoCorsi, "corsi.txt", [&](const fs::path& f) {
    return CaricaCorsiNonCapofila(connessione, f, s.gGrupOpe, s.gOperatore);
  });
  passi.caricaFile(PassoForfait, "OperForfaitCIF.txt", [&](const fs::path& f) {
    return CaricaOperForfaitCIF(connessione, f, RigheSceltaCIF::Prima);
  });
  passiPartnerDelegheDirettive(passi, connessione, numPratica, ModuloScarico::NonIntestatario);
  passi.esegui0(PassoPraticaLavoro,
                [&] { SalvaImpostazioni(connessione, CodDiretVuoto::Zero); });
  messaggioChiusura(passi.falliti());
  return passi.falliti();
}

}  // namespace vordan::dossiers
