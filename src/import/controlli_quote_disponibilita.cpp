// The main check of the staged cost shares: each share tied to its activity and document,
// its codes and its amount checked against what is still available, then the CIF pool
// shares of the activities that may not carry CIF refused.
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cif/documenti_cif.h"
#include "cif/idoneita_cif.h"
#include "core/conversioni.h"
#include "core/resoconti.h"
#include "import/contesto_import.h"
#include "import/copia_indicizzata.h"
#include "import/controlli_quote.h"
#include "import/controllo_appoggio.h"
#include "import/numero_attivita.h"
#include "import/primitive_import.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"

namespace vordan::import {

namespace {

constexpr const char* kNomeDisponibilita = "Controlla_Dati_In_Appoggio_QQPP2";
constexpr const char* kAnnualitaForfait = "0000";

std::string senzaSpazi(std::string_view t) {
  const auto inizio = t.find_first_not_of(' ');
  if (inizio == std::string_view::npos) return {};
  return std::string(t.substr(inizio, t.find_last_not_of(' ') - inizio + 1));
}

bool cifraDecimale(char c) { return c >= '0' && c <= '9'; }

// Whether the text reads as a number, one way on every workstation: an optional sign,
// digits, and at most one "." or "," with digits after it.
bool leggeNumero(std::string_view grezzo) {
  const std::string t = senzaSpazi(grezzo);
  std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  std::size_t cifre = 0;
  bool separatore = false;
  for (; i < t.size(); ++i) {
    if (cifraDecimale(t[i])) {
      ++cifre;
    } else if ((t[i] == '.' || t[i] == ',') && !separatore && cifre > 0 && i + 1 < t.size()) {
      separatore = true;
    } else {
      return false;
    }
  }
  return cifre > 0;
}

// An amount in euro as a whole number of cents, halves to the even cent: stored doubles
// compare as the amounts they stand for (0.1 + 0.2 is 0.30). No amount is nothing.
std::optional<std::int64_t> centesimi(const Variant& valore) {
  if (valore.isNull() || valore.isEmpty()) return std::nullopt;
  double euro = 0;
  if (valore.isNumber()) {
    euro = valore.number();
  } else {
    const std::string t = senzaSpazi(ComeTesto(valore));
    if (!leggeNumero(t)) return std::nullopt;
    std::string conPunto = t;
    for (char& c : conPunto)
      if (c == ',') c = '.';
    euro = text::strtodC(conPunto.c_str(), nullptr);
  }
  if (!std::isfinite(euro)) return std::nullopt;
  return static_cast<std::int64_t>(std::llround(text::Round(euro, 2) * 100));
}

// A staged share's amount: no amount counts as 0, as the commit stores it.
std::int64_t quota(const RigaInControllo& riga) { return centesimi(riga.field("QuotaParteEuro")).value_or(0); }

// The CIF annuality as a year: four digits (blanks around allowed) whose value is
// credible, "0000" being the flat rate. Anything else (empty, too long, a value that only
// reads as 0) would point the share at no pool.
bool annualitaCredibile(const std::string& annualita) {
  if (annualita.size() != 4) return false;
  for (char c : annualita)
    if (!cifraDecimale(c)) return false;
  return ControllaAnnualitaCIF(std::stoi(annualita));
}

// The prepared lookups of the check, each run with its own values.
class Letture {
 public:
  Letture(db::Connection& c, const std::string& pratica, const CopiaIndicizzata& documenti)
      : documenti_(documenti),
        attivita_(c, pratica),
        codici_(c.prepare(
            "SELECT 1 FROM (VociSpesa INNER JOIN VociSpesaDirettiva"
            " ON VociSpesa.CodVoceSpesa = VociSpesaDirettiva.CodVoceSpesa)"
            " INNER JOIN SottoVociSpesa ON VociSpesa.CodVoceSpesa = SottoVociSpesa.CodVoceSpesa"
            " WHERE VociSpesaDirettiva.CodDocumento = ?1 AND VociSpesaDirettiva.AnnoGestione = ?2"
            " AND VociSpesa.CodVoceSpesa = ?3 AND SottoVociSpesa.CodSottoVoceSpesa = ?4 LIMIT 1")),
        // The documents by the key their file gave them, looked up in an indexed copy (the
        // table has no index on that key).
        documento_(c.prepare("SELECT ProgrGiustificativo FROM " + documenti_.nome() +
                             " WHERE GrupOpe_UT = ?1 AND Operatore_UT = ?2"
                             " AND ProgrGiustificativo_UT = ?3 ORDER BY r LIMIT 1")),
        // A share of this installation's own document: its operator leads the key, so the
        // primary index finds it.
        quotaEsistente_(c.prepare(
            "SELECT QuotaParteEuro, RiconosciutoQuotaParte FROM GiustifCorsi WHERE GrupOpe = ?5 AND Operatore = ?6"
            " AND ProgrGiustificativo = ?1 AND IdAttivita = ?2 AND CodVoceSpesa = ?3 AND CodSottoVoceSpesa = ?4"
            " ORDER BY AnnualitaCif LIMIT 1")),
        rimanente_(c.prepare(
            "SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE GrupOpe = ?1 AND Operatore = ?2"
            " AND ProgrGiustificativo = ?3 ORDER BY AnnualitaCif LIMIT 1")),
        // The activity's own directive and year name the CIF item; the item of the row in
        // hand is the usual case, so it is asked first.
        voceCIFPropria_(c.prepare(
            "SELECT 1 FROM Corsi INNER JOIN VociSpesaDirettiva"
            " ON Corsi.AnnGest = VociSpesaDirettiva.AnnoGestione"
            " AND Corsi.CodDiret = VociSpesaDirettiva.CodDocumento"
            " WHERE Corsi.IdAttivita = ?1 AND VociSpesaDirettiva.CodVoceSpesa = ?2"
            " AND VociSpesaDirettiva.CostoIndirettoFunzionamento = 'S' LIMIT 1")),
        voceCIFStaged_(c.prepare(
            "SELECT 1 FROM (Corsi INNER JOIN GiustifCorsi_PROVVI"
            " ON Corsi.IdAttivita = GiustifCorsi_PROVVI.IDAttivita)"
            " INNER JOIN VociSpesaDirettiva ON VociSpesaDirettiva.CodVoceSpesa = GiustifCorsi_PROVVI.CodVoceSpesa"
            " AND Corsi.AnnGest = VociSpesaDirettiva.AnnoGestione"
            " AND Corsi.CodDiret = VociSpesaDirettiva.CodDocumento"
            " WHERE VociSpesaDirettiva.CostoIndirettoFunzionamento = 'S'"
            " AND GiustifCorsi_PROVVI.IDAttivita = ?1 LIMIT 1")),
        // The pool share the import would replace is this installation's own: another
        // operator's share on the same activity, item and year stays, and gives nothing back.
        quotaCIFEsistente_(c.prepare(
            "SELECT QuotaParteEuro, RiconosciutoQuotaParte FROM GiustifCorsi WHERE GrupOpe = ?6 AND Operatore = ?7"
            " AND ProgrGiustificativo = ?1 AND IdAttivita = ?2 AND CodVoceSpesa = ?3 AND CodSottoVoceSpesa = ?4"
            " AND AnnualitaCif = ?5")),
        // The pool of the year is the row its recomputation keeps, of whichever operator.
        pool_(c.prepare(
            "SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = ?1"
            " AND AnnualitaCif = ?2 ORDER BY rowid LIMIT 1")) {}

  // The first `N` columns of the first row `s` finds with `valori` bound from ?1 on, or
  // nothing when it finds no row. The values are bound one by one and the row kept in
  // place: a look-up runs several times for every staged share.
  template <std::size_t N, typename... Valori>
  static std::optional<std::array<Variant, N>> primaRiga(db::Statement& s, const Valori&... valori) {
    int indice = 0;
    (s.bind(++indice, Variant(valori)), ...);
    std::optional<std::array<Variant, N>> riga;
    if (s.step()) {
      riga.emplace();
      for (std::size_t i = 0; i < N; ++i) (*riga)[i] = s.column(static_cast<int>(i));
    }
    s.reset();
    return riga;
  }
  // Whether `s` finds a row with `valori`.
  template <typename... Valori>
  static bool trova(db::Statement& s, const Valori&... valori) {
    return primaRiga<0>(s, valori...).has_value();
  }

  const CopiaIndicizzata& documenti_;
  AttivitaDellaPratica attivita_;
  db::Statement codici_, documento_, quotaEsistente_, rimanente_;
  db::Statement voceCIFPropria_, voceCIFStaged_, quotaCIFEsistente_, pool_;
};

// What is known of the share the import would overwrite: its amount and what was
// already recognised of it, both in cents (0 when it has none).
struct Esistente {
  std::optional<std::int64_t> quota;
  std::int64_t riconosciuto = 0;
};

Esistente esistente(const std::optional<std::array<Variant, 2>>& riga) {
  Esistente e;
  if (!riga) return e;
  e.quota = centesimi((*riga)[0]);
  e.riconosciuto = centesimi((*riga)[1]).value_or(0);
  return e;
}

class ControlloQuote {
 public:
  ControlloQuote(ContestoImport& ctx, db::Connection& c, const CopiaIndicizzata& documenti)
      : ctx_(ctx), letture_(c, ctx.NumPraticaFile, documenti) {}

  std::optional<Scarto> operator()(RigaInControllo& riga) {
    return ComeTesto(riga.field("ProgrGiustificativo_UT")) == DocumentoPoolCIF ? quotaPoolCIF(riga)
                                                                           : quotaOrdinaria(riga);
  }

 private:
  // The activity of the share in this dossier, its id written into the row.
  std::optional<long long> attivita(RigaInControllo& riga, bool poolCIF) {
    // Of a multi-operator directive the activity number carries its operator: an ordinary
    // share may give the bare number or the full form, a CIF pool share the bare number.
    std::string numero = ComeTesto(riga.field("ProgrAttivita"));
    const bool composto = ctx_.DirettivaMultiOpFile && (poolCIF || leggeNumero(numero));
    if (composto) numero = ComeTesto(riga.field("GrupOpe_Att")) + ComeTesto(riga.field("Operatore_Att")) + "-" + numero;
    // The text the file gives, or else the numbers our export writes for it ("00301" is
    // written 301, "A1234-7" A, 1234, 7).
    const Variant id = letture_.attivita_.cerca(
        riga.field("GrupOpe_VD"), riga.field("Operatore_VD"), riga.field("AnnoInizio"), numero,
        riga.field("ProgrAccorp"), riga.field("AnnGest"),
        [&] {
          return NumeroDellaQuota(riga.field("GrupOpe_VD"), riga.field("Operatore_VD"), riga.field("GrupOpe_Att"),
                                  riga.field("Operatore_Att"), riga.field("ProgrAttivita"), composto,
                                  ctx_.DirettivaMultiOpFile);
        },
        ctx_.DirettivaMultiOpFile);
    if (id.isNull()) return std::nullopt;
    riga.setField("IDAttivita", id);
    return static_cast<long long>(id.number());
  }

  std::optional<Scarto> quotaOrdinaria(RigaInControllo& riga) {
    const std::int64_t importo = quota(riga);
    if (importo < 0) return Scarto{"", "Importo quota parte negativo."};
    if (!codiciValidi(riga.field("CodVoceSpesa"), riga.field("CodSottoVoceSpesa")))
      return Scarto{"", "Codici spesa errati."};
    const auto id = attivita(riga, false);
    if (!id) return Scarto{"", "Quota parte su corso non presente"};

    const auto documento = Letture::primaRiga<1>(letture_.documento_, riga.field("GrupOpe_UT"),
                                                 riga.field("Operatore_UT"), riga.field("ProgrGiustificativo_UT"));
    if (!documento) return Scarto{"", "Quota parte su giustificativo non presente"};
    const Variant numero = (*documento)[0];
    // Written with the row's outcome, together with its activity.
    riga.setField("ProgrGiustificativo_VD", numero);

    const Esistente e = esistente(Letture::primaRiga<2>(letture_.quotaEsistente_, numero, *id,
                                                        riga.field("CodVoceSpesa"), riga.field("CodSottoVoceSpesa"),
                                                        riga.field("GrupOpe_VD"), riga.field("Operatore_VD")));
    // The remaining amount is that of this installation's document: one committed under
    // the file's key for another operator is no document of ours to share out.
    const auto residuo =
        Letture::primaRiga<1>(letture_.rimanente_, riga.field("GrupOpe_VD"), riga.field("Operatore_VD"), numero);
    if (!residuo) return Scarto{"", "Quota parte su giustificativo non presente"};
    const std::optional<std::int64_t> rimanente = centesimi((*residuo)[0]);

    if (e.quota) {
      // The share replaced gives its own amount back to the document.
      if (rimanente && importo > *rimanente + *e.quota) return Scarto{"", "Importo quota parte > disponibilità"};
      if (importo < e.riconosciuto) return Scarto{"", "Importo quota parte < Importo già Riconosiuto"};
    } else if (rimanente && *rimanente + 1 < importo) {
      MsgDebug("SCOMMENTARE Temp2 = Temp2 - ImportoQQPPimportabili(rset_Provv.Fields('ProgrGiustificativo_VD'), "
               "rset_Provv.Fields('NUM_RIGA'))");
      return Scarto{"QuotaParteEuro", "Importo quota > disponibilità"};
    }
    return std::nullopt;
  }

  std::optional<Scarto> quotaPoolCIF(RigaInControllo& riga) {
    riga.setField("ProgrGiustificativo_VD", DocumentoPoolCIF);
    const auto id = attivita(riga, true);
    // The staged shares are read below: this one's activity must be there.
    riga.update();
    if (!id) return Scarto{"", "Quota parte su corso non presente"};
    // The CIF item may also come from another staged share of the activity.
    if (!Letture::trova(letture_.voceCIFPropria_, *id, riga.field("CodVoceSpesa")) &&
        !Letture::trova(letture_.voceCIFStaged_, *id))
      return Scarto{"", "Codici spesa errati per CIF."};
    const std::string annualita = senzaSpazi(ComeTesto(riga.field("AnnualitaCif")));
    if (!annualitaCredibile(annualita)) return Scarto{"", "Annualità CIF non credibile."};

    const Esistente e = esistente(Letture::primaRiga<2>(letture_.quotaCIFEsistente_, DocumentoPoolCIF, *id,
                                                        riga.field("CodVoceSpesa"), riga.field("CodSottoVoceSpesa"),
                                                        riga.field("AnnualitaCif"), riga.field("GrupOpe_VD"),
                                                        riga.field("Operatore_VD")));
    const bool forfait = annualita == kAnnualitaForfait;
    if (forfait)
      CreaGiustificativoForfaitCIF();
    else
      RicalcolaCIFSede(annualita);
    // A year without a pool (no document in the database at all) has nothing to share.
    const auto pool = Letture::primaRiga<1>(letture_.pool_, DocumentoPoolCIF, riga.field("AnnualitaCif"));
    const std::optional<std::int64_t> disponibile = pool ? centesimi((*pool)[0]) : std::optional<std::int64_t>(0);

    const std::int64_t importo = quota(riga);
    if (disponibile && *disponibile - importo + e.quota.value_or(0) < 0) {
      // The flat-rate document is capped elsewhere: here a share beyond it passes.
      if (forfait) return std::nullopt;
      return Scarto{"", "Importo quota parte > disponibilità CIF."};
    }
    if (importo < e.riconosciuto) return Scarto{"", "Importo quota parte < Importo già Riconosiuto"};
    return std::nullopt;
  }

  // Whether the directive and year of the file have the item and sub-item: asked once per
  // pair of codes (the same few pairs come back on every share), each value kept apart by
  // its kind as the engine compares it.
  bool codiciValidi(const Variant& voce, const Variant& sottoVoce) {
    const auto tipo = [](const Variant& v) { return v.isString() ? "s" : v.isNumber() ? "n" : "o"; };
    const std::string chiave =
        tipo(voce) + ComeTesto(voce) + '\x1f' + tipo(sottoVoce) + ComeTesto(sottoVoce);
    const auto noto = codici_.find(chiave);
    if (noto != codici_.end()) return noto->second;
    const bool validi =
        Letture::trova(letture_.codici_, ctx_.CodDiretFile, std::to_string(ctx_.AnnGestFile), voce, sottoVoce);
    codici_.emplace(chiave, validi);
    return validi;
  }

  ContestoImport& ctx_;
  Letture letture_;
  std::unordered_map<std::string, bool> codici_;
};

// The CIF pool shares left standing, by activity: an activity that may not carry CIF has
// every one of them refused, after asking once. False when the user blocked the import.
bool attivitaSenzaCIF(ContestoImport& ctx, db::Connection& connessione) {
  std::vector<long long> ids;
  {
    db::Recordset attivita;
    attivita.open(connessione,
                  "SELECT DISTINCT IDAttivita FROM GiustifCorsi_PROVVI WHERE ProgrGiustificativo_UT = ?1"
                  " AND ERRORE IS NULL AND IDAttivita IS NOT NULL ORDER BY IDAttivita",
                  {DocumentoPoolCIF});
    for (; !attivita.eof(); attivita.moveNext())
      ids.push_back(static_cast<long long>(attivita.field("IDAttivita").number()));
  }
  const std::string messaggio = "L'attività non prevede CIF.";
  for (const long long id : ids) {
    if (!AttivitaSenzaCIF(static_cast<long>(id))) continue;
    if (ctx.gFermaSuErrore) {
      ctx.gMessaggioImport = "Per l'attività " + std::to_string(id) + " si è verificato il \r\nseguente errore:\r\n\r\n" +
                             messaggio + "\r\n\r\n";
      ctx.gChiamanteSelCorsoQP = "Messaggi Errore.";
      if (ctx.MostraOpzioniImport) ctx.MostraOpzioniImport(ctx);
      if (ctx.gMessaggioImport == BloccaImport) return false;
    }
    connessione.execute(
        "UPDATE GiustifCorsi_PROVVI SET ERRORE = ?1 WHERE ProgrGiustificativo_UT = ?2 AND IDAttivita = ?3",
        {messaggio, DocumentoPoolCIF, id});
  }
  return true;
}

}  // namespace

bool Controlla_Dati_In_Appoggio_QQPP2(ContestoImport& ctx, db::Connection& connessione,
                                      const CopiaIndicizzata& documenti) {
  std::optional<ControlloQuote> controllo;
  try {
    controllo.emplace(ctx, connessione, documenti);
  } catch (...) {
    SegnalaErroreControllo(ctx, kNomeDisponibilita);
    return false;
  }
  if (!ControllaRigheAppoggio(ctx, connessione, "GiustifCorsi_PROVVI",
                              [&controllo](RigaInControllo& riga) { return (*controllo)(riga); },
                              OpzioniQuote(kNomeDisponibilita, true)))
    return false;
  try {
    return attivitaSenzaCIF(ctx, connessione);
  } catch (...) {
    SegnalaErroreControllo(ctx, kNomeDisponibilita);
    return false;
  }
}

}  // namespace vordan::import
