#include "principale/avvio.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>

#include "cif/cif_corsi_esclusi.h"
#include "cif/documenti_cif.h"
#include "cif/documento_cif.h"
#include "cif/scelta_cif.h"
#include "core/cartella_programma.h"
#include "core/completamento_ini.h"
#include "core/fatti_pratica.h"
#include "core/impostazioni_installazione.h"
#include "core/nome_postazione.h"
#include "core/operatore.h"
#include "maintenance/controlli_avvio.h"
#include "maintenance/quote_cif_forfait.h"
#include "maintenance/riepilogo_quote.h"
#include "maintenance/segno_controlli.h"
#include "principale/apri_aggiorna_db.h"
#include "principale/mdi_main.h"
#include "principale/selezion.h"
#include "principale/selezione_pratica.h"
#include "dossiers/tipo_scarico_pratica.h"
#include "server/installa_aggiorna.h"
#include "core/resoconti.h"
#include "core/selezione_lavoro.h"
#include "core/splash_screen.h"
#include "core/stato_globale.h"
#include "database/tabelle_decodifica.h"
#include "platform/db/connection.h"
#include "platform/db/page_cache.h"
#include "platform/forms/runtime.h"
#include "platform/text/variant.h"
#include "versione.h"

namespace vordan {
using forms::Buttons;
using forms::Icon;

// The labels of the waiting panel report the reference-table loading.
class Avvio::Avanzamento : public database::AvanzamentoCaricamento {
 public:
  explicit Avanzamento(Avvio& avvio) : avvio_(avvio) {}
  void mostraTitolo(std::string_view titolo) override { avvio_.mostraAvanzamento(testo(titolo)); }
  void mostraFile(std::string_view percorso) override { aggiorna(avvio_.lblFile_, testo(percorso)); }
  void mostraTabella(std::string_view nome) override { aggiorna(avvio_.lblTabe_, testo(nome)); }
  void mostraRecord(long long numero) override {
    aggiorna(avvio_.lblNRec_, QString::number(numero));
  }

 private:
  static QString testo(std::string_view t) {
    return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
  }
  static void aggiorna(QLabel* etichetta, const QString& testo) {
    etichetta->setText(testo);
    etichetta->repaint();
  }
  Avvio& avvio_;
};

namespace {

QLabel* etichetta(const char* nome, const QString& testo, QWidget* genitore) {
  auto* label = new QLabel(testo, genitore);
  label->setObjectName(nome);
  return label;
}

void notizia(const std::string& testo, const char* titolo) {
  forms::MsgBox(testo, Buttons::OK, Icon::Information, titolo);
}

void scegliPraticaDiLavoro(long numCorsi) {
  StatoGlobale& s = stato();
  if (!s.gNumPratica.empty()) {
    // Kept by the mark of a clean start on this dossier, or read from the checks' summary
    // of the shares when they run, or in one pass of the shares.
    const auto segnati = maintenance::BlocchiPraticaSegnati(s.gNumPratica);
    const BlocchiPratica blocchi =
        segnati ? *segnati
        : maintenance::ControlliAvvioDaEseguire()
            ? LeggiBlocchiPratica(s.gNumPratica, maintenance::TabellaQuoteControlli(connessione()))
            : LeggiBlocchiPratica(s.gNumPratica);
    s.gRevisoreRichiesto = blocchi.revisore;
    s.gConsuntivoStampato = blocchi.consuntivo;
    s.gR1Stampato = blocchi.r1;
    s.gSceltaForfaitPratica = LeggiSceltaForfaitPratica(s.gNumPratica, s.gCodDiret, s.gAnnGest);
    AvvisaBlocchiPratica();
  } else if (numCorsi > 0) {
    // A selection or a download may write: the checks that ran before did not see it.
    maintenance::SenzaSegnoSeScrive(MostraSelezion);
  } else {
    forms::MsgBox("E' necessario procedere con lo scarico di una pratica");
    maintenance::SenzaSegnoSeScrive(dossiers::MostraTipoScaricoPratica);
  }
}

void controlliQuoteParte() {
  const std::string tipi = maintenance::ControllaTipiAttivitaQuote(connessione());
  if (!tipi.empty()) {
    maintenance::AnomaliaControlliAvvio();
    notizia(
        "E' stato effettuato un controllo sulle quote parte presenti nella base dati.\r\n"
        "Sono state individuate quote parte assegnate ad attività la cui tipologia non rientra "
        "tra quelle previste.\r\nLe pratiche interessate sono le seguenti:\r\n" +
            tipi + "\r\n\r\nOccorre contattare l'assitenza tecnica riportando questo messaggio.",
        "Vordan controllo quote parte.");
  }
  const std::string voci = maintenance::ControllaVociSpesaQuote(connessione());
  if (!voci.empty()) {
    maintenance::AnomaliaControlliAvvio();
    notizia(
        "E' stato effettuato un controllo sulle quote parte presenti nella base dati.\r\n"
        "Sono state individuate quote parte assegnate a Voci di Spesa che non rientrano tra "
        "quelle previste nel PIANO dei CONTI.\r\n"
        "Ciò è dovuto ad un mancato controllo nel meccaniso delle IMPORTAZIONI.\r\n\r\n"
        "Le pratiche interessate sono le seguenti:\r\n" +
            voci +
            "\r\n\r\nNon è possibile modificare tali quote parte in quanto esse non risultano "
            "visibili nella sezione di gestione delle Quote Parte.\r\n\r\n"
            "Occorre seguire i seguenti passi (per ogni singola pratica):\r\n"
            "1) Effettuare la stampa delle quote parte, in modo da mantenerne traccia o, in "
            "alternativa,\r\n"
            "   esportare le quote parte, in modo da ottenere un file di testo di riferimento.\r\n"
            "2) Rimuovere tutte le quote parte collegate alla pratica utilizzando la funzione "
            "Svuota DB presente nel menù principale.\r\n"
            "3) Reimportare le quote parte dopo averle collegate alle voci di spesa previste del "
            "PIANO dei CONTI appropriato.\r\n"
            "Le voci di spesa previste sono quelle attive nella sezione 'Rilevazione Spese'.",
        "Vordan controllo su quote parte importate.");
  }
  maintenance::CorreggiMinuscoleSottoVoci(connessione());
}

// Activities of directives that manage client companies, with a CIF share: the listing
// judges them on the companies downloaded, and may tell the user that it cannot. A start
// that met any leaves no clean mark, so that such a notice is never skipped.
// The activities are few and are looked at first; the shares, many, are looked at only
// when there is such an activity.
bool formazioneDirettaDaGiudicare() {
  constexpr const char* Attivita =
      "SELECT Corsi.IdAttivita FROM Corsi INNER JOIN Direttiva ON Corsi.CodDiret ="
      " Direttiva.CodDiret AND Corsi.AnnGest = Direttiva.AnnGest WHERE"
      " Direttiva.GestioneCommittenti = 'S' AND Corsi.CodPercorso <> 3";
  db::Connection& c = connessione();
  if (c.scalar(std::string(Attivita) + " LIMIT 1").isNull()) return false;
  return !c.scalar(std::string("SELECT 1 FROM GiustifCorsi WHERE ProgrGiustificativo = ?1 AND"
                               " QuotaParteEuro > 0 AND IdAttivita IN (") +
                       Attivita + ") LIMIT 1",
                   {cif::ProgrDocumentoCIF})
              .isNull();
}

void rimuoviQuoteCIFEscluse() {
  const std::string elenco = ElencaCIFCorsiEsclusi();
  if (formazioneDirettaDaGiudicare()) maintenance::AnomaliaControlliAvvio();
  if (elenco.empty()) return;
  maintenance::AnomaliaControlliAvvio();
  notizia(
      "E' stato effettuato un controllo sulle quote parte CIF presenti nella base dati.\r\n\r\n"
      "Sono state individuate quote parte CIF su attività che non le prevedono\r\n"
      "(Moduli apprendistato - Voucher - Corsi per Occupati con Formazione Diretta).\r\n"
      "Ciò è dovuto ad un mancato controllo in fase di inserimento delle precedenti versioni di "
      "Vordan\r\n\r\nLe attività interessate sono le seguenti:\r\n" +
          elenco +
          "\r\n\r\nTali quote parte verranno ora rimosse.\r\n\r\n\r\n"
          "  E' necessario verificare le pratiche coinvolte.\r\n",
      "Vordan controllo su quote parte CIF.");
  SalvaTestoSuFile(
      "ElencoQQPPcifErrateDaRimuovere", "ResocontiVD", elenco,
      "Contenente l'elenco delle pratiche per le quali erano presenti \r\n"
      "quote parte CIF su attività che non le prevedono. \r\n"
      "Purtroppo, nel caso in cui per le pratiche coinvolte sia già avvenuta la stampa del "
      "consuntivo e la richiesta del revisore, \r\n"
      "sarà necessario inviare la richiesta di sblocco del Consuntivo e verificare la nuova "
      "situazione delle quote parte.");
  EliminaCIFCorsiEsclusi();
  if (!stato().gAttivitaCIFEscluse.empty()) EliminaCIFAttivitaElencate();
}

long contaAttivita() {
  const Variant numero = connessione().scalar("SELECT count(*) AS NumCorsi FROM Corsi");
  return numero.isInteger() ? static_cast<long>(numero.asInteger()) : 0;
}

}  // namespace

Avvio::Avvio() : Form("Avvio"), avanzamento_(std::make_unique<Avanzamento>(*this)) {
  setWindowTitle(QStringLiteral("Vordan"));
  auto* layout = new QVBoxLayout(this);
  Panel_Attesa_ = new QFrame(this);
  Panel_Attesa_->setObjectName("Panel_Attesa");
  Panel_Attesa_->setFrameShape(QFrame::Panel);
  Panel_Attesa_->setFrameShadow(QFrame::Raised);
  auto* pannello = new QGridLayout(Panel_Attesa_);
  lblTitolo_ = etichetta("lblTitolo", QStringLiteral("INSTALLAZIONE"), Panel_Attesa_);
  lblTitolo_->setAlignment(Qt::AlignCenter);
  lblFile_ = etichetta("lblFile", {}, Panel_Attesa_);
  lblTabe_ = etichetta("lblTabe", {}, Panel_Attesa_);
  lblNRec_ = etichetta("lblNRec", {}, Panel_Attesa_);
  pannello->addWidget(lblTitolo_, 0, 0, 1, 2);
  pannello->addWidget(new QLabel(QStringLiteral("File:"), Panel_Attesa_), 1, 0);
  pannello->addWidget(lblFile_, 1, 1);
  pannello->addWidget(new QLabel(QStringLiteral("Tabella:"), Panel_Attesa_), 2, 0);
  pannello->addWidget(lblTabe_, 2, 1);
  pannello->addWidget(new QLabel(QStringLiteral("Record   N° :"), Panel_Attesa_), 3, 0);
  pannello->addWidget(lblNRec_, 3, 1);
  pannello->addWidget(new QLabel(QStringLiteral("Attendere ...."), Panel_Attesa_), 4, 0, 1, 2);
  layout->addWidget(Panel_Attesa_);
}

// However the start ends (the main frame shown, or the program ended on the way), the
// splash screen goes with it.
Avvio::~Avvio() { SplashScreen::chiudi(); }

database::AvanzamentoCaricamento& Avvio::avanzamento() { return *avanzamento_; }

void Avvio::mostraAvanzamento(const QString& titolo) {
  lblTitolo_->setText(titolo);
  Panel_Attesa_->show();
  if (!isVisible()) forms::runTime().showModeless(*this);
  lblTitolo_->repaint();
}

void Avvio::mostraCornicePrincipale() { forms::runTime().showModeless(cornicePrincipale()); }

void Avvio::onLoad() {
  StatoGlobale& s = stato();

  Panel_Attesa_->hide();
  forms::DoEvents();
  s.gPostazione = LeggiNomePostazione();

  s.gSplashVisibile = false;
  SplashScreen::mostra();
  forms::DoEvents();
  s.gSplashVisibile = true;

  // Nothing below may touch the settings file before this check.
  if (!std::filesystem::exists(fileNelProgramma(NomeFileINI))) segnalaINIMancante();
  if (!EsisteSezioneINI("APPRENDISTATO")) CompletaINIApprendistato();
  if (!EsisteSezioneINI("Installazione")) CompletaINIInstallazione();
  LeggiImpostazioniInstallazione();
  std::filesystem::current_path(s.gCartellaProgramma);

  ApriAggiornaDB(*this);
  maintenance::SenzaSegnoSeScrive([&] { server::InstallaAggiorna(connessione(), avanzamento()); });
  forms::DoEvents();
  LeggiOperatore();
  connessione().execute(std::string("UPDATE Installazione SET Versione=") + versione::Timbro);
  // The data checks and corrections below are skipped while the mark of a clean start
  // holds (decided in the structure ladder) and nothing of this start has cleared it.
  maintenance::RiconfermaControlliAvvio(connessione());
  // The checks read the cost shares several times: a wide cache keeps them decrypted
  // between one read and the next.
  std::optional<db::WidePageCache> cache;
  if (maintenance::ControlliAvvioDaEseguire()) {
    cache.emplace(connessione());
    RicalcolaCIFSede(s.gAnnualitaCIF, maintenance::QuoteCIFAnnualita(connessione()));
    CreaGiustificativoForfaitCIF();
  }
  forms::DoEvents();
  LeggiImpostazioni();
  LeggiGruppoVociSpesa();

  scegliPraticaDiLavoro(contaAttivita());
  maintenance::RiconfermaControlliAvvio(connessione());
  if (maintenance::ControlliAvvioDaEseguire()) {
    cache.reset();  // a selection or a download may have opened the connection again
    cache.emplace(connessione());
    controlliQuoteParte();
    rimuoviQuoteCIFEscluse();
    maintenance::RimuoviQuoteCIFNonCertificate();
    maintenance::ElencaPraticheDaSbloccare(connessione());
    maintenance::ConcludiControlliAvvio(connessione());
    maintenance::ScartaRiepilogoQuote(connessione());
  }
  cache.reset();

  mostraCornicePrincipale();
  forms::DoEvents();
  unload();
}

}  // namespace vordan
