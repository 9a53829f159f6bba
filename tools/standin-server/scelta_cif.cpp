#include "scelta_cif.h"

#include <vector>

namespace standin {
namespace {

bool codiceScelta(char c) { return c == 'F' || c == 'R'; }

// The one-letter value of `nome` when it is one of `ammessi`.
std::optional<char> lettera(const Modulo& modulo, const char* nome, std::string_view ammessi) {
  const std::string valore = modulo.valore(nome);
  if (valore.size() != 1 || ammessi.find(valore[0]) == std::string_view::npos) return {};
  return valore[0];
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

void SceltaCifScritta::registra(const std::string& operatore, std::string_view chiave,
                                const Modulo& modulo) {
  std::lock_guard lock(mutex_);
  if (chiave == "SCRIVIFLAGSCELTACIF") {
    if (const auto flag = lettera(modulo, "flagScelta", "SN")) perOperatore_[operatore].flag = flag;
  } else if (chiave == "SCRIVISCELTACIFCONVENZIONI") {
    // The choice of the operator's dossiers is the operator's choice.
    if (const auto codice = lettera(modulo, "scelta", "FR")) {
      Scelte& s = perOperatore_[operatore];
      s.convenzioni = codice;
      s.flag = *codice == 'F' ? 'S' : 'N';
      s.pratiche.clear();
    }
  } else if (chiave == "SCRIVISCELTACIFPRATICA") {
    const std::string pratica = modulo.valore("pratica");
    if (const auto codice = lettera(modulo, "flagScelta", "FR"); codice && !pratica.empty())
      perOperatore_[operatore].pratiche[pratica] = *codice;
  }
}

std::optional<char> SceltaCifScritta::codicePratica(const Scelte& s, const std::string& pratica,
                                                    char codiceFixture) const {
  // The archive holds a choice only for a dossier whose directive asks for one.
  if (!codiceScelta(codiceFixture)) return {};
  if (const auto it = s.pratiche.find(pratica); it != s.pratiche.end()) return it->second;
  return s.convenzioni;
}

std::string SceltaCifScritta::applica(const std::string& operatore, std::string_view chiave,
                                      const Modulo& modulo, std::string testo) const {
  std::lock_guard lock(mutex_);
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

}  // namespace standin
