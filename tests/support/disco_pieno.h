#pragma once
// A disk that fills up: while `azione` runs, no file of the process may grow past `byte`
// bytes, and a write past that fails with EFBIG (SIGXFSZ ignored), as on a full disk. The
// limit is given back afterwards.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

namespace vordan::testing {

template <class Azione>
void conDiscoPienoOltre(rlim_t byte, Azione&& azione) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit prima{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &prima), 0);
  rlimit limite = prima;
  limite.rlim_cur = byte;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limite), 0);
  azione();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &prima), 0);
}

}  // namespace vordan::testing
