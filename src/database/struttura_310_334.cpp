// What the steps of this group add to or change in the current schema. Stored query texts
// of each generation are kept with the query generations.
#include "database/struttura_310_334.h"

#include "database/generazioni_gruppi.h"
#include "database/schema.h"

namespace vordan::database {

namespace {

using Oggetto = SegnoStruttura::Oggetto;

// Marks a table a step creates: no column name and no earlier definition, so a reading such as
// tabellaDopo310 leaves the table's columns and indexes as the current schema has them.
SegnoStruttura tabellaNuova(PassoStruttura passo, const char* tabella) {
  return {passo, Oggetto::Tabella, tabella, {}, std::nullopt, std::nullopt, std::nullopt};
}

// A column mark without an earlier definition: for a step after 3.1.0, tabellaDopo310 removes the
// column from the current definition.
SegnoStruttura colonnaNuova(PassoStruttura passo, const char* tabella, const char* colonna) {
  return {passo, Oggetto::Colonna, tabella, colonna, std::nullopt, std::nullopt, std::nullopt};
}

// A programme code as it was before 3.3.2: 2 characters.
SegnoStruttura codiceAllargato(const char* tabella, const char* colonna) {
  // The current column with only its size set back. Because this mark carries an earlier
  // definition, tabellaDopo310 keeps the column rather than dropping it.
  db::ColumnDef prima = database::colonna(tabella, colonna);
  prima.size = 2;
  return {PassoStruttura::DB332, Oggetto::Colonna, tabella, colonna, prima,
          std::nullopt,          std::nullopt};
}

SegnoStruttura indiceCambiato(PassoStruttura passo, const char* tabella, db::IndexDef prima) {
  // The name is copied out first, since `prima` itself is moved into the mark.
  std::string nome = prima.name;
  return {passo,        Oggetto::Indice,  tabella,     std::move(nome),
          std::nullopt, std::move(prima), std::nullopt};
}

// Builds a key with both of IndexDef's flags set, for indiceCambiato to store as the key before
// the change.
db::IndexDef primario(std::string nome, std::vector<std::string> colonne) {
  return {std::move(nome), std::move(colonne), true, true};
}

// Marks of what AggiungiCampiDB310 and CreaQueryDB310 add: the two head-office tables, one
// ElencoGiustif column, three GiustifCorsi columns and four SommaVociCorsi columns.
void segni310(std::vector<SegnoStruttura>& s) {
  constexpr auto p = PassoStruttura::DB310;
  s.push_back(tabellaNuova(p, "GiustifSede"));
  s.push_back(tabellaNuova(p, "GiustifSede_PROVVI"));
  s.push_back(colonnaNuova(p, "ElencoGiustif", "DocumentoVidimato"));
  for (const char* c : {"RiconosciutoQuotaParte", "TotDocumentiCif", "TXconR1"})
    s.push_back(colonnaNuova(p, "GiustifCorsi", c));
  for (const char* c : {"SommaRiconosciuto", "TotDocVid", "TotGenerale", "TotGenRiconosciuto"})
    s.push_back(colonnaNuova(p, "SommaVociCorsi", c));
}

void segni320(std::vector<SegnoStruttura>& s) {
  constexpr auto p = PassoStruttura::DB320;
  s.push_back(colonnaNuova(p, "Operatore", "RegimeContabile"));
  for (const char* t : {"ElencoGiustif_PROVVI", "GiustifCorsi_PROVVI", "GiustifSede_PROVVI",
                        "GiustifSede", "ElencoGiustif", "GiustifCorsi"})
    s.push_back(colonnaNuova(p, t, "AnnualitaCif"));
  // The keys before the CIF year joined them.
  s.push_back(indiceCambiato(p, "GiustifSede",
                             primario("ID", {"GrupOpe", "Operatore", "ProgrGiustificativo",
                                             "CodVoceSpesa", "CodSottoVoceSpesa"})));
  // For example, tabellaDopo310("ElencoGiustif") removes the current PrimaryKey and puts back this
  // three-column one, without AnnualitaCif.
  s.push_back(indiceCambiato(
      p, "ElencoGiustif", primario("PrimaryKey", {"GrupOpe", "Operatore", "ProgrGiustificativo"})));
  s.push_back(
      indiceCambiato(p, "GiustifCorsi",
                     primario("PrimaryKey", {"GrupOpe", "Operatore", "ProgrGiustificativo",
                                             "IdAttivita", "CodVoceSpesa", "CodSottoVoceSpesa"})));
  // Made again on the key with the CIF year.
  s.push_back({p,
               Oggetto::Relazione,
               "ElencoGiustifGiustifCorsi",
               {},
               std::nullopt,
               std::nullopt,
               std::nullopt});
  // Marked after the key changes, in the same order strutturaDB320 runs its changes.
  s.push_back(colonnaNuova(p, "SubTotaliQP", "TotaleAnnualita"));
  s.push_back(tabellaNuova(p, "AziendeCorsi"));
  s.push_back(tabellaNuova(p, "ScaricoAziendeCorsi"));
  s.push_back(tabellaNuova(p, "RegimeContabile"));
}

// The 3.3.2 marks cover nine code columns: three each in Corsi and Azione, one in Asse and two in
// Misura.
void segni33x(std::vector<SegnoStruttura>& s) {
  s.push_back(colonnaNuova(PassoStruttura::DB330, "GiustifCorsi", "RevisoreRichiesto"));
  for (const char* c : {"CodAsse", "CodMisura", "CodAzione"}) {
    s.push_back(codiceAllargato("Corsi", c));
    s.push_back(codiceAllargato("Azione", c));
  }
  s.push_back(codiceAllargato("Asse", "CodAsse"));
  s.push_back(codiceAllargato("Misura", "CodAsse"));
  s.push_back(codiceAllargato("Misura", "CodMisura"));
  s.push_back(colonnaNuova(PassoStruttura::DB334, "GiustifCorsi", "ConsuntivoStampato"));
}

}  // namespace

// Marks in step order: the 3.1.0 marks, then 3.2.0, then 3.3.x.
std::vector<SegnoStruttura> segniStruttura310_334() {
  std::vector<SegnoStruttura> segni;
  segni310(segni);
  segni320(segni);
  segni33x(segni);
  return segni;
}

}  // namespace vordan::database
