#include "rete_difettosa.h"

#include <algorithm>
#include <regex>
#include <vector>

namespace vordan::percorsi {

void ReteDifettosa::SetUp() {
  Percorso::SetUp();
  difettoso.emplace(server->indirizzo());
  const fs::path ini = demo() / "Vordan.INI";
  std::string testo = testing::readBytes(ini);
  testo = std::regex_replace(testo, std::regex(server->indirizzo()), difettoso->indirizzo());
  // The two limits go right after the section header, with the file's CRLF line ends.
  testo = std::regex_replace(testo, std::regex("\\[CONNESSIONE\\]"),
                             "[CONNESSIONE]\r\nTempoLimiteRichiesta=3\r\nTempoMassimoRichiesta=4");
  testing::writeBytes(ini, testo);
}

void ReteDifettosa::TearDown() {
  // Released before the base TearDown.
  difettoso.reset();
  Percorso::TearDown();
}

void ReteDifettosa::nessunSuccesso(const std::string& successo) {
  const std::vector<std::string> messaggi = notizie();
  // At least one message must have come, and none may hold the success text.
  EXPECT_FALSE(messaggi.empty());
  for (const std::string& m : messaggi) EXPECT_EQ(m.find(successo), std::string::npos) << m;
}

void ReteDifettosa::nessunSuccessoNeMessaggioVuoto(const std::string& successo) {
  nessunSuccesso(successo);
  for (const std::string& m : notizie()) {
    const auto vuoto = m.find("Errore restituito dal Server");
    // After the 28 characters of the phrase, something other than spaces, colons and line ends
    // must follow, so no server error is shown empty.
    EXPECT_TRUE(vuoto == std::string::npos || m.find_first_not_of(" :\r\n", vuoto + 28) != std::string::npos) << m;
  }
}

std::string erroreDiTrasporto(const CasoScarico& caso) {
  // Only the transport faults have a fixed system text; any other case gives "".
  switch (caso.difetto.tipo) {
    case Difetto::Gocciola:
      return "Errore di trasmissione: Si è verificato un errore in trasmissione, 12002 : Tempo scaduto per "
             "l'operazione";
    case Difetto::ChiudiAMeta:
    case Difetto::LunghezzaLunga:
      return "Errore di trasmissione: Si è verificato un errore in trasmissione, 12030 : La connessione con il "
             "server è stata interrotta";
    default: return "";
  }
}

void messaggiDelGuasto(const std::vector<std::string>& notizie, const CasoScarico& caso,
                       const std::string& dopoTrasporto, const std::string& daRisposta,
                       const std::string& paginaServer, std::initializer_list<std::string_view> conPagina) {
  std::vector<std::string> attesi;
  // Transport fault: two messages, that text then `dopoTrasporto` (kChiudeAMeta). A case named in
  // `conPagina`: the server page's message alone (kStato500ConPagina when listed). Otherwise
  // `daRisposta`.
  if (const std::string trasporto = erroreDiTrasporto(caso); !trasporto.empty())
    attesi = {trasporto, dopoTrasporto};
  else if (std::find(conPagina.begin(), conPagina.end(), caso.nome) != conPagina.end())
    attesi = {paginaServer};
  else
    attesi = {daRisposta};
  ASSERT_EQ(notizie.size(), attesi.size()) << ::testing::PrintToString(notizie);
  // rfind at 0 is a prefix test: each message must begin with its expected text.
  for (std::size_t i = 0; i < attesi.size(); ++i) EXPECT_EQ(notizie[i].rfind(attesi[i], 0), 0u) << notizie[i];
}

namespace {

// The first half: a 10-character payload keeps 5.
std::string meta(const std::string& s) { return s.substr(0, s.size() / 2); }
std::string senzaPrimoRecord(const std::string& s) {
  const auto riga = s.find("\r\n#");
  // Drops the first line beginning with '#': "A\r\n#R1\r\nB" becomes "A\r\nB".
  return riga == std::string::npos ? s : s.substr(0, riga) + s.substr(s.find("\r\n", riga + 2));
}
// Cut after the last whole line of the first half: every record that came is well formed.
std::string metaARighe(const std::string& s) { return s.substr(0, s.rfind("\r\n", s.size() / 2) + 2); }

}  // namespace

// The name is what `conPagina` is matched against.
const CasoScarico kGocciolaRispostaBreve{"GocciolaOltreIlLimite", {.tipo = Difetto::Gocciola, .msPerByte = 50}};
const CasoScarico kChiudeAMeta{"ChiudeAMeta", {.tipo = Difetto::ChiudiAMeta}};
const CasoScarico kLunghezzaOltreIlCorpo{"LunghezzaOltreIlCorpo", {.tipo = Difetto::LunghezzaLunga}};
const CasoScarico kLunghezzaPiuCortaDelCorpo{"LunghezzaPiuCortaDelCorpo", {.tipo = Difetto::LunghezzaCorta}};
const CasoScarico kStato500SenzaCorpo{"Stato500SenzaCorpo", {.tipo = Difetto::Stato, .stato = 500}};
const CasoScarico kStato500ConPagina{
    "Stato500ConPagina", {.tipo = Difetto::Stato, .stato = 500, .corpo = "<html><body>Internal error</body></html>"}};
const CasoScarico kStato404ConTesto{"Stato404ConTesto", {.tipo = Difetto::Stato, .stato = 404, .corpo = "Not Found"}};
const CasoScarico kPayloadVuoto{"PayloadVuoto",
                                {.tipo = Difetto::Payload, .trasforma = [](const std::string&) { return std::string(); }}};
const CasoScarico kPayloadTroncato{"PayloadTroncato", {.tipo = Difetto::Payload, .trasforma = meta}};
const CasoScarico kPayloadTroncatoAFineRiga{"PayloadTroncatoAFineRiga", {.tipo = Difetto::Payload, .trasforma = metaARighe}};
const CasoScarico kPayloadSenzaUnRecord{"PayloadSenzaUnRecord", {.tipo = Difetto::Payload, .trasforma = senzaPrimoRecord}};
const CasoScarico kPayloadPrecedente{"PayloadPrecedente", {.tipo = Difetto::Precedente}};

}  // namespace vordan::percorsi
