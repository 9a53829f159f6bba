#pragma once
// The notices a start of the demo shows when the data call for them.
#include <string>
#include <vector>

namespace vordan::percorsi {

// Every start asks whether to check the course data, and the check finds every dossier
// current.
inline const std::vector<std::string> ControlloDatiCorsi = {
    "Controllo Dati Corsi.: Confermando l'operazione, verrà effettuata una verifica sulle "
    "pratiche presenti nella base dati,\r\n al fine di accertare se è necessario procedere ad "
    "un loro aggiornamento.\r\nIl tempo necessario al controllo è proporzionale al numero di "
    "pratiche presenti.\r\n\r\n(Per alleggerire il controllo vengono escluse dallo stesso le "
    "pratiche appartenenti \r\nad anni gestione anteriori al 2008 e quelle il cui rendiconto "
    "risulta già Trasmesso.\r\n(Nella scheda Impostazione Criteri, in fase di selezione di una "
    "pratica, l'applicativo \r\ninformerà comunque sulla necessità di riscaricare la pratica "
    "selzionata).\r\n\r\nProcedere ora al controllo?",
    "Pratovel 2001: Controllo effettuato, non risultano pratiche da aggiornare a causa della "
    "nuova struttura della base dati."};

// With a dossier of a directive that asks for the CIF choice (2001/0203), the first start
// of a run checks the choice with the administration, and finds it aligned.
inline const std::vector<std::string> ControlloSceltaCIF = {
    "Verifica della modalità di gestione dei Costi Indiretti di Funzionamento.: La procedura "
    "deve collegarsi ad internet per accedere agli archivi centrali della Formazione "
    "Professionale\r\ned effettuare la verifica delle impostazioni della modalità di gestione "
    "dei Costi Indiretti di Funzionamento.\r\nProcedere solo se la connessione ad internet è "
    "attiva.",
    "Controllo coerenza dati: La verifica è stata effettuata."};

}  // namespace vordan::percorsi
