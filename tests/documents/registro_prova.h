/*
 * Helpers that write test rows straight through a db::Connection: inserisci turns a Documento into
 * one ElencoGiustif row, tipiGiustificativo seeds the four document types once, attivita adds a
 * Corsi activity of operator A/7, and quota links a document to an activity with a fixed share.
 * The defaults in Documento, attivita and quota all point at operator A/7, so a register built
 * from defaults keeps its rows on one operator. Rows of another operator need grupOpe or operatore
 * set by hand.
 */
#pragma once
// A small register for the tests of the expense-document register: documents of two
// operators, a dossier with one activity and its partners.
#include <string>

#include "base_dati_prova.h"
#include "platform/db/connection.h"

namespace vordan::documents::prova {

// Defaults give an invoice (type 1) of A/7 with CIF "N" and year "9999"; an empty partner or
// ammissibile is written as NULL, not as empty text.
struct Documento {
  std::string progr{};
  int tipo = 1;
  std::string numFattura{};
  std::string descrizione{};
  std::string riferimento{};
  std::string codFisc{};
  std::string cif = "N";
  std::string partner{};
  std::string grupOpe = "A";
  int operatore = 7;
  std::string annualita = "9999";
  std::string ammissibile{};
};

// Every row gets the same date and the same euro and lire totals, so only the fields of d tell
// documents apart. The values follow the placeholders in order, with the integers widened to
// int64.
inline void inserisci(db::Connection& c, const Documento& d) {
  c.execute(
      "INSERT INTO ElencoGiustif (GrupOpe, Operatore, ProgrGiustificativo, AnnualitaCif, TipoGiustif, NumFattura,"
      " Descrizione, Data, Riferimento, Riferimento_CodFisc, CostoIndirettoFunzionamento, PartnerCodFiscale,"
      " Ammissibile, ImportoTotaleEuro, ImportoTotale)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, '2010-03-15', ?, ?, ?, ?, ?, 1234.5, 2390321)",
      {d.grupOpe, static_cast<std::int64_t>(d.operatore), d.progr, d.annualita, static_cast<std::int64_t>(d.tipo),
       d.numFattura, d.descrizione, d.riferimento, d.codFisc, d.cif,
       d.partner.empty() ? Variant(Null{}) : Variant(d.partner),
       d.ammissibile.empty() ? Variant(Null{}) : Variant(d.ammissibile)});
}

// The document types, when the database has none yet.
inline void tipiGiustificativo(db::Connection& c) {
  // An already seeded type table is left as it is, so a second call adds no duplicate codes.
  if (c.scalar("SELECT COUNT(*) FROM TipoGiustif").number() > 0) return;
  const char* descr[] = {"Fattura", "Busta paga", "Altro documento", "Nota di accredito"};
  // Codes run from 1 to 4 in the order of descr.
  for (int i = 0; i < 4; ++i)
    c.execute("INSERT INTO TipoGiustif (CodTipo, Descr) VALUES (?, ?)",
              {static_cast<std::int64_t>(i + 1), std::string(descr[i])});
}

inline void attivita(db::Connection& c, int id, const std::string& pratica) {
  c.execute("INSERT INTO Corsi (IdAttivita, GrupOpe, Operatore, NumPratica) VALUES (?, 'A', 7, ?)",
            {static_cast<std::int64_t>(id), pratica});
}

// The defaults match Documento's, so a quota finds the A/7 document with the same progr; the item
// "B", sub-item 1, share 10 and year "9999" are fixed.
inline void quota(db::Connection& c, const std::string& progr, int idAttivita, const std::string& grupOpe = "A",
                  int operatore = 7) {
  c.execute(
      "INSERT INTO GiustifCorsi (GrupOpe, Operatore, ProgrGiustificativo, IdAttivita, CodVoceSpesa,"
      " CodSottoVoceSpesa, QuotaParteEuro, AnnualitaCif) VALUES (?, ?, ?, ?, 'B', 1, 10, '9999')",
      {grupOpe, static_cast<std::int64_t>(operatore), progr, static_cast<std::int64_t>(idAttivita)});
}

}  // namespace vordan::documents::prova
