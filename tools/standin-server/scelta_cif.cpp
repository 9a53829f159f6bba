#include "scelta_cif.h"

#include <iostream>
#include <vector>

#include "blocco_file.h"

namespace standin {
namespace {

bool codiceScelta(char c) { return c == 'F' || c == 'R'; }

// A dossier number as the lists write it ("2001/0203"): no blank, no control character.
bool numeroPraticaValido(const std::string& pratica) {
  if (pratica.empty()) return false;
  for (const unsigned char c : pratica)
    if (c <= ' ' || c == 0x7F) return false;
  return true;
}

// The one-letter value of `nome` when it is one of `ammessi`.
std::optional<char> lettera(const Modulo& modulo, const char* nome, std::string_view ammessi) {
  return letteraTra(modulo.valore(nome), ammessi);
}

std::vector<std::string> campiRecord(const std::string& riga) {
  std::vector<std::string> campi;
  std::size_t da = 1;
  for (std::size_t a = riga.find("#,#", da); a != std::string::npos; a = riga.find("#,#", da)) {
    campi.push_back(riga.substr(da, a - da));
    da = a + 3;
  }
  const std::size_t fine = riga.rfind('#');
  campi.push_back(fine > da ? riga.substr(da, fine - da) : std::string());
  return campi;
}

}  // namespace

std::optional<char> letteraTra(std::string_view valore, std::string_view ammessi) {
  if (valore.size() != 1 || ammessi.find(valore[0]) == std::string_view::npos) return {};
  return valore[0];
}

std::string SceltaCifScritta::registra(const std::string& operatore, std::string_view chiave,
                                       const Modulo& modulo) {
  std::lock_guard lock(mutex_);
  // A write holds the state file's lock from reading the file to replacing it: a server
  // beside this one waits, and what it wrote meanwhile is read back before this is added.
  // Two writes close together reach the file in their own order.
  BloccoFile blocco;
  std::string motivo;
  if (!file_.empty() && chiave.rfind("SCRIVI", 0) == 0) motivo = blocco.prendi(file_);
  aggiornaDalFile();
  if (!registraScelta(operatore, chiave, modulo) || file_.empty()) return {};
  if (motivo.empty())
    motivo = guasto_.empty() ? salva() : guasto_ + ", da correggere o togliere";
  else
    motivo = "stato " + file_.string() + " non salvato: " + motivo;
  if (motivo.empty()) return {};
  std::cerr << "standin-server: scelta CIF non registrata: " << motivo << std::endl;
  // Not kept: the choices go back to what the file holds.
  ultimaLettura_.clear();
  prendiDalFile();
  return motivo;
}

bool SceltaCifScritta::registraScelta(const std::string& operatore, std::string_view chiave,
                                      const Modulo& modulo) {
  if (chiave == "SCRIVIFLAGSCELTACIF") {
    const auto flag = lettera(modulo, "flagScelta", "SN");
    if (!flag) return false;
    perOperatore_[operatore].flag = flag;
    return true;
  }
  if (chiave == "SCRIVISCELTACIFCONVENZIONI") {
    // The choice of the operator's dossiers is the operator's choice.
    const auto codice = lettera(modulo, "scelta", "FR");
    if (!codice) return false;
    Scelte& s = perOperatore_[operatore];
    s.convenzioni = codice;
    s.flag = *codice == 'F' ? 'S' : 'N';
    s.pratiche.clear();
    return true;
  }
  if (chiave == "SCRIVISCELTACIFPRATICA") {
    const std::string pratica = modulo.valore("pratica");
    const auto codice = lettera(modulo, "flagScelta", "FR");
    if (!codice || !numeroPraticaValido(pratica)) return false;
    perOperatore_[operatore].pratiche[pratica] = *codice;
    return true;
  }
  return false;
}

std::optional<char> SceltaCifScritta::codicePratica(const Scelte& s, const std::string& pratica,
                                                    char codiceFixture) const {
  // The archive holds a choice only for a dossier whose directive asks for one.
  if (!codiceScelta(codiceFixture)) return {};
  if (const auto it = s.pratiche.find(pratica); it != s.pratiche.end()) return it->second;
  return s.convenzioni;
}

std::string SceltaCifScritta::applica(const std::string& operatore, std::string_view chiave,
                                      const Modulo& modulo, std::string testo) {
  std::lock_guard lock(mutex_);
  aggiornaDalFile();
  const auto trovato = perOperatore_.find(operatore);
  if (trovato == perOperatore_.end() || testo.empty()) return testo;
  const Scelte& s = trovato->second;
  if (chiave == "LEGGIFLAGSCELTACIF") {
    if (s.flag) testo[0] = *s.flag;
  } else if (chiave == "LEGGISCELTACIFPRATICA") {
    if (const auto codice = codicePratica(s, modulo.valore("pratica"), testo[0])) testo[0] = *codice;
  } else if (chiave == "LEGGISCELTACIFCONVENZIONI" || chiave == "PRATICHEVARIAZIONECIF") {
    // Record by record: "#direttiva#,#anno#,#pratica#,#codice#".
    std::string uscita;
    std::size_t da = 0;
    while (da < testo.size()) {
      std::size_t fine = testo.find('\n', da);
      fine = fine == std::string::npos ? testo.size() : fine + 1;
      std::string riga = testo.substr(da, fine - da);
      if (riga.rfind('#', 0) == 0) {
        const auto campi = campiRecord(riga.substr(0, riga.find_last_of('#') + 1));
        if (campi.size() == 4 && campi[3].size() == 1) {
          if (const auto codice = codicePratica(s, campi[2], campi[3][0])) {
            const std::size_t posizione = riga.find_last_of('#') - 1;
            riga[posizione] = *codice;
          }
        }
      }
      uscita += riga;
      da = fine;
    }
    testo = uscita;
  }
  return testo;
}

std::string SceltaCifScritta::nelPacchetto(std::string pacchetto) {
  std::lock_guard lock(mutex_);
  aggiornaDalFile();
  constexpr std::string_view kSezione = "OperForfaitCIF.txt\r\n";
  std::size_t da = pacchetto.find(kSezione);
  while (da != std::string::npos && da > 0 && pacchetto[da - 1] != '\n')
    da = pacchetto.find(kSezione, da + 1);
  if (da == std::string::npos || perOperatore_.empty()) return pacchetto;
  da += kSezione.size();
  std::string uscita = pacchetto.substr(0, da);
  // Its records, up to the empty line that ends the section.
  while (da < pacchetto.size() && pacchetto[da] == '#') {
    std::size_t fine = pacchetto.find('\n', da);
    fine = fine == std::string::npos ? pacchetto.size() : fine + 1;
    std::string riga = pacchetto.substr(da, fine - da);
    const std::size_t ultimo = riga.rfind('#');
    const auto campi = campiRecord(riga.substr(0, ultimo + 1));
    const auto trovato =
        campi.size() == 3 ? perOperatore_.find(campi[0] + "_" + campi[1]) : perOperatore_.end();
    if (trovato != perOperatore_.end() && trovato->second.flag)
      riga = "#" + campi[0] + "#,#" + campi[1] + "#,#" + *trovato->second.flag + riga.substr(ultimo);
    uscita += riga;
    da = fine;
  }
  return uscita + pacchetto.substr(da);
}

}  // namespace standin
