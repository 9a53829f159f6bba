// Loading a large dossier: the activities loader and the partner control on a dossier of
// N activities with four partners each, against a raw baseline that inserts the same rows
// with plain prepared statements in one transaction. Two sizes (a quarter and the whole,
// 5,000 activities and 20,000 partner rows) show whether the time grows linearly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/connessioni.h"
#include "core/record.h"
#include "core/stato_globale.h"
#include "database/base_dati_vuota.h"
#include "dossiers/carica_attivita.h"
#include "dossiers/variazioni_partner.h"
#include "platform/db/connection.h"
#include "platform/forms/runtime.h"
#include "platform/forms/scripted_runtime.h"
#include "platform/text/textfile.h"

namespace {

namespace fs = std::filesystem;
using vordan::Variant;

constexpr int kPartnerPerAttivita = 4;
constexpr const char* kPratica = "2001/9001";

std::string record(const std::vector<std::string>& campi) {
  std::string riga;
  for (std::size_t j = 0; j < campi.size(); ++j) riga += (j ? ",#" : "#") + campi[j] + "#";
  return riga;
}

// A program folder with an empty current database and the dossier's two files, kept aside
// so that every iteration loads a fresh copy (the loaders consume their files).
class Pratica {
 public:
  explicit Pratica(int attivita) {
    cartella_ = fs::temp_directory_path() /
                ("bench-carica-pratica-" + std::to_string(getpid()) + "-" + std::to_string(attivita));
    fs::remove_all(cartella_);
    fs::create_directories(cartella_ / "originali");
    vordan::CreaBaseDatiVuota(cartella_ / "Quinterell.mdb");
    connessione.open(cartella_ / "Quinterell.mdb", vordan::PasswordBaseDati);
    vordan::stato().gCartellaProgramma = cartella_.string() + "/";
    vordan::forms::setRunTime(&rt_);
    // The directive the activities name, as the reference tables of a download bring it.
    connessione.execute("INSERT INTO Direttiva (CodDiret, AnnGest) VALUES (9, '2001')");

    std::ofstream corsi(cartella_ / "originali" / "corsi.txt", std::ios::binary);
    std::ofstream partner(cartella_ / "originali" / "CorsiPartner.txt", std::ios::binary);
    for (int i = 0; i < attivita; ++i) {
      const std::string id = std::to_string(500000 + i);
      corsi << record({id, "C", "-1", id, "A", "1234", "A1234-" + std::to_string(10000 + i),
                       "2001", "0", "9", "2001", "1", "Corso di qualifica numero " + id, "A", "A2",
                       "A2.1", kPratica, "D.D. 812/2001", "14/06/2001", "2", "DI"})
            << "\r\n";
      for (int p = 0; p < kPartnerPerAttivita; ++p) {
        char codice[12];
        std::snprintf(codice, sizeof codice, "%011d", 100000 + i * kPartnerPerAttivita + p);
        partner << record({id, codice, "Partner di prova " + std::to_string(p)}) << "\r\n";
      }
    }
  }
  ~Pratica() {
    vordan::forms::setRunTime(nullptr);
    connessione.close();
    std::error_code ec;
    fs::remove_all(cartella_, ec);
  }

  // Outside the timing: the tables emptied and the two files back in the program folder.
  void prepara() {
    connessione.execute("DELETE FROM Corsi");
    connessione.execute("DELETE FROM CorsiPartner");
    for (const char* nome : {"corsi.txt", "CorsiPartner.txt"})
      fs::copy_file(cartella_ / "originali" / nome, cartella_ / nome,
                    fs::copy_options::overwrite_existing);
  }

  fs::path cartella() const { return cartella_; }

  vordan::db::Connection connessione;

 private:
  fs::path cartella_;
  vordan::forms::ScriptedRunTime rt_;
};

// Times `carica` on a fresh copy of the dossier at every iteration (the copy outside the
// timing); each activity counts `righePerAttivita` rows.
template <class Carica>
void misuraCaricamento(benchmark::State& state, long righePerAttivita, Carica carica) {
  Pratica pratica(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    pratica.prepara();
    state.ResumeTiming();
    // A load that failed would time its message, not the load.
    if (!carica(pratica)) {
      state.SkipWithError("il caricamento non è riuscito");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * righePerAttivita);
}

bool caricaCorsi(Pratica& pratica) {
  vordan::dossiers::ChiavePratica chiave;
  return vordan::dossiers::CaricaCorsi(pratica.connessione, pratica.cartella() / "corsi.txt",
                                       chiave);
}

void BM_CaricaPratica(benchmark::State& state) {
  misuraCaricamento(state, 1 + kPartnerPerAttivita, [](Pratica& pratica) {
    return caricaCorsi(pratica) && vordan::dossiers::ControllaVariazioniPartner(
                                       pratica.connessione, pratica.cartella(), kPratica);
  });
}
BENCHMARK(BM_CaricaPratica)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

// The activities loader alone, to tell its share from the partner control's.
void BM_CaricaCorsi(benchmark::State& state) { misuraCaricamento(state, 1, caricaCorsi); }
BENCHMARK(BM_CaricaCorsi)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

// Every line of `file` split and inserted by `inserimento`, bound to what `valori` takes
// of its fields.
template <class Valori>
void inserisciRighe(const fs::path& file, vordan::db::Statement& inserimento, Valori valori) {
  vordan::CampiRecord campi;
  vordan::text::TextReader righe(file);
  while (!righe.eof()) {
    vordan::ScomponiRecord(righe.readLine(), campi);
    inserimento.bindAll(valori(campi));
    while (inserimento.step()) {
    }
    inserimento.reset();
  }
}

// The baseline: the same lines read and split, the same rows inserted, one transaction, no
// lookups, no conversions beyond the database's own.
bool inserisciGrezzo(Pratica& pratica) {
  vordan::db::Transaction transazione(pratica.connessione);
  auto corsi = pratica.connessione.prepare(
      "INSERT INTO Corsi (IdAttivita, TipoAttivita, IdCorsoPadre, IdCorsoPrincipale, GrupOpe, "
      "Operatore, ProgrAttivita, AnnoInizio, ProgrAccorp, CodDiret, AnnGest, Componente, "
      "DenCorso, CodAsse, CodMisura, CodAzione, NumPratica, NumDetermina, DataDetermina, "
      "CodPercorso, TipoRapporto) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
      "?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21)");
  auto partner = pratica.connessione.prepare(
      "INSERT INTO CorsiPartner (IdAttivita, CodFiscale, Denominazione) VALUES (?1, ?2, ?3)");
  inserisciRighe(pratica.cartella() / "corsi.txt", corsi, [](const vordan::CampiRecord& campi) {
    std::vector<Variant> valori;
    for (std::size_t j = 0; j < 21; ++j) valori.emplace_back(campi[j]);
    return valori;
  });
  inserisciRighe(pratica.cartella() / "CorsiPartner.txt", partner,
                 [](const vordan::CampiRecord& campi) {
                   return std::vector<Variant>{Variant(campi[0]), Variant(campi[1]),
                                               Variant(campi[2])};
                 });
  transazione.commit();
  return true;
}

void BM_InserimentoGrezzo(benchmark::State& state) {
  misuraCaricamento(state, 1 + kPartnerPerAttivita, inserisciGrezzo);
}
BENCHMARK(BM_InserimentoGrezzo)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
