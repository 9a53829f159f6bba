#pragma once
// While it lives, the process reads and writes only where a file's permission bits let its
// owner, even as root: it gives up its override of those bits (CAP_DAC_OVERRIDE, and
// CAP_DAC_READ_SEARCH, which alone still reads any file) for that time. So a folder made
// read-only, or a file made unreadable, is so for the test too. A process that is not
// root has nothing to give up.
// `perSempre` gives them up for the rest of the process (a child that ends after its
// work): then also the permission checks that look past the process's effective rights,
// such as access(), meet the bits.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vordan::testing {

class SoloPermessiDelProprietario {
 public:
  explicit SoloPermessiDelProprietario(bool perSempre = false) {
    if (::geteuid() != 0) return;
    intestazione_.version = _LINUX_CAPABILITY_VERSION_3;
    if (::syscall(SYS_capget, &intestazione_, dati_) != 0) return;
    prima_[0] = dati_[0];
    prima_[1] = dati_[1];
    const unsigned sovrascrittura = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    dati_[0].effective &= ~sovrascrittura;
    if (perSempre) dati_[0].permitted &= ~sovrascrittura;
    attivo_ = ::syscall(SYS_capset, &intestazione_, dati_) == 0 && !perSempre;
  }
  ~SoloPermessiDelProprietario() {
    if (attivo_) ::syscall(SYS_capset, &intestazione_, prima_);
  }
  SoloPermessiDelProprietario(const SoloPermessiDelProprietario&) = delete;
  SoloPermessiDelProprietario& operator=(const SoloPermessiDelProprietario&) = delete;

 private:
  __user_cap_header_struct intestazione_{};
  __user_cap_data_struct dati_[2]{};
  __user_cap_data_struct prima_[2]{};
  bool attivo_ = false;
};

}  // namespace vordan::testing
