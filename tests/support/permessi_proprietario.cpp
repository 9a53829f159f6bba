#include "permessi_proprietario.h"

#include <linux/securebits.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace vordan::testing {

SoloPermessiDelProprietario::SoloPermessiDelProprietario(bool perSempre) {
  if (::geteuid() != 0) return;
  intestazione_.version = _LINUX_CAPABILITY_VERSION_3;
  if (::syscall(SYS_capget, &intestazione_, prima_) != 0)
    throw std::runtime_error("the process's capabilities cannot be read");
  bitSicurezzaPrima_ = ::prctl(PR_GET_SECUREBITS);
  // access(2) gives root every capability it may take back; with this bit it checks with
  // those in effect, as open(2) does.
  if (bitSicurezzaPrima_ < 0 ||
      ::prctl(PR_SET_SECUREBITS, bitSicurezzaPrima_ | SECBIT_NO_SETUID_FIXUP) != 0)
    throw std::runtime_error("access(2) cannot be made to check the capabilities in effect");
  __user_cap_data_struct senza[2] = {prima_[0], prima_[1]};
  // Writing past the bits, and reading or searching past them.
  const unsigned sovrascrittura = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
  senza[0].effective &= ~sovrascrittura;
  if (perSempre) senza[0].permitted &= ~sovrascrittura;
  if (::syscall(SYS_capset, &intestazione_, senza) != 0) {
    ::prctl(PR_SET_SECUREBITS, bitSicurezzaPrima_);
    throw std::runtime_error("the override of permissions cannot be given up");
  }
  attivo_ = !perSempre;
}

SoloPermessiDelProprietario::~SoloPermessiDelProprietario() {
  if (!attivo_) return;
  ::syscall(SYS_capset, &intestazione_, prima_);
  ::prctl(PR_SET_SECUREBITS, bitSicurezzaPrima_);
}

}  // namespace vordan::testing
