#pragma once
// The world of the dossier list windows: a database with the operator A/1234 and directive 13
// of 2007, a stand-in server on a fixture folder the test writes, a settings file pointing at
// it, transfer controls that keep every request they post, and the user's part in the
// credentials dialog and the list window.
#include <QListWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "comandi_form.h"
#include "core/stato_globale.h"
#include "inet_registrato.h"
#include "mondo_server.h"
#include "platform/transfer/inet.h"
#include "platform/transfer/transfer_control.h"
#include "server/controllo_trasferimento.h"

namespace vordan::testing {

// One activity line of corsi.txt of directive 13, year 2007.
inline std::string RigaAttivita(const std::string& id, const std::string& pratica,
                                const std::string& progressivo = "P1") {
  const std::vector<std::string> campi{id,      "C",     "",   "1",    "A",          "1234",
                                       progressivo, "2007", "0", "13", "2007",       "2",
                                       "Corso", "AS",    "MI", "AZ",   pratica,      "DET 1",
                                       "10/02/2007", "3", "AP"};
  std::string riga;
  for (std::size_t i = 0; i < campi.size(); ++i) riga += (i ? ",#" : "#") + campi[i] + "#";
  return riga;
}

class MondoListaPratiche : public MondoServer {
 protected:
  void SetUp() override {
    MondoServer::SetUp();
    impostaFabbricaControllo([this] { return std::make_unique<InetRegistrato>(inviate); });
    esegui("INSERT INTO Operatore (GrupOpe, Operatore, Denominazione) VALUES ('A', 1234, 'Ente')");
    esegui("INSERT INTO Direttiva (CodDiret, AnnGest) VALUES (13, '2007')");
    stato().gDenominazione = "Ente";
  }
  void TearDown() override {
    impostaFabbricaControllo({});
    MondoServer::TearDown();
  }

  // Starts the server on the fixture and writes the settings file that points at it.
  void avvia() {
    const std::string base = avviaServer();
    scriviINI("[CONNESSIONE]\r\n"
              "LISTAPRATICHE=" + base + "listapratiche.jsp\r\n"
              "DATIPRATICHE=" + base + "datipratiche.jsp\r\n"
              "SERVIZIOPONTE=" + base + "servizioponte.jsp\r\n"
              "MORNA=" + base + "morna.jsp\r\n"
              "[APPRENDISTATO]\r\n"
              "NON_INTEST_LISTAPRATICHE=" + base + "non_intest_listapratiche.jsp\r\n");
    servizi = base;
  }

  // An identity page that answers no token, under "DEBUG", where a test server may be asked.
  void identitaSenzaToken() {
    writeBytes(cartella / "Vordan.INI",
               "[CONNESSIONE]\r\nMORNA=" + servizi + "nessuna_pagina.jsp\r\n");
    stato().gRigaComando = "DEBUG";
  }

  // The user confirms the credentials with an e-mail address.
  void confermaCredenziali() {
    rt.onModal([](forms::Form& f) {
      prova::scrivi(f, "txtEmail", "ente@valmora.it");
      prova::clicca(f, "CmdConferma");
    });
  }
  // The user sees the list, then chooses line `riga` (none: -1) and presses Scarica.
  void scarica(int riga) {
    rt.onModal([this, riga](forms::Form& f) {
      auto* lista = f.control<QListWidget>("lstPratiche");
      ASSERT_NE(lista, nullptr);
      righeLista.clear();
      for (int i = 0; i < lista->count(); ++i)
        righeLista.push_back(lista->item(i)->text().toStdString());
      if (riga >= 0) lista->setCurrentRow(riga);
      prova::clicca(f, "CmdScar");
      rimastaAperta = f.isLoaded();
    });
  }

  // The bodies posted to the bridge, in order.
  std::vector<std::string> corpiAlPonte() const {
    std::vector<std::string> corpi;
    for (const RichiestaPostata& r : inviate)
      if (r.indirizzo == servizi + "servizioponte.jsp") corpi.push_back(r.corpo);
    return corpi;
  }
  // The body's token: what follows "&morna_id=".
  static std::string token(const std::string& corpo) {
    const auto inizio = corpo.find("&morna_id=");
    return inizio == std::string::npos ? "?" : corpo.substr(inizio + 10);
  }
  const forms::RecordedMessage* messaggio(const std::string& titolo) const {
    for (const auto& m : rt.messages)
      if (m.title == titolo) return &m;
    return nullptr;
  }

  // Two bodies posted to the bridge: the list asked of `servizioLista`, then the download of
  // `pratica` with a token of the identity page asked again.
  void attendiListaEScarico(const std::string& servizioLista, const std::string& pratica) const {
    const std::vector<std::string> corpi = corpiAlPonte();
    ASSERT_EQ(corpi.size(), 2u);
    EXPECT_EQ(corpi[0],
              servizi + servizioLista + "?gruppo=A&codice=1234&morna_id=" + token(corpi[0]));
    EXPECT_EQ(corpi[1], servizi +
                            "datipratiche.jsp?gruppo=A&codice=1234&email=ente@valmora.it"
                            "&pratica=" + pratica + "&vers=365&morna_id=" + token(corpi[1]));
    EXPECT_EQ(token(corpi[1]).size(), 10u);
  }
  // The download ended well and said so.
  void attendiAcquisita() const {
    const forms::RecordedMessage* fine = messaggio("Rilascio pratiche");
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->text, "Pratica acquisita correttamente.");
  }
  // No token came: the user is told and nothing reaches the bridge.
  void attendiAutenticazioneNonRiuscita() const {
    const forms::RecordedMessage* autenticazione = messaggio("Autenticazione");
    ASSERT_NE(autenticazione, nullptr);
    EXPECT_EQ(autenticazione->text, "Autenticazione non riuscita");
    EXPECT_TRUE(corpiAlPonte().empty());
  }

  std::string servizi;
  std::vector<RichiestaPostata> inviate;
  std::vector<std::string> righeLista;
  bool rimastaAperta = false;
};

}  // namespace vordan::testing
