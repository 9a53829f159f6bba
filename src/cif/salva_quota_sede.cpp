#include "cif/salva_quota_sede.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/conversioni.h"
#include "core/resoconti.h"
#include "cif/documenti_cif.h"
#include "platform/db/connection.h"
#include "platform/forms/hourglass.h"
#include "platform/forms/runtime.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"
#include "platform/text/trim.h"

namespace vordan::cif {

namespace {

constexpr const char* FormatoEuro = "###,##0.00";
constexpr const char* FormatoLire = "###,###,###,##0";
constexpr const char* CRLF = "\r\n";

std::string trimmed(const std::string& s) { return std::string(text::trimBlanks(s)); }

// A box's text as a number, the way the run time reads it ("1.234,50"); nothing when
// the box is empty or holds no number.
std::optional<double> numeroBox(const std::string& testo) {
  const std::string t = trimmed(testo);
  if (t.empty()) return std::nullopt;
  return text::parseNumber(t);
}

// A Double written into a message as the run time converts it: regional separator, no
// grouping, as many decimals as it has.
// An amount in euro inside a message: thousands grouped and two decimals.
std::string euroNelTesto(double valore) { return text::Format(valore, FormatoEuro); }

// Two amounts that differ by less than half a cent are the same amount: a box shows cents.
bool stessoImporto(double a, double b) { return std::fabs(a - b) < 0.005; }

// A refusal not shown yet: the checks inside the transaction answer it, and the box is
// shown once the transaction is over.
struct Rifiuto {
  EsitoQuotaSede esito;
  forms::Icon icona = forms::Icon::Critical;
};

Rifiuto rifiuto(std::string messaggio, std::string titolo, std::string controllo = {},
                forms::Icon icona = forms::Icon::Critical) {
  Rifiuto r;
  r.esito.stato = EsitoQuotaSede::Stato::Rifiutato;
  r.esito.messaggio = std::move(messaggio);
  r.esito.titolo = std::move(titolo);
  r.esito.controllo = std::move(controllo);
  r.icona = icona;
  return r;
}

Rifiuto conflitto() {
  Rifiuto r;
  r.esito.stato = EsitoQuotaSede::Stato::Conflitto;
  return r;
}

Rifiuto fatto(long contatore) {
  Rifiuto r;
  r.esito.contatore = contatore;
  return r;
}

// Shows what the unit of work answered and hands it back to the window.
EsitoQuotaSede mostra(const Rifiuto& r) {
  if (r.esito.stato == EsitoQuotaSede::Stato::Rifiutato)
    forms::MsgBox(r.esito.messaggio, forms::Buttons::OK, r.icona, r.esito.titolo);
  else if (r.esito.stato == EsitoQuotaSede::Stato::Conflitto)
    MostraConflittoSalvataggio();
  return r.esito;
}

const char* controlloImporto(const DatiQuotaSede& d) {
  return d.valuta == "LIRE" ? "txt_importo" : "txt_importoEuro";
}

bool voceEoQ(const std::string& voce) { return voce == "e" || voce == "q"; }

// Sub-item 31 of items e and q is closed to head-office shares: no new share goes there,
// and a share may be changed to it only when it already stood on item e or sub-item 31.
std::optional<Rifiuto> controllaSottovoce31(const DatiQuotaSede& d) {
  if (d.modalita == ModoSedeModifica)
    MsgDebug("valutare se è il caso di adeguarlo alla voce CIF q");
  if (d.codSottoVoce != "31" || !voceEoQ(d.codVoce)) return std::nullopt;
  if (d.modalita == ModoSedeInserzione)
    return rifiuto(MsgSottovoce31Inserimento, TitoloVoceNonSelezionabile, {},
                   forms::Icon::Information);
  if (d.modalita == ModoSedeModifica && d.codVoceIniziale != "e" &&
      d.codSottoVoceIniziale != "31")
    return rifiuto(MsgSottovoce31Modifica, TitoloVoceNonSelezionabile, {},
                   forms::Icon::Information);
  return std::nullopt;
}

// What the pool of the year has left, recomputed inside the caller's transaction so that
// shares saved meanwhile by other workstations count.
double disponibilitaPool(db::Connection& conn, const std::string& annualita) {
  RicalcolaCIFSede(annualita);
  const Variant v = conn.scalar(
      "SELECT ImportoParzialeEuro FROM ElencoGiustif WHERE ProgrGiustificativo = '000000'"
      " AND AnnualitaCif = ?1 ORDER BY rowid LIMIT 1",
      {annualita});
  return v.isNull() ? 0.0 : v.number();
}

// Another share of the document on the same item, sub-item and year (the share being
// changed excluded).
bool esisteAltraQuota(db::Connection& conn, const DatiQuotaSede& d, long esclusa) {
  return !conn.scalar("SELECT Contatore FROM GiustifSede WHERE GrupOpe = ?1 AND Operatore = ?2"
                      " AND ProgrGiustificativo = ?3 AND CodVoceSpesa = ?4"
                      " AND CodSottoVoceSpesa = ?5 AND AnnualitaCif = ?6 AND Contatore <> ?7",
                      {d.grupOpe, trimmed(d.operatore), d.progrGiustificativo, d.codVoce,
                       d.codSottoVoce, d.annualitaCIF, esclusa})
              .isNull();
}

// The head-office share of the credit note's invoice on the same item and sub-item; a
// share of the same CIF year is preferred when the invoice has several.
std::optional<double> quotaFatturaDellaNota(db::Connection& conn, const DatiQuotaSede& d) {
  const Variant v = conn.scalar(
      "SELECT GiustifSede.QuotaParteEuro FROM ElencoGiustif AS Nota"
      " INNER JOIN ElencoGiustif AS Fattura ON Fattura.NumFattura = Nota.NumFatturaAcc"
      "   AND Fattura.Data = Nota.DataFatturaAcc"
      "   AND Fattura.Riferimento_CodFisc = Nota.CodFiscFatturaAcc"
      "   AND Fattura.GrupOpe = Nota.GrupOpe AND Fattura.Operatore = Nota.Operatore"
      " INNER JOIN GiustifSede ON GiustifSede.ProgrGiustificativo = Fattura.ProgrGiustificativo"
      "   AND GiustifSede.Operatore = Fattura.Operatore AND GiustifSede.GrupOpe = Fattura.GrupOpe"
      " WHERE Nota.GrupOpe = ?1 AND Nota.Operatore = ?2 AND Nota.ProgrGiustificativo = ?3"
      "   AND GiustifSede.CodVoceSpesa = ?4 AND GiustifSede.CodSottoVoceSpesa = ?5"
      " ORDER BY (GiustifSede.AnnualitaCif = ?6) DESC, GiustifSede.Contatore LIMIT 1",
      {d.grupOpe, trimmed(d.operatore), d.progrGiustificativo, d.codVoce, d.codSottoVoce,
       d.annualitaCIF});
  if (v.isNull()) {
    // A share without an amount still is a share: it allows nothing above 0.
    const bool esiste = !conn.scalar(
        "SELECT 1 FROM ElencoGiustif AS Nota"
        " INNER JOIN ElencoGiustif AS Fattura ON Fattura.NumFattura = Nota.NumFatturaAcc"
        "   AND Fattura.Data = Nota.DataFatturaAcc"
        "   AND Fattura.Riferimento_CodFisc = Nota.CodFiscFatturaAcc"
        "   AND Fattura.GrupOpe = Nota.GrupOpe AND Fattura.Operatore = Nota.Operatore"
        " INNER JOIN GiustifSede ON GiustifSede.ProgrGiustificativo = Fattura.ProgrGiustificativo"
        "   AND GiustifSede.Operatore = Fattura.Operatore AND GiustifSede.GrupOpe = Fattura.GrupOpe"
        " WHERE Nota.GrupOpe = ?1 AND Nota.Operatore = ?2 AND Nota.ProgrGiustificativo = ?3"
        "   AND GiustifSede.CodVoceSpesa = ?4 AND GiustifSede.CodSottoVoceSpesa = ?5",
        {d.grupOpe, trimmed(d.operatore), d.progrGiustificativo, d.codVoce, d.codSottoVoce})
                               .isNull();
    if (!esiste) return std::nullopt;
    return 0.0;
  }
  return v.number();
}

struct RigaDocumento {
  double rimanenteEuro = 0;
  double rimanenteLire = 0;
};

std::optional<RigaDocumento> leggiDocumento(db::Connection& conn, const std::string& grupOpe,
                                            const std::string& operatore,
                                            const std::string& progr) {
  auto q = conn.prepare(
      "SELECT ImportoParzialeEuro, ImportoParziale FROM ElencoGiustif WHERE GrupOpe = ?1"
      " AND Operatore = ?2 AND ProgrGiustificativo = ?3 ORDER BY AnnualitaCif LIMIT 1");
  q.bindAll({grupOpe, trimmed(operatore), progr});
  if (!q.step()) return std::nullopt;
  RigaDocumento r;
  r.rimanenteEuro = q.column(0).isNull() ? 0.0 : q.column(0).number();
  r.rimanenteLire = q.column(1).isNull() ? 0.0 : q.column(1).number();
  return r;
}

void scriviDocumento(db::Connection& conn, const std::string& grupOpe,
                     const std::string& operatore, const std::string& progr, double euro,
                     double lire) {
  conn.execute("UPDATE ElencoGiustif SET ImportoParzialeEuro = ?4, ImportoParziale = ?5"
               " WHERE GrupOpe = ?1 AND Operatore = ?2 AND ProgrGiustificativo = ?3",
               {grupOpe, trimmed(operatore), progr, euro, lire});
}

// A remaining amount written as computed, or as 0 in both currencies when the share
// would take it below nothing (`valore` is the figure that decides).
void scriviRimanenza(db::Connection& conn, const DatiQuotaSede& d, double valore, double euro,
                     double lire) {
  if (valore >= 0)
    scriviDocumento(conn, d.grupOpe, d.operatore, d.progrGiustificativo, euro, lire);
  else
    scriviDocumento(conn, d.grupOpe, d.operatore, d.progrGiustificativo, 0, 0);
}

// The number a value shows with "###,##0.00", read back: two decimals, a half away from 0.
double alCentesimoMostrato(double valore) {
  return text::parseNumber(text::Format(valore, FormatoEuro)).value_or(0.0);
}

// The stored remaining amount must still be the one the window showed: otherwise another
// workstation changed the document and the user has to see it first.
bool documentoCambiato(const RigaDocumento& riga, const DatiQuotaSede& d) {
  const auto mostrato = numeroBox(d.quotaRimanenteEuro);
  return mostrato && !stessoImporto(riga.rimanenteEuro, *mostrato);
}

struct Importi {
  double euro = 0;
  double lire = 0;
};

Rifiuto inserisci(db::Connection& conn, const DatiQuotaSede& d, const Importi& imp) {
  const bool lire = d.valuta == "LIRE";
  const double rimanenteMostrato =
      numeroBox(lire ? d.quotaRimanente : d.quotaRimanenteEuro).value_or(0.0);
  if (rimanenteMostrato < (lire ? imp.lire : imp.euro))
    return rifiuto(MsgSedeQuotaRimanente, TitoloVerificaDatiSedeD, controlloImporto(d));

  const auto riga = leggiDocumento(conn, d.grupOpe, d.operatore, d.progrGiustificativo);
  if (!riga || documentoCambiato(*riga, d)) return conflitto();
  const double r = riga->rimanenteEuro - imp.euro;
  scriviRimanenza(conn, d, r, r, text::Round(r * LirePerEuro, 0));

  conn.execute(
      "INSERT INTO GiustifSede (GrupOpe, Operatore, ProgrGiustificativo, CodVoceSpesa,"
      " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      {d.grupOpe, trimmed(d.operatore), d.progrGiustificativo, d.codVoce, d.codSottoVoce,
       imp.euro, d.annualitaCIF});
  // The row just inserted, by its own id: the document may hold shares on the same item
  // and sub-item in other years or of other operators.
  const Variant contatore = conn.scalar("SELECT Contatore FROM GiustifSede WHERE rowid = ?1",
                                        {static_cast<long long>(conn.lastInsertRowId())});
  return fatto(static_cast<long>(contatore.number()));
}

Rifiuto modifica(db::Connection& conn, const DatiQuotaSede& d, const Importi& imp, double D) {
  const bool lire = d.valuta == "LIRE";
  if (lire) {
    const double massimo = numeroBox(d.quotaRimanente).value_or(0.0) + d.quotaIniziale;
    if (massimo < imp.lire)
      return rifiuto(MessaggioOltreRimanenteLire(massimo), TitoloVerificaDatiSedeD,
                     "txt_importo");
  } else {
    const double massimo = numeroBox(d.quotaRimanenteEuro).value_or(0.0) + d.quotaInizialeEuro;
    if (massimo < imp.euro)
      return rifiuto(MessaggioOltreRimanenteEuro(massimo), TitoloVerificaDatiSedeD,
                     "txt_importoEuro");
  }
  const auto tipo = text::parseNumber(trimmed(d.codTipoGiustif));
  if (tipo.value_or(0) != 4 && imp.euro + D - d.quotaInizialeEuro < 0)
    return rifiuto(MessaggioRiduzioneOltrePool(d.quotaInizialeEuro - D),
                   TitoloSuperataDisponibilita, "txt_importoEuro");

  // The share must still be there with the amount the change began from.
  const Variant memorizzata = conn.scalar(
      "SELECT QuotaParteEuro FROM GiustifSede WHERE Contatore = ?1", {d.contatore});
  if (memorizzata.isNull() ||
      !stessoImporto(text::Round(memorizzata.number(), 2), d.quotaInizialeEuro))
    return conflitto();
  // Moving the share onto an item and sub-item where the document already has a share of
  // the year would make two rows of one key.
  if (esisteAltraQuota(conn, d, d.contatore))
    return rifiuto(MessaggioQuotaEsistente(d.annualitaCIF, d.testoVoce, d.testoSottoVoce),
                   TitoloVerificaDatiSede, d.voceAbilitata ? "CmbVocediSpesa" : "");

  const auto riga = leggiDocumento(conn, d.grupOpe, d.operatore, d.progrGiustificativo);
  if (!riga || documentoCambiato(*riga, d)) return conflitto();
  if (lire) {
    const double x = riga->rimanenteLire + d.quotaIniziale - imp.lire;
    scriviRimanenza(conn, d, x, alCentesimoMostrato(x / LirePerEuro), x);
  } else {
    const double y = alCentesimoMostrato(riga->rimanenteEuro + d.quotaInizialeEuro - imp.euro);
    scriviRimanenza(conn, d, y, y, text::Round(y * LirePerEuro, 2));
  }
  conn.execute(
      "UPDATE GiustifSede SET GrupOpe = ?2, Operatore = ?3, ProgrGiustificativo = ?4,"
      " CodVoceSpesa = ?5, CodSottoVoceSpesa = ?6, QuotaParteEuro = ?7 WHERE Contatore = ?1",
      {d.contatore, d.grupOpe, trimmed(d.operatore), d.progrGiustificativo, d.codVoce,
       d.codSottoVoce, imp.euro});
  return fatto(d.contatore);
}

// The checks that read the database, and the writes: one unit of work.
Rifiuto eseguiSalvataggio(db::Connection& conn, const DatiQuotaSede& d) {
  db::Transaction tx(conn);
  const double D = disponibilitaPool(conn, d.annualitaCIF);
  const bool inserzione = d.modalita == ModoSedeInserzione;

  if (inserzione && esisteAltraQuota(conn, d, 0))
    return rifiuto(MessaggioQuotaEsistente(d.annualitaCIF, d.testoVoce, d.testoSottoVoce),
                   TitoloVerificaDatiSede, d.voceAbilitata ? "CmbVocediSpesa" : "");

  const bool nota = trimmed(d.codTipoGiustif) == "4";
  const auto euro = numeroBox(d.importoEuro);
  if (nota) {
    const auto f = quotaFatturaDellaNota(conn, d);
    if (!f) return rifiuto(MsgNotaSedeSenzaFattura, TitoloVerificaDatiSede);
    if (euro && *euro > *f)
      return rifiuto(MessaggioNotaOltreFattura(*f), TitoloVerificaDatiSedeD, "txt_importoEuro");
  }
  if (!euro) return rifiuto(MsgImportoSedeMancante, TitoloVerificaDatiSede, controlloImporto(d));
  // In euro entry the lire box follows the euro amount: an amount worth less than half a
  // lira shows "0" there.
  const std::string lireMostrate =
      d.valuta == "EURO" ? text::Format(*euro * LirePerEuro, FormatoLire) : trimmed(d.importoLire);
  if (trimmed(d.importoLire) == "0" || lireMostrate == "0" || *euro == 0)
    return rifiuto(MsgImportoSedeZero, TitoloVerificaDatiSede, controlloImporto(d));

  const double quotaInizialeEuro = inserzione ? 0.0 : d.quotaInizialeEuro;
  if (nota && D + quotaInizialeEuro - *euro < 0)
    return rifiuto(MessaggioNotaOltrePool(D + quotaInizialeEuro), TitoloVerificaDatiSedeD);

  Importi imp;
  imp.euro = *euro;
  imp.lire = numeroBox(d.importoLire).value_or(text::Round(*euro * LirePerEuro, 0));

  Rifiuto esito;
  if (inserzione) {
    esito = inserisci(conn, d, imp);
  } else if (d.modalita == ModoSedeModifica) {
    DatiQuotaSede m = d;
    m.quotaInizialeEuro = quotaInizialeEuro;
    esito = modifica(conn, m, imp, D);
  } else {
    return fatto(0);  // browsing: nothing to save
  }
  if (esito.esito.stato != EsitoQuotaSede::Stato::Fatto) return esito;  // rolled back
  RicalcolaCIFSede(d.annualitaCIF);
  tx.commit();
  return esito;
}

}  // namespace

std::string MessaggioQuotaEsistente(const std::string& annualita, const std::string& testoVoce,
                                    const std::string& testoSottoVoce) {
  return "Per l'annualità " + annualita + ", la sotto-voce di spesa " + testoVoce + "." +
         testoSottoVoce +
         ", esiste già una quota parte del giustificativo selezionato. Selezionare una "
         "sotto-voce di spesa diversa, oppure annullare l'operazione di inserimento.";
}

std::string MessaggioNotaOltreFattura(double quotaFatturaEuro) {
  return std::string("Attenzione, l'importo della quota parte della corrispondente fattura di "
                     "riferimento ") +
         CRLF + " su queste attività e sottovoce di spesa è pari ad EURO. " +
         euroNelTesto(quotaFatturaEuro) + CRLF + "Inserire un valore compatibile.";
}

std::string MessaggioNotaOltrePool(double massimoEuro) {
  return std::string("Impossibile salvare, l'importo della disponibilità dell'insieme CIF ") +
         CRLF + "risulterebbe negativo." + CRLF +
         "L'importo massimo per la quota parte della nota di accredito è " +
         euroNelTesto(massimoEuro);
}

std::string MessaggioOltreRimanenteLire(double massimoLire) {
  return "Non è possibile specificare un importo superiore a L." +
         text::Format(massimoLire, FormatoLire);
}

std::string MessaggioOltreRimanenteEuro(double massimoEuro) {
  return "Non è possibile specificare un importo superiore a E." +
         text::Format(massimoEuro, FormatoEuro);
}

std::string MessaggioRiduzioneOltrePool(double minimoEuro) {
  return std::string("Non è possibile ridurre l'importo della Quota parte. La disponibilità "
                     "residua dell'insieme CIF risulterebbe negativa.") +
         CRLF + "Specificare un importo pari ad almeno " + euroNelTesto(minimoEuro);
}

EsitoQuotaSede SalvaQuotaSede(db::Connection& conn, const DatiQuotaSede& dati) {
  forms::ScopedHourglass clessidra;
  if (const auto r = controllaSottovoce31(dati)) {
    clessidra.off();
    return mostra(*r);
  }
  const Rifiuto esito = eseguiSalvataggio(conn, dati);
  clessidra.off();
  return mostra(esito);
}

bool EsisteQuotaNotaAccredito(db::Connection& conn, const std::string& grupOpe,
                              const std::string& operatore,
                              const std::string& progrGiustificativo,
                              const std::string& codVoce, const std::string& codSottoVoce) {
  return !conn.scalar(
              "SELECT 1 FROM ElencoGiustif AS Fattura"
              " INNER JOIN ElencoGiustif AS Nota ON Nota.NumFatturaAcc = Fattura.NumFattura"
              "   AND Nota.DataFatturaAcc = Fattura.Data"
              "   AND Nota.CodFiscFatturaAcc = Fattura.Riferimento_CodFisc"
              "   AND Nota.GrupOpe = Fattura.GrupOpe AND Nota.Operatore = Fattura.Operatore"
              " INNER JOIN GiustifSede ON GiustifSede.ProgrGiustificativo = Nota.ProgrGiustificativo"
              "   AND GiustifSede.Operatore = Nota.Operatore AND GiustifSede.GrupOpe = Nota.GrupOpe"
              " WHERE Fattura.GrupOpe = ?1 AND Fattura.Operatore = ?2"
              "   AND Fattura.ProgrGiustificativo = ?3 AND GiustifSede.CodVoceSpesa = ?4"
              "   AND GiustifSede.CodSottoVoceSpesa = ?5 LIMIT 1",
              {grupOpe, trimmed(operatore), progrGiustificativo, codVoce, codSottoVoce})
              .isNull();
}

namespace {

Rifiuto rifiutoCancella(const char* messaggio) {
  return rifiuto(messaggio, TitoloCancellaQuota);
}

// The checks that the delete makes before its question and again inside its transaction.
std::optional<Rifiuto> controllaEliminazione(db::Connection& conn, const DatiEliminaQuotaSede& d,
                                             double quotaEuro) {
  if (EsisteQuotaNotaAccredito(conn, d.grupOpe, d.operatore, d.progrGiustificativo, d.codVoce,
                               d.codSottoVoce))
    return rifiutoCancella(MsgEsisteQuotaNota);
  // A credit note's share gives back to the pool: only an ordinary share can empty it.
  if (trimmed(d.codTipoGiustif) != "4") {
    const double a = disponibilitaPool(conn, d.annualitaCIF);
    if (text::Round(a, 2) - text::Round(quotaEuro, 2) < 0)
      return rifiuto(MsgCancellaPoolNegativo, TitoloImpossibileCancellare);
  }
  return std::nullopt;
}

Rifiuto eseguiEliminazione(db::Connection& conn, const DatiEliminaQuotaSede& d,
                           double quotaMostrata) {
  db::Transaction tx(conn);
  auto q = conn.prepare(
      "SELECT QuotaParteEuro, AnnualitaCif FROM GiustifSede WHERE Contatore = ?1");
  q.bindAll({d.contatore});
  if (!q.step()) return conflitto();
  const double quota = q.column(0).isNull() ? 0.0 : q.column(0).number();
  const std::string annualitaQuota = q.column(1).isNull() ? d.annualitaCIF : text::CStr(q.column(1));
  if (!stessoImporto(quota, quotaMostrata)) return conflitto();
  if (auto r = controllaEliminazione(conn, d, quota)) return *r;

  if (const auto riga = leggiDocumento(conn, d.grupOpe, d.operatore, d.progrGiustificativo)) {
    const double euro = riga->rimanenteEuro + quota;
    scriviDocumento(conn, d.grupOpe, d.operatore, d.progrGiustificativo, euro,
                    euro * LirePerEuro);
  }
  conn.execute("DELETE FROM GiustifSede WHERE Contatore = ?1", {d.contatore});
  RicalcolaCIFSede(annualitaQuota);
  if (annualitaQuota != d.annualitaCIF) RicalcolaCIFSede(d.annualitaCIF);
  tx.commit();
  return fatto(0);
}

}  // namespace

EsitoQuotaSede EliminaQuotaSede(db::Connection& conn, const DatiEliminaQuotaSede& dati,
                                const std::function<bool()>& conferma) {
  if (trimmed(dati.progrGiustificativo).empty())
    return mostra(rifiutoCancella(MsgNessunaQuotaDaCancellare));
  const double quotaMostrata = numeroBox(dati.importoEuro).value_or(0.0);
  {
    // Read before the question, so that the user is not asked for a delete that cannot be.
    db::Transaction lettura(conn);
    if (const auto r = controllaEliminazione(conn, dati, quotaMostrata)) return mostra(*r);
  }  // rolled back: the pool recomputed for the check is recomputed again by the delete
  const bool si = conferma ? conferma()
                           : forms::MsgBox(MsgConfermaCancellazione, forms::Buttons::YesNo,
                                           forms::Icon::None, TitoloCancellaQuota) ==
                                 forms::Answer::Yes;
  if (!si) {
    EsitoQuotaSede e;
    e.stato = EsitoQuotaSede::Stato::Rinunciato;
    return e;
  }
  forms::ScopedHourglass clessidra;
  const Rifiuto esito = eseguiEliminazione(conn, dati, quotaMostrata);
  clessidra.off();
  return mostra(esito);
}

}  // namespace vordan::cif
