#include "core/copie_sicurezza.h"

#include "core/connessioni.h"
#include "core/errore_intercettato.h"
#include "core/record.h"
#include "core/sposta_file.h"
#include "core/stato_globale.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "versione.h"

namespace vordan {

void CopiaBaseDati(const std::filesystem::path& origine, const std::filesystem::path& destinazione) {
  // Opening exclusively also proves the file is a database of ours and finishes any write
  // an interrupted program left in its journal, so the bytes copied are consistent.
  db::Connection guardia;
  guardia.open(origine, PasswordBaseDati, db::Mode::Exclusive);
  CopiaSostituendo(origine, destinazione);
}

std::string NomeCopiaImport(const std::string& percorsoDB) { return percorsoDB + "_IMPORT"; }

std::string NomeSegnoImport(const std::string& percorsoDB) { return NomeCopiaImport(percorsoDB) + ".in_corso"; }

std::string NomeCopiaVersione(const std::string& percorso) {
  return percorso + "_" + versione::Timbro;
}

std::string NomeSegnoAggiornamento(const std::string& percorso) {
  return NomeCopiaVersione(percorso) + ".in_corso";
}

bool Crea_DB_Backup(const std::string& percorso) {
  const std::string copia = NomeCopiaVersione(percorso);
  bool chiusa = false;
  try {
    connessione().close();
    chiusa = true;
    CopiaBaseDati(percorso, copia);
    forms::MsgBox("E' stata creata una copia di back up della base dati (" + copia + ")");
    ApriConnessioneEsclusiva();
    return true;
  } catch (...) {
    const ErroreIntercettato errore = erroreCorrente();
    forms::MsgBox("Crea_DB_Backup - " + std::to_string(errore.numero) + " - " + errore.descrizione,
                  forms::Buttons::OK, forms::Icon::Critical, "Vordan");
    if (chiusa && !connessione().isOpen()) ApriConnessioneEsclusiva();
    return false;
  }
}

bool CreaBackupDBVersione(const std::string& prefisso) {
  try {
    const std::filesystem::path copia =
        std::filesystem::path(stato().gCartellaProgramma) /
        (prefisso + "_" + CreaMarcaTemporale() + "_" + versione::Timbro + ".MDB");
    CopiaBaseDati(stato().gPercorsoDB, copia);
    forms::MsgBox("E' stata creata una copia di back up della base dati \r\n\r\n" + copia.string());
    return true;
  } catch (...) {
    forms::MsgBox(erroreCorrente().descrizione);
    return false;
  }
}

}  // namespace vordan
