#include "import/carica_quote.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/caratteri_utf8.h"
#include "core/conversioni.h"
#include "core/resoconti.h"
#include "core/stato_globale.h"
#include "import/caricamento_appoggio.h"
#include "import/contesto_import.h"
#include "import/primitive_import.h"
#include "import/testo_import.h"
#include "platform/text/convert.h"
#include "platform/text/format.h"

namespace vordan::import {

NumeroConPunto LeggiNumeroConPunto(std::string_view testo) {
  std::size_t i = 0;
  if (i < testo.size() && (testo[i] == '+' || testo[i] == '-')) ++i;
  const std::size_t inizioCifre = i;
  while (i < testo.size() && testo[i] >= '0' && testo[i] <= '9') ++i;
  std::size_t cifre = i - inizioCifre;
  if (i < testo.size() && testo[i] == '.') {
    const std::size_t dopoPunto = i + 1;
    std::size_t j = dopoPunto;
    while (j < testo.size() && testo[j] >= '0' && testo[j] <= '9') ++j;
    if (cifre > 0 || j > dopoPunto) {
      cifre += j - dopoPunto;
      i = j;
    }
  }
  NumeroConPunto letto;
  if (cifre == 0) return letto;
  const std::string numero(testo.substr(0, i));
  letto.valore = text::strtodC(numero.c_str(), nullptr);
  letto.intero = i == testo.size() && std::isfinite(letto.valore);
  letto.oltre = !std::isfinite(letto.valore);
  if (letto.oltre) letto.valore = 0;
  return letto;
}

void ScriviChiaveQuotaPF(const ContestoImport& ctx, RigaAppoggio& riga) {
  const CampiRecord& c = ctx.CampiRecordImport;
  const auto s = [&c](std::size_t k) { return std::string(TrimBlanks(c[k])); };
  riga.scrivi("GrupOpe_UT", MaiuscoloImport(s(1)));
  riga.scrivi("GrupOpe_VD", stato().gGrupOpe);
  // Whole-number columns take the text, which they convert: one that reads as no number
  // ("" included) ends the load.
  riga.scrivi("Operatore_UT", s(2));
  riga.scrivi("Operatore_VD", stato().gOperatore);
  riga.scrivi("ProgrGiustificativo_UT", s(3));
}

std::string MaiuscoloImport(std::string_view testo) {
  return QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size())).toUpper().toStdString();
}

std::string MinuscoloImport(std::string_view testo) {
  return QString::fromUtf8(testo.data(), static_cast<qsizetype>(testo.size())).toLower().toStdString();
}

namespace {

bool GruppoOperatore(const std::string& lettera) {
  return lettera == "A" || lettera == "B" || lettera == "C" || lettera == "D" || lettera == "F";
}

std::size_t Caratteri(std::string_view testo) { return utf8::characterCount(testo); }

// The whole number of a text of digits, or -1 when it does not fit in `massimo`.
std::int64_t NumeroDiCifre(std::string_view cifre, std::int64_t massimo) {
  std::int64_t valore = 0;
  for (const char c : cifre) {
    valore = valore * 10 + (c - '0');
    if (valore > massimo) return -1;
  }
  return valore;
}

// The values of the row being built that its key texts show; Null until written.
struct ChiaveRiga {
  Variant GrupOpe_UT = Null{}, Operatore_UT = Null{}, ProgrGiustificativo_UT = Null{},
          CodVoceSpesa = Null{}, CodSottoVoceSpesa = Null{};

  // The key text: three leading parts, then the activity (never known while loading), the
  // item and the sub-item.
  std::string testo(const std::string& a, const std::string& b, const std::string& c) const {
    return a + " - " + b + " - " + c + " - " + ConvertiInTesto(Variant(Null{}), "num") + " - " +
           ConvertiInTesto(CodVoceSpesa, "str") + " - " + ConvertiInTesto(CodSottoVoceSpesa, "num");
  }
  // The document as the file gives it.
  std::string documento() const {
    return testo(ConvertiInTesto(GrupOpe_UT, "str"), ConvertiInTesto(Operatore_UT, "num"),
                 ConvertiInTesto(ProgrGiustificativo_UT, "str"));
  }
  // This installation's operator with the file's document number. The document number of
  // this installation is not known while loading, so the file's one is the one that can
  // be shown.
  std::string installazione() const {
    const StatoGlobale& s = stato();
    return testo(s.gGrupOpe, s.gOperatore, ConvertiInTesto(ProgrGiustificativo_UT, "str"));
  }
  // This installation's operator and its (still empty) document number.
  std::string installazioneSenzaDocumento() const {
    const StatoGlobale& s = stato();
    return testo(s.gGrupOpe, s.gOperatore, "");
  }
};

class RecordQuota {
 public:
  RecordQuota(ContestoImport& ctx, RigaAppoggio& riga, std::int64_t& riferimento)
      : ctx_(ctx), riga_(riga), riferimento_(riferimento), f_(ctx.CampiRecordImport) {}

  void scrivi() {
    if (!documento()) return;
    if (!attivita()) return;
    if (!voce()) return;
    if (!importi()) return;
    progressivo();
  }

 private:
  std::string campo(int posizione) const { return std::string(TrimBlanks(f_[static_cast<std::size_t>(posizione)])); }

  // The failure procedure; the key text is kept for the prompt unless `conserva` is false.
  bool fallisce(int posizione, const char* messaggio, const std::string& chiave, bool conserva = true) {
    if (ctx_.gFermaSuErrore && conserva) ctx_.gChiaveGiustifImport = chiave;
    riga_.fallisce(posizione, messaggio, chiave);
    return false;
  }

  // Which key text a position's refusal shows.
  enum class Chiave { Documento, Installazione, SenzaDocumento };
  std::string testoChiave(Chiave chiave) const {
    switch (chiave) {
      case Chiave::Documento: return chiave_.documento();
      case Chiave::Installazione: return chiave_.installazione();
      default: return chiave_.installazioneSenzaDocumento();
    }
  }

  // A value of the file into its column; one the column cannot hold refuses the record at
  // its position, as that position's check does.
  bool scrivi(std::string_view colonna, const Variant& valore, int posizione, const char* messaggio,
              Chiave chiave) {
    if (!riga_.adatto(colonna, valore)) return fallisce(posizione, messaggio, testoChiave(chiave));
    riga_.scrivi(colonna, valore);
    return true;
  }

  // Positions 1 to 4: the document's operator and progressive, the implementing group.
  bool documento() {
    const std::string gruppo = MaiuscoloImport(campo(1));
    if (!GruppoOperatore(gruppo)) return fallisce(1, "Gruppo operatore non corretto", chiave_.documento());
    if (!scrivi("GrupOpe_UT", gruppo, 1, "Gruppo operatore non corretto", Chiave::Documento)) return false;
    riga_.scrivi("GrupOpe_VD", stato().gGrupOpe);
    chiave_.GrupOpe_UT = gruppo;

    const std::string operatore = campo(2);
    const auto numeroOperatore = NumeroIntero(operatore, "long");
    if (!numeroOperatore || Caratteri(operatore) > 5)
      return fallisce(2, "Operatore non corretto.", chiave_.documento());
    const Variant codice = *numeroOperatore;
    if (!scrivi("Operatore_UT", codice, 2, "Operatore non corretto.", Chiave::Documento)) return false;
    riga_.scrivi("Operatore_VD", stato().gOperatore);
    chiave_.Operatore_UT = codice;

    const std::string progressivo = campo(3);
    if (Caratteri(progressivo) != 6 || !SoloCifre(progressivo))
      return fallisce(3, "Progressivo giustificativo non corretto.", chiave_.documento());
    if (!scrivi("ProgrGiustificativo_UT", progressivo, 3, "Progressivo giustificativo non corretto.",
                Chiave::Documento))
      return false;
    chiave_.ProgrGiustificativo_UT = progressivo;

    const std::string attuatore = MaiuscoloImport(campo(4));
    if (!GruppoOperatore(attuatore))
      return fallisce(4, "Gruppo operatore attuatore non corretto", chiave_.documento());
    return scrivi("GrupOpe_Att", attuatore, 4, "Gruppo operatore attuatore non corretto", Chiave::Documento);
  }

  // Positions 5 to 9: the activity.
  bool attivita() {
    const std::string operatore = campo(5);
    const auto attuatore = NumeroIntero(operatore, "long");
    if (!attuatore || Caratteri(operatore) > 5)
      return fallisce(5, "Operatore attuatore non corretto.", chiave_.documento());
    if (!scrivi("Operatore_Att", *attuatore, 5, "Operatore attuatore non corretto.", Chiave::Documento))
      return false;

    // The reduced layout carries the activity's progressive as stored, letters and "-"
    // included.
    const std::string attivita = campo(6);
    if (!SoloCifre(attivita) && ctx_.TipoTracciato != "UT_Vordan")
      return fallisce(6, "Progressivo attività non corretto.", chiave_.installazione());
    if (!scrivi("ProgrAttivita", attivita, 6, "Progressivo attività non corretto.", Chiave::Installazione))
      return false;

    const std::string inizio = campo(7);
    if (Caratteri(inizio) != 4 || !SoloCifre(inizio))
      return fallisce(7, "Anno di inizio non corretto.", chiave_.installazione());
    if (!scrivi("AnnoInizio", inizio, 7, "Anno di inizio non corretto.", Chiave::Installazione)) return false;

    // A grouping progressive of blanks only is refused as a bad field, not left to end the
    // load.
    const std::string accorpamento = campo(8);
    if (!SoloCifre(accorpamento) || f_[8].empty() || accorpamento.empty())
      return fallisce(8, "Progressivo accorpamento non corretto.", chiave_.installazioneSenzaDocumento());
    // As a number when it reads as one; a text of too many digits is left to the column,
    // which refuses it.
    const std::int64_t numero = NumeroDiCifre(accorpamento, 2147483647);
    if (!scrivi("ProgrAccorp", numero >= 0 ? Variant(numero) : Variant(accorpamento), 8,
                "Progressivo accorpamento non corretto.", Chiave::SenzaDocumento))
      return false;

    const std::string gestione = campo(9);
    if (Caratteri(gestione) != 4)
      return fallisce(9, "Anno gestione non corretto.", chiave_.installazione());
    if (!SoloCifre(gestione))
      return fallisce(9, "Anno gestione non corretto.", chiave_.installazioneSenzaDocumento());
    return scrivi("AnnGest", gestione, 9, "Anno gestione non corretto.", Chiave::Installazione);
  }

  // Positions 10 and 11: the expense item and sub-item.
  bool voce() {
    const std::string voce = campo(10);
    if (Caratteri(voce) != 1) return fallisce(10, "Chiave voce di spesa errata.", chiave_.documento());
    const std::string minuscola = MinuscoloImport(voce);
    if (!scrivi("CodVoceSpesa", minuscola, 10, "Chiave voce di spesa errata.", Chiave::Documento)) return false;
    chiave_.CodVoceSpesa = minuscola;

    const std::string sottovoce = campo(11);
    const auto numeroSottovoce = NumeroIntero(sottovoce, "byte");
    if (!numeroSottovoce) return fallisce(11, "Chiave sotto voce di spesa errata.", chiave_.documento());
    const Variant codice = *numeroSottovoce;
    if (!scrivi("CodSottoVoceSpesa", codice, 11, "Chiave sotto voce di spesa errata.", Chiave::Documento))
      return false;
    chiave_.CodSottoVoceSpesa = codice;
    return true;
  }

  // Positions 13 to 16: the amount in both currencies, the currency, the CIF year and the
  // delegation flag. The lire field (position 12) is never read.
  bool importi() {
    const std::string importo = campo(13);
    // The amount is read with "." as decimal point: a text that is not such a number
    // whole ("12,50") is refused rather than stored as its leading part.
    const NumeroConPunto letto = LeggiNumeroConPunto(importo);
    if (!letto.intero || !ControllaTipoDato(importo, "double"))
      return fallisce(13, "Importo spesa errato.", chiave_.installazione());
    const bool euro = campo(14) == "E";  // the flag is judged trimmed, as position 14 does
    const double altra = euro ? letto.valore * LirePerEuro : letto.valore / LirePerEuro;
    if (!std::isfinite(altra)) return fallisce(13, "Importo spesa errato.", chiave_.installazione());
    const double convertito = text::CDbl(text::Format(altra, euro ? "0" : "0.00"));
    if (!scrivi("QuotaParteEuro", euro ? letto.valore : convertito, 13, "Importo spesa errato.",
                Chiave::Installazione) ||
        !scrivi("QuotaParte", euro ? convertito : letto.valore, 13, "Importo spesa errato.", Chiave::Installazione))
      return false;

    const std::string valuta = campo(14);
    if (valuta != "E" && valuta != "L")
      return fallisce(14, "Valuta utilizzzata nell'indicazione degli importi non valida.",
                      chiave_.installazione());

    const std::string annualita = campo(15);
    if (Caratteri(annualita) != 4 || !SoloCifre(annualita))
      return fallisce(15, "Annualità CIF non corretta.", chiave_.installazione());
    if (!scrivi("AnnualitaCIF", annualita, 15, "Annualità CIF non corretta.", Chiave::Installazione))
      return false;

    // A share of the CIF pool document carries no delegation.
    if (f_[3] != "000000") {
      const std::string& delegata = f_[16];
      if (delegata != "S" && delegata != "N" && !delegata.empty())
        return fallisce(16, "Quota Parte delegata non specificato.", chiave_.documento());
      return scrivi("QPdelegata", delegata.empty() ? std::string("N") : delegata, 16,
                    "Quota Parte delegata non specificato.", Chiave::Documento);
    }
    return true;
  }

  // Position 17: every record of a run carries the same download progressive. One above
  // the 32-bit range is refused as a bad field rather than ending the load.
  void progressivo() {
    const std::string scarico = campo(17);
    const std::int64_t valore = SoloCifre(scarico) ? NumeroDiCifre(scarico, 2147483647) : -1;
    if (scarico.empty() || valore < 0) {
      fallisce(17, "Progressivo di scarico non corretto.", chiave_.installazione());
      return;
    }
    if (riferimento_ == -1) {
      riferimento_ = valore;
    } else if (valore != riferimento_) {
      fallisce(17, "Progressivo di scarico non corretto.", ConvertiInTesto(Variant(f_[3]), "str"), false);
    }
  }

  ContestoImport& ctx_;
  RigaAppoggio& riga_;
  std::int64_t& riferimento_;
  const CampiRecord& f_;
  ChiaveRiga chiave_;
};

}  // namespace

void CompletaTracciatoRidottoQuota(ContestoImport& ctx) {
  CampiRecord& f = ctx.CampiRecordImport;
  for (std::size_t i = 17; i >= 6; --i) f[i] = f[i - 2];
  f[4] = f[1];
  f[5] = f[2];
}

bool Carica_Dati_In_Appoggio_QQPP(ContestoImport& ctx, db::Connection& connessione) {
  auto riferimento = std::make_shared<std::int64_t>(-1);  // the run's download progressive
  Caricatore c;
  c.nome = "Carica_Dati_In_Appoggio_QQPP";
  c.tabella = "GiustifCorsi_PROVVI";
  c.etichetta = "ge_Carica_Dati_In_Appoggio_QQPP";
  c.contatore = &ContestoImport::NumQQPPPresenti;
  c.ScriviRecord = [riferimento](ContestoImport& ctx, RigaAppoggio& riga) {
    CampiRecord& f = ctx.CampiRecordImport;
    if (ctx.TipoTracciato == "UT_Vordan") CompletaTracciatoRidottoQuota(ctx);
    if (f[1].empty() || f[4].empty()) MsgDebug("ERRORE");
    RecordQuota(ctx, riga, *riferimento).scrivi();
  };
  return CaricaInAppoggio(ctx, connessione, c, "C");
}

}  // namespace vordan::import
