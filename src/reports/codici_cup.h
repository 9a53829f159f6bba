#pragma once
// The CUP code list of the working dossier (frmCodiciCUP): its activities with their CUP
// code and the operation they belong to, shown in a list and printed to a text file in the
// program folder that the user reads in the program's text viewer. The rows and the file's
// text are plain functions; the window (in codici_cup.cpp) only shows them.
#include <filesystem>
#include <string>
#include <vector>

namespace vordan::db {
class Connection;
}

namespace vordan::reports {

// One activity as the list reads it: every column in its text form, Null as "".
struct AttivitaCUP {
  std::string idAttivita;
  std::string tipoAttivita;
  std::string progrAttivita;
  std::string annoInizio;
  std::string progrAccorp;
  std::string annGest;
  std::string codAsse;
  std::string codMisura;
  std::string codAzione;
  std::string idOperazione;
  std::string codiceCUP;
  std::string denOperazione;
};

// What the file's heading names: the operator and the dossier.
struct IntestazioneCUP {
  std::string grupOpe;
  std::string operatore;
  std::string denominazione;
  std::string numPratica;
  std::string direttiva;  // "<directive>-<management year>"
};

// The column heading of the list, also written into the file.
extern const char* const TitoloColonneCUP;

// The activities that bear the dossier number, whatever their directive or year, by
// ProgrAttivita and ProgrAccorp. A database failure goes to the caller.
std::vector<AttivitaCUP> AttivitaConCUP(db::Connection& connessione,
                                        const std::string& numPratica);

// The row of the list box.
std::string RigaElencoCUP(const AttivitaCUP& attivita);
// The row of the file (the operation in "( ... ) ").
std::string RigaFileCUP(const AttivitaCUP& attivita);
// The file rows, each followed by CR LF CR LF: what the form keeps from its load on.
std::string TestoStampaCUP(const std::vector<AttivitaCUP>& attivita);

// The whole file: heading, column heading, then the print text.
std::string TestoFileCUP(const IntestazioneCUP& intestazione, const std::string& testoStampa);
// "CodiciCupPratica<dossier, '\' and '/' as '-'>.txt".
std::string NomeFileCUP(const std::string& numPratica);

// Replaces `cartella`/NomeFileCUP(numPratica) with the text in Windows-1252 in one step
// (an old list stays whole when the write fails) and answers its path. Raises the run
// time's file errors.
std::filesystem::path ScriviFileCUP(const std::filesystem::path& cartella,
                                    const std::string& numPratica, const std::string& testo);

// Shows frmCodiciCUP modally for the working dossier; returns when the user closes it.
void MostraCodiciCUP();

}  // namespace vordan::reports
