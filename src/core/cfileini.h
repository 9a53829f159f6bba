#pragma once
// The settings-file class: a file name, a current section, and reads and writes of keys
// through the private-profile functions.
#include <string>
#include <string_view>

namespace vordan {

class cFileINI {
 public:
  // Stores the name; ".ini" is appended when it holds no "."; the program folder is put
  // in front when it holds no folder separator.
  void setNomeFile(const std::string& valore);
  const std::string& NomeFile() const { return nomeFile_; }

  void setSezione(const std::string& sezione) { sezione_ = sezione; }
  const std::string& Sezione() const { return sezione_; }

  // The key's value in the current section (at most 254 characters), or the default.
  static constexpr std::size_t CaratteriLetti = 254;
  std::string Leggi(const std::string& chiave, const std::string& predefinito) const;
  // Adds or replaces the key in the current section; not 0 when written.
  long Scrivi(const std::string& chiave, const std::string& valore) const;

 private:
  std::string nomeFile_;
  std::string sezione_;
};

// Whether the settings file holds `valore` as it is, so that Leggi gives back what Scrivi
// wrote: no line end or NUL (the file refuses them), no character outside Windows-1252
// (it would come back as "?"), and no more characters than Leggi returns. A path the
// program keeps in the file must pass, or it would come back changed, or empty.
bool ContenibileNelFileINI(std::string_view valore);

// gFileINI, created on first use.
cFileINI& fileINI();

}  // namespace vordan
