#include "import/controlli_quote.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/conversioni.h"
#include "import/contesto_import.h"
#include "import/copia_indicizzata.h"
#include "import/controllo_appoggio.h"
#include "import/numero_attivita.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

namespace vordan::import {

namespace {

constexpr const char* kQuote = "GiustifCorsi_PROVVI";

// Whether the prepared lookup finds at least one row for these values.
bool trova(db::Statement& lettura, const std::vector<Variant>& valori) {
  lettura.bindAll(valori);
  const bool trovata = lettura.step();
  lettura.reset();
  return trovata;
}

}  // namespace

OpzioniControllo OpzioniQuote(const char* nome, bool tutte) {
  OpzioniControllo opzioni;
  opzioni.nome = nome;
  opzioni.chiave = ChiaveQuotaImport;
  // The key and the references, then what the second check ties and measures.
  opzioni.colonne = {"GrupOpe_UT",  "Operatore_UT", "ProgrGiustificativo_UT", "GrupOpe_Att",    "Operatore_Att",
                     "GrupOpe_VD",  "Operatore_VD", "IDAttivita",             "CodVoceSpesa",   "CodSottoVoceSpesa"};
  if (tutte)
    for (const char* colonna : {"ProgrAttivita", "AnnoInizio", "ProgrAccorp", "AnnGest", "QuotaParteEuro",
                                "ProgrGiustificativo_VD", "AnnualitaCif"})
      opzioni.colonne.emplace_back(colonna);
  return opzioni;
}

std::unique_ptr<CopiaIndicizzata> DocumentiDelFile(db::Connection& connessione) {
  return std::make_unique<CopiaIndicizzata>(
      connessione, "DocumentiDelFile", "ElencoGiustif",
      std::vector<std::string>{"GrupOpe_UT", "Operatore_UT", "ProgrGiustificativo_UT", "ProgrGiustificativo"}, 3,
      CondividonoUnValore(kQuote, {"ProgrGiustificativo_UT"}), std::vector<Variant>{},
      CopiaIndicizzata::Rinfresco::SecondoCondizione,
      CopiaIndicizzata::Indice::Coprente);
}

std::string ChiaveQuotaImport(const RigaInControllo& riga) {
  return ComeTesto(riga.field("GrupOpe_UT")) + " - " + ComeTesto(riga.field("Operatore_UT")) + " - " +
         ComeTesto(riga.field("ProgrGiustificativo_UT")) + " - " + ComeTesto(riga.field("IDAttivita")) + " - " +
         ComeTesto(riga.field("CodVoceSpesa")) + " - " + ComeTesto(riga.field("CodSottoVoceSpesa"));
}

namespace {

constexpr const char* kNomeRiferimenti = "Controlla_Dati_In_Appoggio_QQPP1";

// The copy of the documents, or nothing after a failure reported under `nome`.
std::unique_ptr<CopiaIndicizzata> copiaDocumenti(ContestoImport& ctx, db::Connection& connessione, const char* nome) {
  try {
    return DocumentiDelFile(connessione);
  } catch (...) {
    SegnalaErroreControllo(ctx, nome);
    return nullptr;
  }
}

}  // namespace

bool Controlla_Dati_In_Appoggio_QQPP1(ContestoImport& ctx, db::Connection& connessione) {
  const auto documenti = copiaDocumenti(ctx, connessione, kNomeRiferimenti);
  return documenti && Controlla_Dati_In_Appoggio_QQPP1(ctx, connessione, *documenti);
}

bool Controlla_Dati_In_Appoggio_QQPP2(ContestoImport& ctx, db::Connection& connessione) {
  const auto documenti = copiaDocumenti(ctx, connessione, "Controlla_Dati_In_Appoggio_QQPP2");
  return documenti && Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione, *documenti);
}

bool Controlla_Dati_In_Appoggio_QQPP1e2(ContestoImport& ctx, db::Connection& connessione,
                                        const std::function<void()>& traIDue) {
  const auto documenti = copiaDocumenti(ctx, connessione, kNomeRiferimenti);
  if (!documenti || !Controlla_Dati_In_Appoggio_QQPP1(ctx, connessione, *documenti)) return false;
  if (traIDue) traIDue();
  return Controlla_Dati_In_Appoggio_QQPP2(ctx, connessione, *documenti);
}

bool Controlla_Dati_In_Appoggio_QQPP1(ContestoImport& ctx, db::Connection& connessione,
                                      const CopiaIndicizzata& documenti) {
  static constexpr const char* kNome = kNomeRiferimenti;
  std::optional<db::Statement> documento, attivitaAltrui, attivitaProprie;
  try {
  // The document as an import committed it: the key it had in its file, looked up in an
  // indexed copy (the table has no index on it).
  documento = connessione.prepare("SELECT 1 FROM " + documenti.nome() +
                                  " WHERE GrupOpe_UT = ?1 AND Operatore_UT = ?2"
                                  " AND ProgrGiustificativo_UT = ?3 LIMIT 1");
  // Any activity of another operator: of a directive shared by several operators, its
  // ProgrAttivita begins with that operator's group, code and "-".
  attivitaAltrui = connessione.prepare(
      "SELECT 1 FROM Corsi WHERE substr(ProgrAttivita, 1, length(?1)) = ?1 COLLATE NOCASE LIMIT 1");
  attivitaProprie = connessione.prepare("SELECT 1 FROM Corsi WHERE GrupOpe = ?1 AND Operatore = ?2 LIMIT 1");
  } catch (...) {
    SegnalaErroreControllo(ctx, kNome);
    return false;
  }

  // Whether an operator has activities is asked once per operator, not once per share.
  std::map<std::string, bool> altrui, altruiPerNumero, proprie;
  const auto ricorda = [](std::map<std::string, bool>& memoria, db::Statement& lettura,
                          const std::vector<Variant>& valori, const std::string& chiave) {
    const auto nota = memoria.find(chiave);
    if (nota != memoria.end()) return nota->second;
    return memoria[chiave] = trova(lettura, valori);
  };

  // Or one whose ProgrAttivita the export writes with that group and code: the file
  // carries them as numbers ("B00012-010" goes out as B, 12).
  const auto perNumero = [&](const RigaInControllo& riga, const std::string& chiave) {
    const auto nota = altruiPerNumero.find(chiave);
    if (nota != altruiPerNumero.end()) return nota->second;
    return altruiPerNumero[chiave] =
               OperatoreConAttivita(connessione, riga.field("GrupOpe_Att"), riga.field("Operatore_Att"));
  };

  const auto controllo = [&](RigaInControllo& riga) -> std::optional<Scarto> {
    if (ComeTesto(riga.field("ProgrGiustificativo_UT")) == DocumentoPoolCIF) return std::nullopt;
    if (!trova(*documento, {riga.field("GrupOpe_UT"), riga.field("Operatore_UT"),
                           riga.field("ProgrGiustificativo_UT")}))
      return Scarto{"ProgrGiust_UT", "Giustificativo non presente."};

    // Compared as the values stand: a missing value settles nothing, and the share counts
    // as one of this installation's operator.
    const auto diverso = [&riga](const char* file, const char* installazione) {
      const Variant a = riga.field(file);
      const Variant b = riga.field(installazione);
      return !a.isNull() && !b.isNull() && ComeTesto(a) != ComeTesto(b);
    };
    const bool altroOperatore = diverso("GrupOpe_Att", "GrupOpe_VD") || diverso("Operatore_Att", "Operatore_VD");
    const std::string prefisso = ComeTesto(riga.field("GrupOpe_Att")) + ComeTesto(riga.field("Operatore_Att")) + "-";
    const bool trovata =
        altroOperatore
            ? ricorda(altrui, *attivitaAltrui, {prefisso}, prefisso) || perNumero(riga, prefisso)
            : ricorda(proprie, *attivitaProprie, {riga.field("GrupOpe_UT"), riga.field("Operatore_UT")},
                      ComeTesto(riga.field("GrupOpe_UT")) + "\n" + ComeTesto(riga.field("Operatore_UT")));
    if (!trovata) return Scarto{"IDAttivita", "Quota parte su corso non presente."};
    return std::nullopt;
  };

  return ControllaRigheAppoggio(ctx, connessione, kQuote, controllo, OpzioniQuote(kNome, false));
}

}  // namespace vordan::import
