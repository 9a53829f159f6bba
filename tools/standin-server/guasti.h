#pragma once
// The failure modes that tests ask of the stand-in services.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

enum class Guasto {
  Nessuno,
  Html,    // every reply is the server's HTML error page
  Errore,  // every reply is a service error text "ERRORE: ..."
  Chiudi,  // the connection drops in the middle of the reply
  Lento,   // the reply arrives in small pieces, with pauses between them
  Muto,    // the request is taken and never answered, until the server stops
};

// "html", "errore", "chiudi", "lento", "muto" (and "nessuno"); anything else is no mode.
std::optional<Guasto> leggiGuasto(std::string_view nome);

// The per-service modes of a fixture's "guasti.txt": one line "CHIAVE=modo" per service
// (the settings key, e.g. "DATICOMMITTENTI=chiudi"). Lines that are empty or start with
// ";" are skipped; a line with an unknown mode gives an error text.
struct GuastiPerServizio {
  std::map<std::string, Guasto> modi;
  std::string errore;
};
GuastiPerServizio leggiGuastiPerServizio(std::string_view testo);

// What a reply of that service suffers: its own mode when the fixture names one, else the
// mode of the command line.
Guasto guastoDelServizio(const GuastiPerServizio& perServizio, Guasto generale,
                         const std::string& chiave);

}  // namespace standin
