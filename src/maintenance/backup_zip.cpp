#include "maintenance/backup_zip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <vector>

#include "core/connessioni.h"
#include "core/sposta_file.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/lock_file.h"
#include "platform/db/structure.h"
#include "platform/text/atomic_replace.h"
#include "platform/text/file_descriptor.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

namespace vordan::maintenance {

namespace fs = std::filesystem;

namespace {

GuastoScrittura& guastoScrittura() {
  static GuastoScrittura guasto;
  return guasto;
}

std::function<void(std::string_view)>& passoRecupero() {
  static std::function<void(std::string_view)> passo;
  return passo;
}

void passo(std::string_view nome) {
  if (passoRecupero()) passoRecupero()(nome);
}

std::error_code erroreDiSistema(int numero) { return {numero, std::generic_category()}; }

// Writes all of `dati` at `posizione`; every write of the archive work comes through here.
std::error_code scriviTutto(int fd, const char* dati, std::size_t quanti, std::uint64_t posizione,
                            std::uint64_t giaScritti) {
  while (quanti > 0) {
    if (guastoScrittura())
      if (const std::error_code ec = guastoScrittura()(giaScritti)) return ec;
    const ssize_t scritti = ::pwrite(fd, dati, quanti, static_cast<off_t>(posizione));
    if (scritti < 0 && errno == EINTR) continue;
    if (scritti <= 0) return erroreDiSistema(scritti == 0 ? EIO : errno);
    dati += scritti;
    quanti -= static_cast<std::size_t>(scritti);
    posizione += static_cast<std::uint64_t>(scritti);
    giaScritti += static_cast<std::uint64_t>(scritti);
  }
  return {};
}

// ---------------------------------------------------------------------------------------
// The archive's bytes go to a file we opened (the atomic replace's temporary file), through
// a write-only source of libzip's: libzip otherwise writes a temporary file of its own and
// renames it, out of sight of the one replace and of the write seam. libzip hands its data
// over a few KB at a time; gathered here into large blocks, the archive costs a system call
// per block, not one per few KB.

constexpr std::size_t BloccoScrittura = std::size_t{256} << 10;

struct Destinazione {
  int fd = -1;
  std::uint64_t posizione = 0;  // where libzip's next byte goes
  std::uint64_t lunghezza = 0;
  std::uint64_t scritti = 0;
  // Bytes given by libzip and not written yet: they go at `inizioAttesa`, one after the
  // other up to `posizione`.
  std::vector<char> attesa;
  std::uint64_t inizioAttesa = 0;
  std::error_code errore;  // the first failure of a write, for the caller
  zip_error_t zipErrore;
};

zip_int64_t fallisce(Destinazione& d, int codiceZip, int codiceSistema) {
  zip_error_set(&d.zipErrore, codiceZip, codiceSistema);
  return -1;
}

// Writes the bytes gathered so far; false (the error kept for libzip and the caller) when
// the write fails.
bool scriviAttesa(Destinazione& d) {
  if (d.attesa.empty()) return true;
  const std::error_code ec = scriviTutto(d.fd, d.attesa.data(), d.attesa.size(), d.inizioAttesa, d.scritti);
  if (ec) {
    if (!d.errore) d.errore = ec;
    fallisce(d, ZIP_ER_WRITE, ec.value());
    return false;
  }
  d.scritti += d.attesa.size();
  d.attesa.clear();
  return true;
}

zip_int64_t destinazione(void* dati, void* buffer, zip_uint64_t lunghezza, zip_source_cmd_t comando) {
  Destinazione& d = *static_cast<Destinazione*>(dati);
  switch (comando) {
    case ZIP_SOURCE_SUPPORTS:
      return ZIP_SOURCE_SUPPORTS_WRITABLE;
    case ZIP_SOURCE_STAT:
      // A new archive: nothing to read from the file first.
      return fallisce(d, ZIP_ER_READ, ENOENT);
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&d.zipErrore, buffer, lunghezza);
    case ZIP_SOURCE_BEGIN_WRITE:
      d.posizione = d.lunghezza = 0;
      d.attesa.clear();
      d.attesa.reserve(BloccoScrittura);
      return 0;
    case ZIP_SOURCE_WRITE: {
      if (d.attesa.empty()) d.inizioAttesa = d.posizione;
      const char* da = static_cast<const char*>(buffer);
      d.attesa.insert(d.attesa.end(), da, da + lunghezza);
      if (d.attesa.size() >= BloccoScrittura && !scriviAttesa(d)) return -1;
      d.posizione += lunghezza;
      d.lunghezza = std::max(d.lunghezza, d.posizione);
      return static_cast<zip_int64_t>(lunghezza);
    }
    case ZIP_SOURCE_SEEK_WRITE: {
      // What was gathered belongs where it was written from.
      if (!scriviAttesa(d)) return -1;
      const zip_int64_t nuova =
          zip_source_seek_compute_offset(d.posizione, d.lunghezza, buffer, lunghezza, &d.zipErrore);
      if (nuova < 0) return -1;
      d.posizione = static_cast<std::uint64_t>(nuova);
      return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
      return static_cast<zip_int64_t>(d.posizione);
    case ZIP_SOURCE_COMMIT_WRITE:
      if (!scriviAttesa(d)) return -1;
      if (::ftruncate(d.fd, static_cast<off_t>(d.lunghezza)) != 0) {
        if (!d.errore) d.errore = erroreDiSistema(errno);
        return fallisce(d, ZIP_ER_WRITE, errno);
      }
      return 0;
    case ZIP_SOURCE_ROLLBACK_WRITE:  // the temporary file goes with the failed replace
      d.attesa.clear();
      return 0;
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
      return 0;
    default:
      return fallisce(d, ZIP_ER_OPNOTSUPP, 0);
  }
}

// The database file as the entry's data: read in large blocks and handed to libzip in the
// few KB it asks for each time (libzip's own file source reads the file a few KB at a time,
// a system call each).
constexpr std::size_t BloccoLettura = std::size_t{256} << 10;

struct Origine {
  text::FileDescriptor fd;
  struct ::stat info {};
  std::vector<char> blocco;
  std::size_t inizio = 0;  // the first byte of `blocco` not handed over yet
  std::size_t fine = 0;    // past the last byte read into `blocco`
  std::uint64_t letti = 0; // where the next read starts in the file
  zip_error_t zipErrore;
  explicit Origine(int descrittore) : fd(descrittore) { zip_error_init(&zipErrore); }
  ~Origine() { zip_error_fini(&zipErrore); }
  Origine(const Origine&) = delete;
  Origine& operator=(const Origine&) = delete;
};

zip_int64_t origine(void* dati, void* buffer, zip_uint64_t lunghezza, zip_source_cmd_t comando) {
  Origine& o = *static_cast<Origine*>(dati);
  switch (comando) {
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                            ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    case ZIP_SOURCE_OPEN:
      o.inizio = o.fine = 0;
      o.letti = 0;
      o.blocco.resize(BloccoLettura);
      return 0;
    case ZIP_SOURCE_READ: {
      if (o.inizio == o.fine) {
        ssize_t n;
        do n = ::pread(o.fd.get(), o.blocco.data(), o.blocco.size(), static_cast<off_t>(o.letti));
        while (n < 0 && errno == EINTR);
        if (n < 0) {
          zip_error_set(&o.zipErrore, ZIP_ER_READ, errno);
          return -1;
        }
        o.inizio = 0;
        o.fine = static_cast<std::size_t>(n);
        o.letti += static_cast<std::uint64_t>(n);
        if (n == 0) return 0;
      }
      const std::size_t quanti = static_cast<std::size_t>(std::min<zip_uint64_t>(lunghezza, o.fine - o.inizio));
      std::memcpy(buffer, o.blocco.data() + o.inizio, quanti);
      o.inizio += quanti;
      return static_cast<zip_int64_t>(quanti);
    }
    case ZIP_SOURCE_CLOSE:
      o.blocco = {};
      return 0;
    case ZIP_SOURCE_STAT: {
      zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, buffer, lunghezza, &o.zipErrore);
      if (!st) return -1;
      zip_stat_init(st);
      st->size = static_cast<zip_uint64_t>(o.info.st_size);
      st->mtime = o.info.st_mtime;
      st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&o.zipErrore, buffer, lunghezza);
    case ZIP_SOURCE_FREE:
      delete &o;
      return 0;
    default:
      zip_error_set(&o.zipErrore, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// A source of libzip's reading `file`; null, `errore` set, when the file cannot be opened.
zip_source_t* sorgenteFile(const fs::path& file, zip_error_t* errore) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    zip_error_set(errore, ZIP_ER_OPEN, errno);
    return nullptr;
  }
  auto o = std::make_unique<Origine>(fd);
  if (::fstat(fd, &o->info) != 0) {
    zip_error_set(errore, ZIP_ER_READ, errno);
    return nullptr;
  }
  zip_source_t* sorgente = zip_source_function_create(origine, o.get(), errore);
  if (sorgente) o.release();  // freed by the source's ZIP_SOURCE_FREE
  return sorgente;
}

// A libzip archive, discarded unless closed.
struct ChiudiZip {
  void operator()(zip_t* archivio) const { zip_discard(archivio); }
};
using Archivio = std::unique_ptr<zip_t, ChiudiZip>;

// Writes at `temporaneo` an archive holding `baseDati` as the entry `nomeVoce`.
std::error_code scriviArchivio(const fs::path& temporaneo, const fs::path& baseDati,
                               const std::string& nomeVoce) {
  text::FileDescriptor fd(::open(temporaneo.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
  if (fd.get() < 0) return erroreDiSistema(errno);
  Destinazione d;
  d.fd = fd.get();
  zip_error_init(&d.zipErrore);
  zip_error_t errore;
  zip_error_init(&errore);
  std::error_code esito = erroreDiSistema(EIO);  // what libzip does not tell more precisely
  zip_source_t* sorgente = zip_source_function_create(destinazione, &d, &errore);
  if (sorgente) {
    Archivio archivio(zip_open_from_source(sorgente, ZIP_CREATE | ZIP_TRUNCATE, &errore));
    if (!archivio) {
      zip_source_free(sorgente);
    } else if (zip_source_t* file = sorgenteFile(baseDati, &errore)) {
      const zip_int64_t voce = zip_file_add(archivio.get(), nomeVoce.c_str(), file, ZIP_FL_ENC_UTF_8);
      if (voce < 0) {
        zip_source_free(file);
      } else {
        // An encrypted database does not compress: deflating it only costs time.
        zip_set_file_compression(archivio.get(), static_cast<zip_uint64_t>(voce), ZIP_CM_STORE, 0);
        if (zip_close(archivio.get()) == 0) {
          archivio.release();
          esito = {};
        } else if (zip_error_code_system(zip_get_error(archivio.get())) != 0 &&
                   zip_error_system_type(zip_get_error(archivio.get())) == ZIP_ET_SYS) {
          esito = erroreDiSistema(zip_error_code_system(zip_get_error(archivio.get())));
        }
      }
    }
  }
  zip_error_fini(&errore);
  zip_error_fini(&d.zipErrore);
  if (d.errore) esito = d.errore;
  if (esito) return esito;
  return fd.close();
}

// ---------------------------------------------------------------------------------------

// Why the backup may not go on with these paths: the installation's file one of them
// reaches, or the link at the archive's path; nothing when it may.
std::optional<FileProtetto> motivoRifiutoBackup(const fs::path& digitato, const fs::path& archivio,
                                                const std::vector<FileProtetto>& protetti) {
  for (const fs::path& percorso : {digitato, archivio})
    if (std::optional<FileProtetto> protetto = FileProtettoRaggiunto(percorso, protetti)) return protetto;
  std::error_code ec;
  if (fs::is_symlink(archivio, ec)) return FileProtetto{archivio, "un collegamento ad un altro file"};
  return std::nullopt;
}

}  // namespace

std::string CartellaDi(const std::string& percorso) {
  const auto barra = percorso.rfind('/');
  if (barra == std::string::npos) return {};
  // The root folder keeps its "/": an empty folder would make the path relative.
  return barra == 0 ? std::string("/") : percorso.substr(0, barra);
}

namespace {

// The archive's name for a typed file name: ".zip" in place of its extension, or after the
// whole name when it has none. An extension that is ".zip" in another case stays as typed:
// on a disk that tells cases apart, changing it would write a second file beside the one
// the user chose.
std::string nomeZipDi(const std::string& nomeFile) {
  const fs::path nome(nomeFile);
  if (text::sameNameNoCase(nome.extension().string(), ".zip")) return nomeFile;
  return nome.stem().string() + ".zip";
}

}  // namespace

NomeArchivio NomeArchivioDi(const std::string& percorsoBackup) {
  const auto barra = percorsoBackup.rfind('/');
  if (barra == std::string::npos) raise(errors::InvalidProcedureCall);
  const std::string nomeFile = percorsoBackup.substr(barra + 1);
  // A path that ends in "/" names a folder, not an archive.
  if (nomeFile.empty()) raise(errors::InvalidProcedureCall);
  NomeArchivio archivio;
  archivio.cartella = CartellaDi(percorsoBackup);
  archivio.nome = nomeZipDi(nomeFile);
  return archivio;
}

EsitoBackup ScriviBackup(const fs::path& baseDati, const std::string& percorsoBackup, FileProtetto* rifiuto) {
  const NomeArchivio archivio = NomeArchivioDi(percorsoBackup);
  const fs::path digitato(percorsoBackup);
  // The archive written over a file the installation needs would lose the database, the
  // settings or the program itself; a typed name that reaches one is a slip told to the user.
  const std::vector<FileProtetto> protetti = FileProtettiDellInstallazione(baseDati);
  if (std::optional<FileProtetto> motivo = motivoRifiutoBackup(digitato, archivio.percorso(), protetti)) {
    if (rifiuto) *rifiuto = std::move(*motivo);
    return EsitoBackup::SuFileProtetto;
  }

  // No workstation connects and writes while the file is read.
  db::detail::LockFile blocco;
  blocco.acquire(baseDati, true);
  const std::string nomeVoce = baseDati.filename().string();
  // The archive is one file that replaces the earlier one of its name whole; the typed file
  // and whatever else lies beside it are the user's and stay.
  const std::error_code ec = text::replaceFileWith(archivio.percorso(), [&](const fs::path& temporaneo) {
    return scriviArchivio(temporaneo, baseDati, nomeVoce);
  }, text::Links::Follow);
  return ec ? EsitoBackup::Fallito : EsitoBackup::Eseguito;
}

// ---------------------------------------------------------------------------------------

namespace {

// The entry at the archive's top level that bears the database's file name (without
// regard to case, as the names of the archive's home system were compared).
std::optional<zip_uint64_t> voceBaseDati(zip_t* archivio, const std::string& nome) {
  const zip_int64_t voci = zip_get_num_entries(archivio, 0);
  for (zip_int64_t i = 0; i < voci; ++i) {
    const char* voce = zip_get_name(archivio, static_cast<zip_uint64_t>(i), 0);
    if (voce && db::sameName(voce, nome)) return static_cast<zip_uint64_t>(i);
  }
  return std::nullopt;
}

struct ChiudiVoce {
  void operator()(zip_file_t* voce) const { zip_fclose(voce); }
};

// The entry's size as the archive states it, or why it may not be extracted into
// `cartella`: more than any database of the program, or more than the free space there
// (when the system tells it).
struct DimensioneVoce {
  std::uint64_t byte = 0;
  EsitoRecupero rifiuto = EsitoRecupero::Eseguito;
};

DimensioneVoce dimensioneEstraibile(zip_t* archivio, zip_uint64_t indice, const fs::path& cartella) {
  zip_stat_t info;
  zip_stat_init(&info);
  if (zip_stat_index(archivio, indice, 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE))
    return {0, EsitoRecupero::ArchivioDanneggiato};
  if (info.size > VoceMassimaConsentita) return {info.size, EsitoRecupero::TroppoGrande};
  std::error_code ec;
  const fs::space_info spazio = fs::space(cartella, ec);
  if (!ec && info.size > spazio.available) return {info.size, EsitoRecupero::SpazioInsufficiente};
  return {info.size, EsitoRecupero::Eseguito};
}

// A write that failed for want of room: the disk or the user's quota full, or a file
// larger than the file system takes.
bool spazioEsaurito(const std::error_code& ec) {
  return ec == std::errc::no_space_on_device || ec == std::errc::file_too_large ||
         (ec.category() == std::generic_category() && ec.value() == EDQUOT);
}

// What a failed write of the extraction means: a full disk is a refusal of the restore;
// anything else is raised with the file's own error.
EsitoRecupero scritturaFallita(const std::error_code& ec, const fs::path& file) {
  if (spazioEsaurito(ec)) return EsitoRecupero::SpazioInsufficiente;
  text::raiseFileError(ec.value(), file, false);
}

using VoceAperta = std::unique_ptr<zip_file_t, ChiudiVoce>;

// The first bytes of the entry: enough for its first page, whatever page size wrote it.
constexpr std::size_t InizioVoce = 64 << 10;

// Reads up to `quanti` bytes of the entry (fewer only where it ends).
std::optional<std::string> leggiInizio(zip_file_t* voce, std::size_t quanti) {
  std::string inizio(quanti, '\0');
  std::size_t letti = 0;
  while (letti < quanti) {
    const zip_int64_t n = zip_fread(voce, inizio.data() + letti, quanti - letti);
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    letti += static_cast<std::size_t>(n);
  }
  inizio.resize(letti);
  return inizio;
}

// Starts the disk's write of bytes just written, without waiting for it: the flush that
// makes the file durable then finds most of it done, the writes having gone on while the
// rest of the entry was read and checked. Only a hint: the flush still decides.
void avviaScritturaSuDisco(int fd, std::uint64_t posizione, std::uint64_t quanti) {
#ifdef __linux__
  ::sync_file_range(fd, static_cast<off_t>(posizione), static_cast<off_t>(quanti), SYNC_FILE_RANGE_WRITE);
#else
  (void)fd, (void)posizione, (void)quanti;
#endif
}

// The tables every version of the program's database has, whose columns the start-up
// probes to bring an older structure up to date: a file without them is no database of
// the program, whatever password opens it, and no start could use it.
constexpr const char* TabelleDelProgramma[] = {"Installazione", "Operatore", "Direttiva", "Corsi",
                                               "ElencoGiustif", "GiustifCorsi", "SubTotaliQP"};

// Whether the file opens with the program's password and holds the program's tables.
bool baseDatiValida(const fs::path& file) {
  try {
    db::Connection prova;
    prova.open(file, PasswordBaseDati, db::Mode::Shared);
    for (const char* tabella : TabelleDelProgramma)
      if (!db::tableExists(prova, tabella)) return false;
    prova.close();
    return true;
  } catch (const RuntimeError&) {
    return false;
  }
}

// A copy of the database as it is, beside it: a second name for the same file, which
// keeps the old content once the rename has put the new file in its place (a real copy
// where the file system has no such names). Made under a name of its own: the copy an
// earlier restore kept is replaced only once this restore has replaced the database.
fs::path copiaDiSicurezza(const fs::path& baseDati) {
  const fs::path reale = text::linkTarget(baseDati);
  const fs::path copia = CopiaInCorso(baseDati);
  std::error_code ec;
  fs::remove(copia, ec);  // left by a restore cut off
  fs::create_hard_link(reale, copia, ec);
  if (ec) CopiaSostituendo(reale, copia, text::Links::Replace);
  return copia;
}

// Removes `file` (a folder with all it holds) however the scope ends, unless told to keep
// it; nothing when it names nothing.
class FileTemporaneo {
 public:
  FileTemporaneo() = default;
  explicit FileTemporaneo(fs::path file) : file_(std::move(file)) {}
  ~FileTemporaneo() {
    std::error_code ec;
    if (!file_.empty()) fs::remove_all(file_, ec);
  }
  FileTemporaneo(const FileTemporaneo&) = delete;
  FileTemporaneo& operator=(const FileTemporaneo&) = delete;
  void tieni(fs::path file) { file_ = std::move(file); }

 private:
  fs::path file_;
};

// Whether the first bytes of an entry, alone in `file`, open with the program's password.
// The engine checks the key on the first page (each page is encrypted and signed with
// it), so a file of another kind or password fails there as "not a database"; what lies
// past those bytes is missing, so a failure further on says nothing against the key.
bool primaPaginaApre(const fs::path& file) {
  try {
    db::Connection prova;
    prova.open(file, PasswordBaseDati, db::Mode::Shared);
  } catch (const RuntimeError& e) {
    if (e.number() == db::errors::UnrecognizedFormat) return false;
  }
  return true;
}

// Flushes `fd` to the disk while `lavoro` runs here: a flush costs the disk time that grows
// with the file, and is mostly waiting, so the work of the check need not wait for it. The
// flush's error, once both are done.
std::error_code scaricaMentre(int fd, const std::function<void()>& lavoro) {
  const auto scarica = [fd] { return ::fsync(fd) == 0 ? std::error_code() : erroreDiSistema(errno); };
  std::future<std::error_code> scarico;
  try {
    scarico = std::async(std::launch::async, scarica);
  } catch (const std::system_error&) {
    lavoro();  // no thread to be had: one after the other
    return scarica();
  }
  lavoro();
  return scarico.get();
}

// Extracts the entry into the new file `file` and proves it on the way. `inizio`, already
// read out of the entry, is written first and its first page must open with the password:
// an entry of something else (an archive made to fill the disk, for one) is refused after
// a few bytes, not a few GB. Then every other byte, exactly the length the archive states
// (never trusted: the extraction stops as soon as the entry gives more) and its checksum;
// the whole file must then be a database of the program, checked while the disk makes it
// durable (the disk's writes started block by block as it was written). Eseguito when the
// file is whole, checked and durable, a refusal otherwise; a failure to write it that is
// no full disk is raised. The caller removes the file, and the lock file its checks
// leave, whatever the outcome.
EsitoRecupero estraiVoce(zip_file_t* voce, const std::string& inizio, std::uint64_t dimensione,
                         const fs::path& file) {
  text::FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
  if (fd.get() < 0) return scritturaFallita(erroreDiSistema(errno), file);
  if (const std::error_code ec = scriviTutto(fd.get(), inizio.data(), inizio.size(), 0, 0))
    return scritturaFallita(ec, file);
  if (!primaPaginaApre(file)) return EsitoRecupero::BaseDatiNonValida;
  std::vector<char> blocco(1 << 20);
  std::uint64_t scritti = inizio.size();
  for (;;) {
    const zip_int64_t letti = zip_fread(voce, blocco.data(), blocco.size());
    if (letti < 0) return EsitoRecupero::ArchivioDanneggiato;  // unreadable, or the checksum differs
    if (letti == 0) break;
    if (static_cast<std::uint64_t>(letti) > dimensione - scritti) return EsitoRecupero::ArchivioDanneggiato;
    if (const std::error_code ec =
            scriviTutto(fd.get(), blocco.data(), static_cast<std::size_t>(letti), scritti, scritti))
      return scritturaFallita(ec, file);
    avviaScritturaSuDisco(fd.get(), scritti, static_cast<std::uint64_t>(letti));
    scritti += static_cast<std::uint64_t>(letti);
  }
  if (scritti != dimensione) return EsitoRecupero::ArchivioDanneggiato;
  bool valida = false;
  if (const std::error_code ec = scaricaMentre(fd.get(), [&] { valida = baseDatiValida(file); }))
    return scritturaFallita(ec, file);
  if (!valida) return EsitoRecupero::BaseDatiNonValida;
  if (const std::error_code ec = fd.close()) return scritturaFallita(ec, file);
  return EsitoRecupero::Eseguito;
}

// The archive at `percorso`, or why it is refused: missing, or no zip archive whole. An
// archive that cannot be read for another reason (its permissions) raises that error.
struct ArchivioAperto {
  Archivio archivio;
  EsitoRecupero rifiuto = EsitoRecupero::Eseguito;
};

ArchivioAperto apriArchivio(const fs::path& percorso) {
  int codice = 0;
  Archivio archivio(zip_open(percorso.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codice));
  if (archivio) return {std::move(archivio), EsitoRecupero::Eseguito};
  if (codice == ZIP_ER_NOENT) return {nullptr, EsitoRecupero::ArchivioAssente};
  if (codice == ZIP_ER_OPEN || codice == ZIP_ER_READ) {
    std::error_code ec;
    if (!fs::is_regular_file(percorso, ec)) return {nullptr, EsitoRecupero::ArchivioAssente};
    // A file there that cannot be read: the system says why.
    const text::FileDescriptor fd(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) text::raiseFileError(errno, percorso, false);
  }
  return {nullptr, EsitoRecupero::ArchivioDanneggiato};
}

}  // namespace

fs::path BaseDatiPrimaDelRecupero(const fs::path& baseDati) {
  return text::linkTarget(baseDati).string() + SuffissoCopiaSicurezza;
}

fs::path CopiaInCorso(const fs::path& baseDati) {
  return BaseDatiPrimaDelRecupero(baseDati).string() + ".nuova";
}

EsitoRecupero RecuperaBackup(const RichiestaRecupero& richiesta) {
  // Without a folder the archive would be looked for wherever the program happens to run.
  if (!richiesta.archivio.has_parent_path()) raise(errors::InvalidProcedureCall);
  const fs::path& baseDati = richiesta.baseDati;
  db::detail::LockFile blocco;
  blocco.acquire(baseDati, true);

  ArchivioAperto aperto = apriArchivio(richiesta.archivio);
  if (!aperto.archivio) return aperto.rifiuto;
  zip_t* archivio = aperto.archivio.get();
  const std::string nome = baseDati.filename().string();
  const std::optional<zip_uint64_t> voce = voceBaseDati(archivio, nome);
  if (!voce) return EsitoRecupero::BaseDatiAssente;

  const fs::path cartellaEstrazione = richiesta.cartellaProgramma / CartellaEstrazione;
  std::error_code ec;
  // What a restore cut off before left there (with the database held, no other runs).
  fs::remove_all(cartellaEstrazione, ec);
  const bool creata = fs::create_directory(cartellaEstrazione, ec);
  if (ec) text::raiseFileError(ec.value(), cartellaEstrazione, false);
  // The folder this restore made goes however it ends: refused, failed or done. One that
  // was there and could not be cleared is not of its making and stays.
  const FileTemporaneo estrazione(creata ? cartellaEstrazione : fs::path());
  // The stated size is checked before a byte is written: an archive that would fill the
  // disk is refused whole.
  const DimensioneVoce dimensione = dimensioneEstraibile(archivio, *voce, cartellaEstrazione);
  if (dimensione.rifiuto != EsitoRecupero::Eseguito) return dimensione.rifiuto;
  const fs::path estratto = cartellaEstrazione / nome;
  // The extracted file goes, with the lock file its checks left, unless it is put in place.
  FileTemporaneo daRimuovere(estratto);
  FileTemporaneo bloccoProva(db::detail::lockFilePath(estratto));
  {
    VoceAperta voceAperta(zip_fopen_index(archivio, *voce, 0));
    if (!voceAperta) return EsitoRecupero::ArchivioDanneggiato;
    // The first page is tried on its own (estraiVoce); one byte more than that is read, so
    // that a short entry giving more than it states is stopped before anything is written.
    const std::optional<std::string> inizio = leggiInizio(
        voceAperta.get(), static_cast<std::size_t>(std::min<std::uint64_t>(dimensione.byte, InizioVoce)) + 1);
    if (!inizio || inizio->size() > dimensione.byte) return EsitoRecupero::ArchivioDanneggiato;
    const EsitoRecupero estrazione = estraiVoce(voceAperta.get(), *inizio, dimensione.byte, estratto);
    if (estrazione != EsitoRecupero::Eseguito) return estrazione;
  }
  aperto.archivio.reset();
  passo("recupero:estratto");

  // The database being replaced stays beside it until a start has opened the restored
  // one; gone with the failure of anything before the rename, which leaves the copy an
  // earlier restore kept as it was.
  FileTemporaneo sicurezza;
  fs::path copia;
  if (fs::is_regular_file(baseDati, ec)) {
    copia = copiaDiSicurezza(baseDati);
    sicurezza.tieni(copia);
    if (richiesta.conservaCopia) {
      const fs::path cartellaCopia = richiesta.cartellaProgramma / CartellaCopiaBaseDati;
      fs::create_directory(cartellaCopia, ec);
      if (ec) text::raiseFileError(ec.value(), cartellaCopia, false);
      CopiaSostituendo(baseDati, cartellaCopia / nome, text::Links::Replace);
    }
  }
  passo("recupero:copia");

  // The database goes where its link leads: the file the workstations share stays the one.
  ec = text::renameIntoPlace(estratto, baseDati, text::Links::Follow);
  if (ec == std::errc::cross_device_link) {
    CopiaSostituendo(estratto, baseDati, text::Links::Follow);
    ec.clear();
  }
  if (ec) text::raiseFileError(ec.value(), baseDati, false);
  // Should this rename fail, the copy stays under its own name until the next start.
  sicurezza.tieni({});
  if (!copia.empty()) fs::rename(copia, BaseDatiPrimaDelRecupero(baseDati), ec);
  // A journal beside the file belonged to the database just replaced: played into the
  // restored one, it would corrupt it.
  fs::remove(fs::path(text::linkTarget(baseDati).string() + "-journal"), ec);
  return EsitoRecupero::Eseguito;
}

void impostaGuastoScrittura(GuastoScrittura guasto) { guastoScrittura() = std::move(guasto); }

void impostaPassoRecupero(std::function<void(std::string_view passo)> passo) {
  passoRecupero() = std::move(passo);
}

}  // namespace vordan::maintenance
