#include "maintenance/segno_controlli.h"

#include <array>
#include <exception>
#include <utility>

#include "core/errore_intercettato.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "maintenance/riepilogo_quote.h"
#include "platform/db/connection.h"
#include "platform/db/quote_name.h"
#include "platform/text/clock.h"
#include "platform/text/format.h"
#include "versione.h"

namespace vordan::maintenance {

namespace {

// Each table gets one trigger per kind of write.
constexpr std::array<std::string_view, 3> Scritture = {"INSERT", "UPDATE", "DELETE"};

// The decision of the current start.
struct StatoControlli {
  bool daEseguire = true;
  bool anomalia = false;
  std::string pratica;  // the dossier whose locks the mark keeps, "" when none
  BlocchiPratica blocchi;
};

constexpr int BloccoRevisore = 1;
constexpr int BloccoConsuntivo = 2;
constexpr int BloccoR1 = 4;

StatoControlli& statoControlli() {
  static StatoControlli s;
  return s;
}

std::string tabellaSegno() { return db::quoteName(TabellaSegnoControlli); }

std::string nomeTrigger(std::string_view tabella, std::string_view scrittura) {
  return std::string(TabellaSegnoControlli) + "_" + std::string(tabella) + "_" +
         std::string(scrittura);
}

// Once clean, the first row written clears the mark; while it is not clean a write pays
// only the look at the one row.
std::string sqlTrigger(std::string_view tabella, std::string_view scrittura) {
  return "CREATE TRIGGER IF NOT EXISTS " + db::quoteName(nomeTrigger(tabella, scrittura)) +
         " AFTER " + std::string(scrittura) + " ON " + db::quoteName(tabella) +
         " WHEN (SELECT Pulito FROM " + tabellaSegno() + ") BEGIN UPDATE " + tabellaSegno() +
         " SET Pulito = 0; END";
}

// The tables of the list that the database holds: some come only with a download.
std::vector<std::string> tabellePresenti(db::Connection& connessione) {
  std::vector<std::string> presenti;
  for (std::string_view tabella : TabelleSegnoControlli())
    if (!connessione
             .scalar("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1",
                     {std::string(tabella)})
             .isNull())
      presenti.emplace_back(tabella);
  return presenti;
}

// Every trigger of the mark is there, on every table of the list the database holds: a
// table dropped and made again (a restore of the chart, a structure step), or one that a
// download creates, has none, and the checks must not trust the mark then.
bool oggettiCompleti(db::Connection& connessione) {
  if (connessione.scalar("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1",
                         {std::string(TabellaSegnoControlli)})
          .asInteger() == 0)
    return false;
  std::vector<Variant> nomi;
  std::string segnaposti;
  for (const std::string& tabella : tabellePresenti(connessione))
    for (std::string_view scrittura : Scritture) {
      nomi.emplace_back(nomeTrigger(tabella, scrittura));
      segnaposti += (segnaposti.empty() ? "?" : ", ?") + std::to_string(nomi.size());
    }
  const long long presenti =
      connessione
          .scalar("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name IN (" +
                      segnaposti + ")",
                  nomi)
          .asInteger();
  return presenti == static_cast<long long>(nomi.size());
}

// Reads the mark into `s` and answers whether it is clean under these inputs.
bool leggiSegno(db::Connection& connessione, const std::string& impronta, StatoControlli& s) {
  auto riga = connessione.prepare("SELECT Pulito, Pratica, Blocchi FROM " + tabellaSegno() +
                                  " WHERE Id = 1 AND Impronta = ?1");
  riga.bindAll({impronta});
  if (!riga.step()) return false;
  const Variant pulito = riga.column(0);
  if (pulito.isNull() || pulito.asInteger() == 0) return false;
  const Variant pratica = riga.column(1);
  const Variant blocchi = riga.column(2);
  if (pratica.isString() && blocchi.isInteger()) {
    s.pratica = pratica.asString();
    const long long b = blocchi.asInteger();
    s.blocchi = {(b & BloccoRevisore) != 0, (b & BloccoConsuntivo) != 0, (b & BloccoR1) != 0};
  }
  return true;
}

void scriviSegno(db::Connection& connessione) {
  db::Transaction transazione(connessione);
  connessione.execute("CREATE TABLE IF NOT EXISTS " + tabellaSegno() +
                      " (Id INTEGER PRIMARY KEY CHECK (Id = 1), Pulito INTEGER NOT NULL,"
                      " Impronta TEXT NOT NULL, Pratica TEXT, Blocchi INTEGER)");
  for (const std::string& tabella : tabellePresenti(connessione))
    for (std::string_view scrittura : Scritture)
      connessione.execute(sqlTrigger(tabella, scrittura));
  // Read in this transaction, after every correction of the start.
  const std::string& pratica = stato().gNumPratica;
  Variant colonnaPratica, colonnaBlocchi;
  if (!pratica.empty()) {
    const BlocchiPratica b = LeggiBlocchiPratica(pratica, TabellaQuoteControlli(connessione));
    colonnaPratica = pratica;
    colonnaBlocchi = (b.revisore ? BloccoRevisore : 0) | (b.consuntivo ? BloccoConsuntivo : 0) |
                     (b.r1 ? BloccoR1 : 0);
  }
  connessione.execute("INSERT OR REPLACE INTO " + tabellaSegno() +
                          " (Id, Pulito, Impronta, Pratica, Blocchi) VALUES (1, 1, ?1, ?2, ?3)",
                      {ImprontaControlliAvvio(), colonnaPratica, colonnaBlocchi});
  transazione.commit();
}

}  // namespace

const std::vector<std::string_view>& TabelleSegnoControlli() {
  static const std::vector<std::string_view> tabelle = {
      "Corsi",      "GiustifCorsi",     "ElencoGiustif", "GiustifSede",
      "Direttiva",  "VociSpesaDirettiva", "VociSpesa",   "SottoVociSpesa",
      "Operatore",  "ConvenzioneSceltaCIFAnnualita", "AziendeCorsi", "ScaricoAziendeCorsi",
      // The partner report: the partners, those to check, and what the shares' summary
      // joins besides the tables above.
      "CorsiPartner", "CorsiPartnerDaControllare", "SommaVociCorsi", "TipoGiustif", "ModPag"};
  return tabelle;
}

// The program folder is no input: the checks write there only what they found, and a
// found anomaly leaves no clean mark; so the workstations of one database share the mark.
std::string ImprontaControlliAvvio() {
  return std::string("versione=") + versione::Timbro + ";annualitaCIF=" + stato().gAnnualitaCIF +
         ";debug=" + (ModalitaDebug() ? "1" : "0") +
         ";anno=" + text::Format(text::Today(), "yyyy");
}

void DecidiControlliAvvio(db::Connection& connessione) {
  StatoControlli& s = statoControlli();
  s = {};
  try {
    s.daEseguire = !(oggettiCompleti(connessione) &&
                     leggiSegno(connessione, ImprontaControlliAvvio(), s));
  } catch (const std::exception&) {
    erroreCorrente();
    s.daEseguire = true;  // a mark that cannot be read is no mark
  }
}

bool ControlliAvvioDaEseguire() { return statoControlli().daEseguire; }

void RiconfermaControlliAvvio(db::Connection& connessione) {
  StatoControlli& s = statoControlli();
  if (s.daEseguire) return;
  bool pulito = false;
  try {
    const Variant valore =
        connessione.scalar("SELECT Pulito FROM " + tabellaSegno() + " WHERE Id = 1");
    pulito = !valore.isNull() && valore.asInteger() != 0;
  } catch (const std::exception&) {
    erroreCorrente();
  }
  if (pulito) return;
  s.daEseguire = true;
  s.anomalia = true;  // the earlier checks were skipped: this run is not a whole one
  s.pratica.clear();
}

void SenzaSegnoSeScrive(const std::function<void()>& passo) {
  // The rows this connection has written since it opened; a connection opened again
  // counts as a write.
  const auto modifiche = []() -> std::pair<const db::Connection*, long long> {
    const auto& c = stato().gConnessione;
    if (!c || !c->isOpen()) return {nullptr, -1};
    return {c.get(), c->scalar("SELECT total_changes()").asInteger()};
  };
  const auto prima = modifiche();
  passo();
  if (modifiche() != prima) AnomaliaControlliAvvio();
}

std::optional<BlocchiPratica> BlocchiPraticaSegnati(const std::string& numPratica) {
  const StatoControlli& s = statoControlli();
  if (s.daEseguire || s.pratica.empty() || s.pratica != numPratica) return std::nullopt;
  return s.blocchi;
}

void AnomaliaControlliAvvio() { statoControlli().anomalia = true; }

void ConcludiControlliAvvio(db::Connection& connessione) {
  const StatoControlli& s = statoControlli();
  if (!s.daEseguire || s.anomalia) return;
  if (connessione.mode() != db::Mode::Exclusive) return;
  try {
    scriviSegno(connessione);
  } catch (const std::exception&) {
    erroreCorrente();
    // Without the mark the next start runs the checks, as it would anyway.
  }
}

}  // namespace vordan::maintenance
