/*
 * Works out a file's size and SHA-256 digest, writes them into the text of an import mark, and
 * reads them back from such a text. LeggiImpronta streams the file through an OpenSSL digest
 * context. TestoSegnoImport writes CR LF lines that begin with fixed prefixes. ImprontaDelSegno
 * finds those lines by prefix anywhere in the text, taking LF or CR LF endings alike. A mark that
 * carries only its first line yields nothing, because both the size line and the digest line are
 * required.
 */
#include "import/impronta_copia_import.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <memory>
#include <string_view>
#include <vector>

namespace vordan::import {

namespace {

constexpr std::string_view PrimaRigaSegno = "Importazione in corso";
constexpr std::string_view RigaDimensione = "Dimensione della copia: ";
constexpr std::string_view RigaSha256 = "SHA-256 della copia: ";
// A SHA-256 digest is 32 bytes, written as two hexadecimal digits each.
constexpr std::size_t CifreSha256 = 64;

struct LiberaContesto {
  void operator()(EVP_MD_CTX* contesto) const { EVP_MD_CTX_free(contesto); }
};

// Holds -1 when open fails, leaving errno for the caller to read right after construction.
class DescrittoreLettura {
 public:
  explicit DescrittoreLettura(const std::string& percorso) : fd_(::open(percorso.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~DescrittoreLettura() {
    if (fd_ >= 0) ::close(fd_);
  }
  DescrittoreLettura(const DescrittoreLettura&) = delete;
  DescrittoreLettura& operator=(const DescrittoreLettura&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// Writes each byte as two lower-case digits, high half first: 0xA5 gives "a5".
std::string esadecimale(const unsigned char* byte, unsigned int quanti) {
  static constexpr char cifre[] = "0123456789abcdef";
  std::string testo;
  testo.reserve(quanti * 2);
  for (unsigned int i = 0; i < quanti; ++i) {
    testo += cifre[byte[i] >> 4];
    testo += cifre[byte[i] & 0x0f];
  }
  return testo;
}

// Accepts only lower-case digits, the form esadecimale writes; an upper-case digest is refused.
bool soloCifreEsadecimali(std::string_view testo) {
  if (testo.size() != CifreSha256) return false;
  for (const char c : testo)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The rest of the line of `testo` that begins with `inizio`, without its line end.
std::optional<std::string_view> valoreDellaRiga(std::string_view testo, std::string_view inizio) {
  std::size_t da = 0;
  while (da < testo.size()) {
    std::size_t a = testo.find('\n', da);
    if (a == std::string_view::npos) a = testo.size();
    std::string_view riga = testo.substr(da, a - da);
    // Dropping a trailing CR lets both CR LF and bare LF endings match.
    if (!riga.empty() && riga.back() == '\r') riga.remove_suffix(1);
    // The first line whose start equals `inizio` wins; substr clamps, so a line shorter than the
    // prefix never matches.
    if (riga.substr(0, inizio.size()) == inizio) return riga.substr(inizio.size());
    da = a + 1;
  }
  return std::nullopt;
}

}  // namespace

ImprontaCopia LeggiImpronta(const std::string& percorso, std::error_code& errore) {
  errore.clear();
  ImprontaCopia impronta;
  const DescrittoreLettura file(percorso);
  if (file.fd() < 0) {
    errore.assign(errno, std::generic_category());
    return impronta;
  }
  const std::unique_ptr<EVP_MD_CTX, LiberaContesto> contesto(EVP_MD_CTX_new());
  if (!contesto || EVP_DigestInit_ex(contesto.get(), EVP_sha256(), nullptr) != 1) {
    errore = std::make_error_code(std::errc::not_enough_memory);
    return impronta;
  }
  // Reads in 1 MiB blocks, so a file of any size is digested without being held whole.
  std::vector<unsigned char> blocco(1 << 20);
  for (;;) {
    const ssize_t letti = ::read(file.fd(), blocco.data(), blocco.size());
    if (letti < 0) {
      // An interrupted read is retried; any other failure sets `errore` and returns the size
      // counted so far with an empty digest.
      if (errno == EINTR) continue;
      errore.assign(errno, std::generic_category());
      return impronta;
    }
    if (letti == 0) break;
    EVP_DigestUpdate(contesto.get(), blocco.data(), static_cast<std::size_t>(letti));
    // The size is the sum of the bytes actually read.
    impronta.dimensione += static_cast<std::uintmax_t>(letti);
  }
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int lunghezza = 0;
  // For SHA-256 `lunghezza` comes back as 32, giving 64 digits.
  EVP_DigestFinal_ex(contesto.get(), digest.data(), &lunghezza);
  impronta.sha256 = esadecimale(digest.data(), lunghezza);
  return impronta;
}

// A copy of 1024 bytes gives "Importazione in corso", then "Dimensione della copia: 1024", then
// the digest line, each followed by CR LF.
std::string TestoSegnoImport(const ImprontaCopia& impronta) {
  return std::string(PrimaRigaSegno) + "\r\n" + std::string(RigaDimensione) + std::to_string(impronta.dimensione) +
         "\r\n" + std::string(RigaSha256) + impronta.sha256 + "\r\n";
}

std::optional<ImprontaCopia> ImprontaDelSegno(const std::string& testo) {
  const auto dimensione = valoreDellaRiga(testo, RigaDimensione);
  const auto sha256 = valoreDellaRiga(testo, RigaSha256);
  if (!dimensione || !sha256 || !soloCifreEsadecimali(*sha256)) return std::nullopt;
  ImprontaCopia impronta;
  const char* fine = dimensione->data() + dimensione->size();
  const auto letto = std::from_chars(dimensione->data(), fine, impronta.dimensione);
  // Rejects trailing characters such as "12 " or "12a", a leading sign or blank, and a number too
  // large for uintmax_t.
  if (letto.ec != std::errc() || letto.ptr != fine || dimensione->empty()) return std::nullopt;
  impronta.sha256 = std::string(*sha256);
  return impronta;
}

}  // namespace vordan::import
