/*
 * Holds the pure rules of the CIF choice and the writes that go with it. ClassificaCoppia joins
 * the central flag and the local choice into one text, such as "S-N", and sorts that text into an
 * EsitoCoppia. The writers touch every Operatore row. ContaQuoteCIFVariazione counts pool or
 * flat-rate shares of dossiers whose variation is flat-rate.
 */
#include "cif/scelta_cif_regole.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/text/runtime_error.h"

namespace vordan {

bool FlagCentraleLetto(std::string_view flagCentrale) {
  return flagCentrale == "S" || flagCentrale == "N" || flagCentrale == "X";
}

bool SceltaLocaleValida(std::string_view scelta) { return scelta == "S" || scelta == "N"; }

std::string CoppiaCentraleLocale(std::string_view flagCentrale, std::string_view sceltaLocale) {
  std::string coppia(flagCentrale);
  coppia += '-';
  coppia += sceltaLocale;
  return coppia;
}

EsitoCoppia ClassificaCoppia(std::string_view flagCentrale, std::string_view sceltaLocale) {
  // A central flag other than "S", "N" or "X" stops here, before the pair is built.
  if (!FlagCentraleLetto(flagCentrale)) return EsitoCoppia::NonConfrontabile;
  const std::string coppia = CoppiaCentraleLocale(flagCentrale, sceltaLocale);
  // Matching is exact: "S" with "" gives "S-" (SoloCentrale) and "X" with "N" gives "X-N"
  // (SoloLocale). "S" with "s" or "Q" falls through to NonConfrontabile.
  if (coppia == "S-S" || coppia == "N-N") return EsitoCoppia::Allineate;
  if (coppia == "X-") return EsitoCoppia::NessunaScelta;
  if (coppia == "X-S" || coppia == "X-N") return EsitoCoppia::SoloLocale;
  if (coppia == "S-" || coppia == "N-") return EsitoCoppia::SoloCentrale;
  if (coppia == "S-N" || coppia == "N-S") return EsitoCoppia::Discordanti;
  return EsitoCoppia::NonConfrontabile;
}

void AzzeraSceltaForfaitOperatore(db::Connection& connessione) {
  // There is no WHERE clause, so every operator's choice is cleared.
  connessione.execute("UPDATE Operatore SET ForfaitCIF = ''");
}

void ScriviSceltaForfaitOperatore(db::Connection& connessione, std::string_view scelta) {
  // Any value but "S" or "N", the empty text included, raises before the write. Clearing goes
  // through AzzeraSceltaForfaitOperatore instead.
  if (!SceltaLocaleValida(scelta)) raise(errors::InvalidProcedureCall);
  connessione.execute("UPDATE Operatore SET ForfaitCIF = ?1", {std::string(scelta)});
}

std::string DescrizioneModalitaContraria(std::string_view scelta) {
  if (scelta == "N") return "Con Forfetizzazione CIF";
  // "X" is given the same opposite description as "S", and any other value gets "".
  if (scelta == "S" || scelta == "X") return "Senza Forfetizzazione CIF";
  return "";
}

long ContaQuoteCIFVariazione(db::Connection& connessione, std::string_view modalita) {
  // "N" counts the shares of a year's pool, "S" the flat-rate ones; the mode is compared
  // exactly, as the caller passes only these two.
  const char* annualita = nullptr;
  if (modalita == "N")
    annualita = "GiustifCorsi.AnnualitaCIF <> '0000'";
  else if (modalita == "S")
    annualita = "GiustifCorsi.AnnualitaCIF = '0000'";
  else
    throw db::makeError(db::errors::InvalidArgument);
  const std::string sql =
      std::string(
          "SELECT count(*) AS NumQQPPq31 FROM VariazioneSceltaCIFAnnualita, Corsi, GiustifCorsi"
          " WHERE Corsi.NumPratica = VariazioneSceltaCIFAnnualita.NumPratica"
          " AND VariazioneSceltaCIFAnnualita.ForfaitCIF = 'S'"
          " AND Corsi.IdAttivita = GiustifCorsi.IdAttivita"
          " AND GiustifCorsi.CodVoceSpesa = 'q' AND GiustifCorsi.CodSottoVoceSpesa = 31"
          " AND GiustifCorsi.ProgrGiustificativo = '000000' AND ") +
      annualita;
  // The SQL count arrives as a number and is narrowed to long.
  return static_cast<long>(connessione.scalar(sql).number());
}

}  // namespace vordan
