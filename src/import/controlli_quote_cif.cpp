#include "import/controlli_quote_cif.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cif/scelta_cif.h"
#include "core/conversioni.h"
#include "dossiers/cerca_partner.h"
#include "import/contesto_import.h"
#include "import/controllo_appoggio.h"
#include "import/registro_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/text/runtime_error.h"

namespace vordan::import {

namespace {

constexpr const char* kQuoteCif = "GiustifCorsi_PROVVI";
// The dossier part of an import file that carries head-office indirect costs only.
constexpr const char* kSoloCIF = "CIF";

// The staged activity; a share without one (never tied to an activity) has none to match.
long attivita(const RigaInControllo& riga) {
  const Variant id = riga.field("IDAttivita");
  return id.isNull() ? 0 : static_cast<long>(id.number());
}

OpzioniControllo opzioniQuoteCif(std::string nome, std::string condizione) {
  OpzioniControllo o;
  o.nome = std::move(nome);
  o.condizione = std::move(condizione);
  o.progresso = false;  // only a refused row counts, see rifiuta
  o.silenzioso = true;
  return o;
}

// The refusal of a row: the progress moves for it, before it is marked.
Scarto rifiuta(ContestoImport& ctx, const std::string& nome, std::string messaggio) {
  AvanzaOperazione(ctx, nome);
  return Scarto{"", std::move(messaggio)};
}

// Each check shows its name as soon as it starts walking.
bool cammina(ContestoImport& ctx, db::Connection& connessione, const ControlloRiga& controllo,
             const OpzioniControllo& o) {
  ctx.PassoCorrente = o.nome;
  return ControllaRigheAppoggio(ctx, connessione, kQuoteCif, controllo, o);
}

// The lines the import log gives the rejected C rows, in file order; an empty line left by
// the loader is no rejection.
void scriviScartiQuote(ContestoImport& ctx, db::Connection& connessione) {
  ctx.NumQQPPScartati = 0;
  db::Recordset scarti;
  scarti.open(connessione, "SELECT NUM_RIGA, ERRORE FROM GiustifCorsi_PROVVI WHERE ERRORE IS NOT NULL "
                           "ORDER BY NUM_RIGA");
  for (; !scarti.eof(); scarti.moveNext()) {
    const std::string errore = ComeTesto(scarti.field("ERRORE"));
    if (errore == "Riga vuota.") continue;
    ctx.NumQQPPScartati += 1;
    ScriviRigaFileLog(ctx, "Num Riga/(-posizione):" + ComeTesto(scarti.field("NUM_RIGA")) + "/ - " + errore);
  }
}

}  // namespace

bool Controlla_Dati_In_Appoggio_QQPP3(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr const char* kNome = "Controlla_Dati_In_Appoggio_QQPP3";
  bool segnate = false;
  const auto controllo = [&](const RigaInControllo&) -> std::optional<Scarto> {
    segnate = true;
    return rifiuta(ctx, kNome, "Quota parte CIF errata.");
  };
  // Item 'e' is the CIF item of the pool alone; 'q' and the pool's own shares may use it.
  if (!cammina(ctx, connessione, controllo,
               opzioniQuoteCif(kNome, "ProgrGiustificativo_UT <> '000000' AND CodVoceSpesa = 'e'")))
    return false;
  if (!segnate) return true;
  scriviScartiQuote(ctx, connessione);
  return false;
}

bool Controlla_Dati_In_Appoggio_QQPP4(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr const char* kNome = "Controlla_Dati_In_Appoggio_QQPP4";
  // The document the share will be committed against: this installation's group and
  // operator with the number, since two operators may number theirs alike. The whole key
  // leads the table's primary index, so each share's look-up is one index seek.
  std::optional<db::Statement> partner;
  try {
    partner = connessione.prepare(
        "SELECT PartnerCodFiscale FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2"
        " AND ProgrGiustificativo = ?3 ORDER BY AnnualitaCif LIMIT 1");
  } catch (...) {
    SegnalaErroreControllo(ctx, kNome);
    return false;
  }
  const auto controllo = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    partner->bindAll({Variant(ComeTesto(riga.field("GrupOpe_VD"))),
                      Variant(ComeTesto(riga.field("Operatore_VD"))),
                      Variant(ComeTesto(riga.field("ProgrGiustificativo_VD")))});
    const Variant trovato = partner->step() ? partner->column(0) : Variant(Null{});
    partner->reset();
    const std::string codice = ConvertiInTesto(trovato, "str");
    if (codice.empty() || dossiers::PartnerRegistrato(connessione, attivita(riga), codice))
      return std::nullopt;
    return rifiuta(ctx, kNome, "Partner non presente per l'attività.");
  };
  return cammina(ctx, connessione, controllo, opzioniQuoteCif(kNome, "ProgrGiustificativo_UT <> '000000'"));
}

bool Controlla_Dati_In_Appoggio_QQPP5(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr const char* kNome = "Controlla_Dati_In_Appoggio_QQPP5";
  if (ctx.NumPraticaFile == kSoloCIF) return true;
  // The management is read at the first CIF pool share: a file without any needs neither
  // the dossier nor the choice.
  std::optional<bool> forfait;
  const auto gestioneForfait = [&]() {
    db::Recordset pratica;
    pratica.open(connessione, "SELECT CodDiret, AnnGest FROM Corsi WHERE NumPratica = ?1 ORDER BY IdAttivita LIMIT 1",
                 {Variant(ctx.NumPraticaFile)});
    if (pratica.eof()) throw RuntimeError(3021, "Pratica " + ctx.NumPraticaFile + " non presente in Corsi");
    const Variant codDiret = pratica.field("CodDiret");
    const int codice = codDiret.isNull() ? 0 : static_cast<int>(codDiret.number());
    const std::string annGest = ComeTesto(pratica.field("AnnGest"));
    pratica.close();
    // The operator's choice counts only as exactly "S".
    return LeggiFlagForfaitCIF(codice, annGest) && LeggiSceltaForfaitOperatore() == "S";
  };
  const auto controllo = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    if (!forfait) forfait = gestioneForfait();
    const Variant annualita = riga.field("AnnualitaCIF");
    if (annualita.isNull()) return std::nullopt;
    const bool annualitaForfait = ComeTesto(annualita) == "0000";
    if (annualitaForfait == *forfait) return std::nullopt;
    return rifiuta(ctx, kNome, "Annualità CIF non coerente con le scelte operate.");
  };
  return cammina(ctx, connessione, controllo, opzioniQuoteCif(kNome, "ProgrGiustificativo_UT = '000000'"));
}

bool Controlla_Dati_In_Appoggio_QQPP6(ContestoImport& ctx, db::Connection& connessione) {
  static constexpr const char* kNome = "Controlla_Dati_In_Appoggio_QQPP6";
  if (ctx.NumPraticaFile == kSoloCIF) return true;
  const auto controllo = [&](const RigaInControllo& riga) -> std::optional<Scarto> {
    if (dossiers::EsisteDelega(connessione, ComeTesto(riga.field("CodVoceSpesa")),
                               ComeTesto(riga.field("CodSottoVoceSpesa")), attivita(riga)))
      return std::nullopt;
    return rifiuta(ctx, kNome, "Delega non presente per sottovoce di spesa e attività.");
  };
  return cammina(ctx, connessione, controllo,
                 opzioniQuoteCif(kNome, "ProgrGiustificativo_UT <> '000000' AND QPdelegata = 'S'"));
}

}  // namespace vordan::import
