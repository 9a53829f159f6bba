#pragma once
// The zip backup of the database file and its restore, apart from the window that runs
// them. The archive holds one entry: the database file under its own name.
//
// Both directions write through the atomic replace: an archive that cannot be written
// whole leaves the earlier archive of that name as it was, and the database is replaced
// only by a file read whole out of the archive, opened with the program's password and
// holding the program's tables, in one rename. An entry whose stated size exceeds the free
// space or the largest database the program's format holds (VoceMassimaConsentita) is
// refused before anything is written, one whose first page does not open with the
// password after that page alone, and the extraction stops where the entry gives more
// than it stated. The size of the database in place plays no part: a restore onto a new
// installation finds a small, empty one. The database being replaced is kept beside it
// (SuffissoCopiaSicurezza) until a start has opened the restored one. The database file is
// held exclusively (its lock file) for the whole of either task, so no workstation
// connects meanwhile.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

#include "maintenance/file_protetti.h"

namespace vordan::maintenance {

// The archive name proposed when no backup was made before.
inline constexpr const char* NomeBackupPredefinito = "QUINTERELL.zip";
// In the program folder: where the database is extracted, and where the replaced database
// is kept when the user asks for a copy.
inline constexpr const char* CartellaEstrazione = "DBUnzip";
inline constexpr const char* CartellaCopiaBaseDati = "BackupDB";
// Beside the database file: the database a restore replaced, until a start has opened the
// restored one (maintenance/pulizia_avvio.h).
inline constexpr const char* SuffissoCopiaSicurezza = "_RECUPERO";

// The folder part of a path as the user typed it: the text before its last "/" ("" when
// there is none, "/" for a file in the root folder).
std::string CartellaDi(const std::string& percorso);

// Where the archive of a backup path goes: the path's folder, and its file name with
// everything from the last "." on replaced by ".zip" ("copia.bak" gives "copia.zip"), or
// with ".zip" after it when it has no "." ("copia" gives "copia.zip"); a name ending in
// ".zip" in any case is kept as typed. A path without a file name is refused with error 5,
// and so is a path without a folder, which would put the archive wherever the program
// happens to run.
struct NomeArchivio {
  std::filesystem::path cartella;
  std::string nome;
  std::filesystem::path percorso() const { return cartella / nome; }
};
NomeArchivio NomeArchivioDi(const std::string& percorsoBackup);

enum class EsitoBackup {
  Eseguito,
  Fallito,          // the archive could not be written; an earlier one is untouched
  SuFileProtetto,   // the typed path or the archive's reaches a file the installation
                    // needs, or the archive's is a link: nothing was done
};

// Writes the archive of `baseDati` that the backup path `percorsoBackup` names, over an
// earlier archive of that name. No other file is removed or changed: the typed file, when
// it is not the archive, and anything beside the archive stay as they were. A database
// file in use elsewhere raises 3045; a path without a folder or without a file name raises
// error 5.
//
// Neither path may reach a file of FileProtettiDellInstallazione(baseDati): the archive
// would be written over it, or the user meant another name. Nor is an archive written
// through a link at its path, onto whatever file the link leads to: the link may be one
// the user keeps, so it is neither followed nor replaced. Either is refused with
// SuFileProtetto before anything is done, what was refused in `rifiuto` when given.
EsitoBackup ScriviBackup(const std::filesystem::path& baseDati, const std::string& percorsoBackup,
                         FileProtetto* rifiuto = nullptr);

struct RichiestaRecupero {
  std::filesystem::path archivio;
  std::filesystem::path baseDati;
  std::filesystem::path cartellaProgramma;
  // Keep the replaced database in the program folder's "BackupDB" under its own name.
  bool conservaCopia = false;
};

// The largest entry a restore takes: the largest database the program's format holds.
inline constexpr std::uint64_t VoceMassimaConsentita = std::uint64_t{2} << 30;

// Every outcome but Eseguito is a refusal that tells its reason.
enum class EsitoRecupero {
  Eseguito,
  ArchivioAssente,      // no file at the archive's path
  ArchivioDanneggiato,  // no zip archive, or one cut short, whose checksum differs, or
                        // whose entry gives more than it states
  SpazioInsufficiente,  // the entry is larger than the free space, or the disk filled up
                        // while it was extracted
  TroppoGrande,         // the entry states more than VoceMassimaConsentita
  BaseDatiAssente,      // no entry at the archive's top level bears the database's name
  BaseDatiNonValida,    // that entry is no database of the program: it does not open with
                        // its password, or lacks its tables
};

// Replaces the database with its copy in the archive. An archive path without a folder is
// refused with error 5, as a backup path is. Every outcome but Eseguito leaves
// the database file as it was. Other failures (an archive that cannot be opened for want
// of permission, an extraction folder that cannot be written, the copies, the rename, a
// database in use: 3045) are raised, also with the database as it was. Done, the replaced
// database is at BaseDatiPrimaDelRecupero (also when a copy in "BackupDB" was asked for).
// However it ends, the extraction folder it made in the program folder is gone; a refusal
// before it makes one (no archive, no database entry) leaves a folder of that name as it was.
EsitoRecupero RecuperaBackup(const RichiestaRecupero& richiesta);

// Where a restore keeps the database it replaced: beside the database's real file (links
// followed), its name followed by SuffissoCopiaSicurezza.
std::filesystem::path BaseDatiPrimaDelRecupero(const std::filesystem::path& baseDati);
// The same followed by ".nuova": the copy while the restore that makes it is under way, so
// that a restore that fails leaves the copy an earlier one kept.
std::filesystem::path CopiaInCorso(const std::filesystem::path& baseDati);

// --- Seams for tests.
// Called before each block the archive work writes, with the bytes already written into
// that file: an error returned is the write's failure (a full disk, for one).
using GuastoScrittura = std::function<std::error_code(std::uint64_t giaScritti)>;
void impostaGuastoScrittura(GuastoScrittura guasto);  // {} removes it
// Called at the restore's steps "recupero:estratto" (the database extracted and checked)
// and "recupero:copia" (the copies made, just before the rename); a hook that throws is a
// failure at that step.
void impostaPassoRecupero(std::function<void(std::string_view passo)> passo);

}  // namespace vordan::maintenance
