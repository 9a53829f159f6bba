#pragma once
// The three emptying commands as the user meets them: the question, the dated copy of the
// database file taken before anything is deleted, the exclusive reopening, the work of
// svuota_db.h in one transaction and the closing message. They work on the daily
// connection (gConnessione) and the database of gPercorsoDB.
//
// A failure is told ("Errore " number, description) and leaves the data as they were; the
// connection is then open again (exclusively when possible, else in the installation's
// mode) unless even that failed, which the caller sees from connessione().isOpen(). Under
// "DEBUG" the developer is asked "RESUME" after the message: OK runs the failed step (the
// copy with the reopening, or the deletions) again, Cancel gives the command up.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/forms/hourglass.h"
#include "platform/text/date.h"

namespace vordan::maintenance {

enum class EsitoComando { Annullato, Completato, Fallito };

// "VordanBU" + ddmmyyyy + hhmmss + "Quinterell.mdb", from one reading of the clock.
std::string NomeCopiaSvuotamento(const Date& adesso);

// Closes gConnessione, copies gPercorsoDB into the program folder under the name above
// (an earlier copy of that name is replaced only by a whole new one), names the copy and
// its folder in a message and reopens gConnessione exclusively. Errors reach the caller;
// the connection may then be closed. The hourglass shows while the copy is taken, not
// while the message is read.
void CopiaERiapriEsclusiva(forms::ScopedHourglass& clessidra);

// The cost shares of the listed dossiers (the caller has made sure some are listed).
EsitoComando ComandoElimina(const std::vector<std::string>& pratiche);
// The CIF shares of the chosen years (the caller has made sure some are chosen); the
// documents of the dossiers still listed are recomputed too.
EsitoComando ComandoEliminaAnnualita(const std::vector<std::string>& pratiche, const std::vector<long>& annualita);
// Every document and share.
EsitoComando ComandoSvuotaDB();

}  // namespace vordan::maintenance
