#pragma once
// The register of expense documents as plain functions: the statement of each view with
// its partner filter or search, the type and partner lists, the type shown first, and the
// rows of a view ready for the grid. The register's window calls these; tests call them
// on a database of their own.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::documents {

enum class VistaRegistro { Tutti, SoloCIF, SoloNonCIF, NonAmmessiPratica, NonAmmessiTutti };

// What picks the rows of the register. `partner` (a tax code) and `colonnaRicerca` with
// `testoRicerca` narrow the view; both empty show it whole. The search text is taken as
// the user typed it: quotes, "%", "*" and "_" are matched as themselves.
struct CriteriRegistro {
  VistaRegistro vista = VistaRegistro::Tutti;
  std::string grupOpe;
  std::string operatore;
  int tipo = 0;            // the type code of the type-bound views
  std::string numPratica;  // the working dossier of the non-admissible view of the dossier
  std::string partner;
  std::string colonnaRicerca;  // NumFattura, Riferimento, Riferimento_CodFisc, Descrizione
  std::string testoRicerca;
};

struct IstruzioneSql {
  std::string sql;
  std::vector<Variant> parametri;
};

// The statement of the register's rows ("SELECT * FROM ElencoGiustif ..." ordered by
// number). Only program constants go into the text; every value is a parameter.
IstruzioneSql SqlRegistro(const CriteriRegistro& criteri);

// The LIKE pattern (with ESCAPE '\') that finds `testo` anywhere in a column.
std::string ModelloContiene(std::string_view testo);

// The columns a search tries, in order; the first that finds rows wins.
const std::vector<std::string>& ColonneRicerca();

// How many rows the criteria give.
long ContaRighe(db::Connection& c, const CriteriRegistro& criteri);

// The type list: "1 - Fattura" and so on, in code order.
std::vector<std::string> VociTipoGiustificativo(db::Connection& c);
// The type code of an entry: its first two characters, trimmed; 0 when they are no code.
int CodiceTipoDellaVoce(std::string_view voce);
// The type the register opens on: the lowest type of the operator's typed documents, any
// type up to the first (kPrimoTipo) counting as the first; 0 when the operator has none.
inline constexpr int kPrimoTipo = 1;
int TipoIniziale(db::Connection& c, const std::string& grupOpe, const std::string& operatore);

// The partner list of the working dossier: an empty entry, then "CodFiscale - Denominazione"
// of each partner of its activities by name; with no partner, the single notice entry.
std::vector<std::string> VociPartner(db::Connection& c, const std::string& numPratica);
extern const char* const kNessunPartner;
// The tax code of a partner entry: the text before its first blank.
std::string CodiceFiscaleDellaVoce(std::string_view voce);

// The grid's columns: field name and caption.
struct ColonnaGriglia {
  const char* campo;
  const char* intestazione;
};
inline constexpr std::size_t kColonneGriglia = 20;
const std::vector<ColonnaGriglia>& ColonneGriglia();

// One document of the register: the grid's texts (its columns, shown as the user reads
// them) and its key, the first three of them with the year. A row keeps its texts in one
// buffer and is small to move: the register holds tens of thousands of rows, and one
// string per cell made its opening mostly allocation and copying.
class RigaRegistro {
 public:
  explicit RigaRegistro(std::string_view annualitaCif);

  std::string_view grupOpe() const { return cella(0); }
  std::string_view operatore() const { return cella(1); }
  std::string_view progrGiustificativo() const { return cella(2); }
  std::string_view annualitaCif() const { return testo(0); }

  std::string_view cella(std::size_t colonna) const {
    return colonna < celle_ ? testo(colonna + 1) : std::string_view();
  }
  std::size_t numeroCelle() const { return celle_; }
  // Appends the text of the next column; a row holds at most kColonneGriglia.
  void aggiungiCella(std::string_view testo);
  // Room for `caratteri` of text, so that the cells appended after cost one allocation.
  void riservaTesti(std::size_t caratteri) { testi_.reserve(caratteri); }
  std::size_t lunghezzaTesti() const { return testi_.size(); }

 private:
  std::string_view testo(std::size_t indice) const;

  std::string testi_;  // the year, then each cell's text
  std::array<std::uint32_t, kColonneGriglia + 1> fini_{};  // where the year and each cell end
  std::uint32_t celle_ = 0;
};

// Which amount a field of the documents holds: none, lire or euro (ImportoTotale,
// ImportoTotaleEuro, IVATot, AltriOneriEuro, ImportoParziale ...).
enum class ValutaCampo { Nessuna, Lire, Euro };
ValutaCampo ValutaDelCampo(std::string_view campo);

// The statement LeggiRegistro steps: SqlRegistro's rows, only the key's AnnualitaCif and
// the grid's columns read.
IstruzioneSql SqlRigheRegistro(const CriteriRegistro& criteri);

std::vector<RigaRegistro> LeggiRegistro(db::Connection& c, const CriteriRegistro& criteri);

// A search of the view ("Trova..."), its partner filter dropped: the first of
// ColonneRicerca that holds the trimmed `testo`, and the view's rows that hold it there
// (what LeggiRegistro gives with that column and text); no column and no rows when none
// holds it. One pass over the view answers both.
struct RisultatoRicerca {
  std::string colonna;
  std::vector<RigaRegistro> righe;
};
RisultatoRicerca CercaNelRegistro(db::Connection& c, CriteriRegistro criteri, std::string_view testo);

}  // namespace vordan::documents
