#pragma once
// Small questions about a directive or a dossier, answered afresh from the database at
// every call. None traps errors: a database failure goes to the caller's handler.
// Directive codes are the byte codes of Direttiva.CodDiret.
#include <string>

namespace vordan {

// --- Directive facts.

// Whether the directive-year has an expense item that carries indirect costs (CIF). Sets
// gVoceSpesaCIF to that item ("" when none); with two such items, the first one found.
bool LeggiVoceSpesaCIF(int codDiret, const std::string& annGest);
// Whether the directive-year manages client companies.
bool LeggiGestioneCommittenti(int codDiret, const std::string& annGest);
// Of the working directive (gCodDiret, gAnnGest): whether expense documents are obliged.
// True when the directive-year has no row.
bool DirettivaConObbligoGiustificativi();
// Of the working directive: no CIF item that VociSpesa also knows.
bool DirettivaSenzaVoceCIF();
// Of the working directive: whether it has the income-statement grouping of its statements.
bool DirettivaConContoEconomico();
// Whether the directive-year belongs to the new regional programme. An annGest that is not
// a number raises error 13.
bool DirettivaNuovoPOR(int codDiret, const std::string& annGest);
// Sets gGruppoVociSpesa to the expense-item family of the working directive: its item
// letters joined in order, folded into the family they belong to ("ab" and "cde" are
// "abcde", "mnopqr" is "mnopq"); other letters stay as they are.
void LeggiGruppoVociSpesa();

// --- Dossier facts.

// Whether some activity of the dossier still lacks its path code (CodPercorso).
bool EsistonoCorsiSenzaPercorso(const std::string& numPratica);
// Whether the operator's document's partner is registered on the activity; true when the
// document names no partner. The document must exist (error 3021 otherwise).
bool VerificaPartnerDocumento(const std::string& grupOpe, const std::string& operatore,
                              const std::string& progrGiustificativo, long idAttivita);
// Whether the partner is registered on an activity of the dossier whose type is among the
// working directive's report types (gTipoAttRendiconto).
bool EsistonoCorsiDelPartner(const std::string& numPratica, const std::string& codFiscale);
// Whether the dossier's client companies were downloaded.
bool EsisteScaricoAziende(const std::string& numPratica, const std::string& annGest, int codDiret);

// The three locks of a dossier, read from its cost shares. The auditor lock also holds on
// a dossier whose final statement was printed.
bool PraticaConRevisore(const std::string& numPratica);
bool PraticaConConsuntivoStampato(const std::string& numPratica);
bool PraticaConR1Stampato(const std::string& numPratica);

// The three locks at once, as the three questions above answer them, in one reading of
// the dossier's shares (each question alone reads them all when its lock is not there).
struct BlocchiPratica {
  bool revisore = false;
  bool consuntivo = false;
  bool r1 = false;
  bool operator==(const BlocchiPratica&) const = default;
};
BlocchiPratica LeggiBlocchiPratica(const std::string& numPratica);
// The same, from `tabellaQuote`: the shares or a table with their columns RevisoreRichiesto,
// ConsuntivoStampato, TXconR1 and IdAttivita that gives the same answers (the start-up
// checks' summary of the shares).
BlocchiPratica LeggiBlocchiPratica(const std::string& numPratica, const std::string& tabellaQuote);

}  // namespace vordan
