// crea-base-dati PATH [RIGHE.sql]: writes the empty database of a new installation at
// PATH; with RIGHE.sql, also runs its statements (the demo folder's operator, for one).
#include <iostream>

#include "core/connessioni.h"
#include "database/base_dati_vuota.h"
#include "platform/db/connection.h"
#include "platform/text/runtime_error.h"
#include "platform/text/textfile.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "Uso: crea-base-dati PERCORSO [RIGHE.sql]\n"
                 "Scrive in PERCORSO la base dati vuota di una nuova installazione;\n"
                 "con RIGHE.sql vi esegue anche le istruzioni del file.\n";
    return 2;
  }
  try {
    vordan::CreaBaseDatiVuota(argv[1]);
    if (argc == 3) {
      vordan::db::Connection connessione;
      connessione.open(argv[1], vordan::PasswordBaseDati, vordan::db::Mode::Exclusive);
      connessione.execute(vordan::text::readAllText(argv[2]));
    }
  } catch (const vordan::RuntimeError& e) {
    std::cerr << "crea-base-dati: " << argv[1] << ": errore " << e.number() << " - " << e.description()
              << "\n";
    return 1;
  }
  return 0;
}
