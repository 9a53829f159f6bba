#include "server.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "servizi.h"

namespace standin {
namespace {

// The slow mode: pieces of this size, each after this pause.
constexpr std::size_t kPezzoLento = 16;
constexpr auto kPausaLenta = std::chrono::milliseconds(40);

const std::string kPaginaErrore =
    "<html><head><title>Errore</title></head>\r\n"
    "<body><h1>500 - Errore interno del server</h1>\r\n"
    "<p>Il servizio non &egrave; al momento disponibile.</p></body></html>\r\n";

// A fixture without a readable guasti.txt gives a default-constructed GuastiPerServizio; otherwise
// the whole file, read as raw bytes, goes to the parser, whose error text erroreFixture later
// reports.
GuastiPerServizio guastiDellaFixture(const std::filesystem::path& fixture) {
  std::ifstream in(fixture / "guasti.txt", std::ios::binary);
  if (!in) return {};
  return leggiGuastiPerServizio(std::string(std::istreambuf_iterator<char>(in), {}));
}

}  // namespace

struct ServerStandin::Stato {
  explicit Stato(const Opzioni& o)
      : opzioni(o), servizi(o.fixture), perServizio(guastiDellaFixture(o.fixture)) {
    // The state file is attached only when the options name one; otherwise the warning stays
    // empty.
    if (!o.stato.empty()) avvisoStato = servizi.conservaSceltaCifIn(o.stato);
  }

  void rispondi(const httplib::Request& richiesta, httplib::Response& risposta);
  void mandaInterrotta(httplib::Response& risposta, Risposta servita);
  void mandaLenta(httplib::Response& risposta, Risposta servita);
  void taci(httplib::Response& risposta);

  Opzioni opzioni;
  Servizi servizi;
  GuastiPerServizio perServizio;
  std::string avvisoStato;
  httplib::Server http;
  // Written by ferma from another thread and read by the slow and mute handlers, hence atomic.
  std::atomic<bool> fermato{false};
};

void ServerStandin::Stato::rispondi(const httplib::Request& richiesta,
                                    httplib::Response& risposta) {
  Risposta servita = servizi.rispondi(richiesta.path, richiesta.body);
  // A GET keeps its status when the service already failed (a 404 for an unknown route stays 404);
  // only a successful reply from a service other than the identity page turns into 405.
  if (richiesta.method == "GET" && servita.servizio != "MORNA" && servita.stato == 200) {
    // Only the identity page is a page a browser opens; the services take a POST.
    servita.stato = 405;
    servita.corpo = testoErrore("il servizio accetta solo richieste POST");
  }
  // The mode is looked up by the answering service's key; Html and Errore only rewrite the reply,
  // while Chiudi, Lento and Muto take over how it is sent.
  switch (guastoDelServizio(perServizio, opzioni.guasto, servita.servizio)) {
    case Guasto::Nessuno:
      break;
    case Guasto::Html:
      servita.stato = 500;
      servita.tipo = "text/html; charset=windows-1252";
      servita.corpo = kPaginaErrore;
      break;
    // Errore keeps the service's status, so this error text can arrive with 200.
    case Guasto::Errore:
      servita.tipo = "text/plain; charset=windows-1252";
      servita.corpo = testoErrore("errore interno del servizio, riprovare pi\xF9 tardi");
      break;
    case Guasto::Chiudi:
      return mandaInterrotta(risposta, std::move(servita));
    case Guasto::Lento:
      return mandaLenta(risposta, std::move(servita));
    case Guasto::Muto:
      return taci(risposta);
  }
  risposta.status = servita.stato;
  risposta.set_content(servita.corpo, servita.tipo.c_str());
}

void ServerStandin::Stato::mandaInterrotta(httplib::Response& risposta, Risposta servita) {
  // The headers announce the whole reply; half of it goes out, then the connection drops.
  risposta.status = servita.stato;
  auto corpo = std::make_shared<std::string>(std::move(servita.corpo));
  risposta.set_content_provider(
      corpo->size(), servita.tipo.c_str(),
      [corpo](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // Example: a 10-byte body gives meta 5; the first call, at offset 0, writes bytes 0 to 4
        // and returns false, and httplib ends the reply short of the announced length.
        const std::size_t meta = corpo->size() / 2;
        if (offset < meta) sink.write(corpo->data() + offset, meta - offset);
        return false;
      });
}

void ServerStandin::Stato::mandaLenta(httplib::Response& risposta, Risposta servita) {
  risposta.status = servita.stato;
  auto corpo = std::make_shared<std::string>(std::move(servita.corpo));
  risposta.set_content_provider(
      corpo->size(), servita.tipo.c_str(),
      [this, corpo](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // Each call waits 40 ms, then sends at most 16 bytes: a 40-byte body goes out as 16, 16
        // and 8 bytes over about 120 ms. A failed write returns false and ends the reply.
        std::this_thread::sleep_for(kPausaLenta);
        if (fermato.load()) return false;
        const std::size_t pezzo = std::min(kPezzoLento, corpo->size() - offset);
        return sink.write(corpo->data() + offset, pezzo);
      });
}

void ServerStandin::Stato::taci(httplib::Response& risposta) {
  // Not one byte, headers included, until the server stops.
  while (!fermato.load()) std::this_thread::sleep_for(kPausaLenta);
  risposta.status = 503;
}

ServerStandin::ServerStandin(const Opzioni& opzioni) : stato_(std::make_unique<Stato>(opzioni)) {
  auto gestore = [this](const httplib::Request& richiesta, httplib::Response& risposta) {
    stato_->rispondi(richiesta, risposta);
  };
  // Both methods on every path reach rispondi, which decides by route and method what to answer.
  stato_->http.Post(R"(.*)", gestore);
  stato_->http.Get(R"(.*)", gestore);
  // A stopped server should not wait long on an idle kept-alive connection.
  stato_->http.set_keep_alive_timeout(1);
}

ServerStandin::~ServerStandin() = default;

int ServerStandin::apri() {
  const int porta = stato_->opzioni.porta;
  // Port 0 lets httplib pick a free port and return it, or -1; a named port is returned as is when
  // binding succeeds.
  if (porta == 0) return stato_->http.bind_to_any_port("127.0.0.1");
  return stato_->http.bind_to_port("127.0.0.1", porta) ? porta : -1;
}

std::string ServerStandin::erroreFixture() const { return stato_->perServizio.errore; }

std::string ServerStandin::avvisoStato() const { return stato_->avvisoStato; }

bool ServerStandin::servi() { return stato_->http.listen_after_bind(); }

void ServerStandin::ferma() {
  // The flag is raised before stop so that blocked slow and mute handlers see it and release their
  // threads.
  stato_->fermato = true;
  stato_->http.stop();
}

}  // namespace standin
