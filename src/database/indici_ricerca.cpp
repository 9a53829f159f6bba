#include "database/indici_ricerca.h"

#include <stdexcept>

#include "database/passi_comuni.h"
#include "platform/db/connection.h"
#include "platform/db/schema_reader.h"
#include "platform/db/structure.h"

namespace vordan::database {

const std::vector<IndiceRicerca>& indiciRicerca() {
  static const std::vector<IndiceRicerca> indici = {
      // The shares by activity; with the lock flags and the item, the start-up checks read
      // what the shares of each activity hold along it, one seek per distinct value.
      {"GiustifCorsi", IndiceQuoteAttivita,
       {"IdAttivita", "RevisoreRichiesto", "ConsuntivoStampato", "TXconR1", "CodVoceSpesa"}},
      // The documents without a partner name, completed at start-up.
      {"ElencoGiustif", "PartnerDenom", {"PartnerDenom"}},
      // The stored documents an import file's documents and credit notes may match: those
      // sharing a tax code, a reference or a description with one of the file's.
      {"ElencoGiustif", "Riferimento_CodFisc", {"Riferimento_CodFisc"}},
      {"ElencoGiustif", "Riferimento", {"Riferimento"}},
      {"ElencoGiustif", "Descrizione", {"Descrizione"}},
      // The documents an import file's cost shares name, by their number in the file.
      {"ElencoGiustif", "ProgrGiustificativo_UT", {"ProgrGiustificativo_UT"}},
  };
  return indici;
}

const IndiceRicerca& indiceRicerca(std::string_view tabella, std::string_view nome) {
  for (const IndiceRicerca& i : indiciRicerca())
    if (db::sameName(i.tabella, tabella) && db::sameName(i.nome, nome)) return i;
  throw std::out_of_range("Indice sconosciuto: " + std::string(tabella) + "." + std::string(nome));
}

std::string nomeIndiceSql(const IndiceRicerca& indice) {
  return db::detail::sqliteIndexName(indice.tabella, indice.nome, false);
}

db::IndexDef definizioneIndice(const IndiceRicerca& indice) {
  db::IndexDef definizione;
  definizione.name = indice.nome;
  definizione.columns = indice.colonne;
  return definizione;
}

std::vector<SegnoStruttura> segniIndiciRicerca() {
  std::vector<SegnoStruttura> segni;
  for (const IndiceRicerca& i : indiciRicerca())
    segni.push_back({PassoStruttura::IndiciRicerca, SegnoStruttura::Oggetto::Indice, i.tabella,
                     i.nome, {}, {}, {}});
  return segni;
}

bool EsisteIndice(db::Connection& connessione, std::string_view tabella, std::string_view nome) {
  for (const db::IndexDef& presente : db::listIndexes(connessione, tabella))
    if (db::sameName(presente.name, nome)) return true;
  return false;
}

bool AggiornaStrutturaIndici(db::Connection& connessione) {
  return passi::eseguiPassoStruttura(
      connessione,
      [&] {
        for (const IndiceRicerca& indice : indiciRicerca())
          if (!EsisteIndice(connessione, indice.tabella, indice.nome))
            db::createIndex(connessione, indice.tabella, definizioneIndice(indice));
      },
      {passi::avvisoErroreAvvio, passi::RipresaInDebug::Nessuna});
}

}  // namespace vordan::database
