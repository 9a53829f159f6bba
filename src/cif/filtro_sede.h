#pragma once
// The filter of the head-office share list: the criteria the user typed, the expression
// kept in gCriteriFiltro for the next opening of the filter window, and the condition the
// list is queried with. The condition binds every typed text as a parameter; the stored
// expression is only the record of what was applied.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/variant.h"

namespace vordan::db {
class Connection;
}

namespace vordan::cif {

using CriteriFiltro = std::array<std::string, 11>;  // the shape of gCriteriFiltro

// The texts of the filter window's controls, as the user left them.
struct TestiFiltro {
  std::string tipo{};         // cmb_TipoGiust entry
  std::string numFattura{};   // txtNumFattura
  std::string data{};         // MaskData ("dd/mm/yyyy")
  std::string descrizione{};  // txt_DescrizioneGiust
  std::string codFisc{};      // txtRiferimento_CodFisc
  std::string fornitore{};    // txt_Fornitore
  std::string voce{};         // CmbVocediSpesa entry
  std::string sottoVoce{};    // cmbSottoVocediSpesa entry
};

// A WHERE condition over QryRiepilogoCIFSede with its parameters (?1, ?2, ...); an empty
// text means no filter.
struct CondizioneFiltro {
  std::string sql;
  std::vector<Variant> parametri;
};

// The code of a list entry "code - description": its first two characters, trimmed.
std::string CodiceVoceLista(std::string_view voce);

// The key filter of the four text boxes: "*", "@" and "?" are refused with "Carattere non
// consentito" (answer 0); every other key passes.
int FiltraCarattere(int codice);

// True when the date box may be applied: empty, or a date ControllaData accepts. Otherwise
// the message "E' stata indicata una data del giustificativo non corretta" is shown.
bool VerificaDataFiltro(std::string_view testoData);

// Stores the criteria (indexes 1 to 8) and the expression ending with the year condition
// (index 0) into `criteri`.
void CostruisciFiltro(const TestiFiltro& testi, const std::string& annualitaCIF,
                      CriteriFiltro& criteri);

// The criteria as the window's controls take them back.
TestiFiltro CriteriSalvati(const CriteriFiltro& criteri);

// The bound condition of the stored criteria: nothing when index 0 is empty; the year is
// the one written into the expression when it was applied.
CondizioneFiltro CondizioneDaCriteri(const CriteriFiltro& criteri);

// The contents of the window's three lists, each led by the empty entry.
std::vector<std::string> ElencoTipiGiustificativo(db::Connection& connessione);
std::vector<std::string> ElencoVociCIF(db::Connection& connessione);
std::vector<std::string> ElencoSottoVociCIF(db::Connection& connessione);

}  // namespace vordan::cif
