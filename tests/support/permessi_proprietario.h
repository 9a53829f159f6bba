#pragma once
// Permissions that bind the test even as root: while an object of this class lives, the
// process gives up the superuser's override of file and folder permissions, so it reads
// and writes only where the owner's bits allow, as an ordinary user does, and a check of
// the user's access (access(2)) answers as it would for one. For an ordinary user it does
// nothing. The constructor throws when the override cannot be given up.
// `perSempre` gives it up for the rest of the process (a child that ends after its work):
// nothing is given back when the object goes.
#include <linux/capability.h>

namespace vordan::testing {

class SoloPermessiDelProprietario {
 public:
  explicit SoloPermessiDelProprietario(bool perSempre = false);
  ~SoloPermessiDelProprietario();
  SoloPermessiDelProprietario(const SoloPermessiDelProprietario&) = delete;
  SoloPermessiDelProprietario& operator=(const SoloPermessiDelProprietario&) = delete;

 private:
  __user_cap_header_struct intestazione_{};
  __user_cap_data_struct prima_[2]{};
  int bitSicurezzaPrima_ = 0;
  bool attivo_ = false;
};

}  // namespace vordan::testing
