#include "platform/transfer/transfer_errors.h"

namespace vordan::transfer {

std::string errorText(long code) {
  switch (code) {
    case ErrTimeout: return "Tempo scaduto per l'operazione";
    case ErrUnrecognizedScheme: return "Protocollo dell'indirizzo non riconosciuto";
    case ErrNameNotResolved: return "Impossibile risolvere il nome o l'indirizzo del server";
    case ErrOperationCancelled: return "Operazione annullata";
    case ErrCannotConnect: return "Impossibile stabilire una connessione con il server";
    case ErrConnectionAborted: return "La connessione con il server è stata interrotta";
    case ErrConnectionReset: return "La connessione con il server è stata reimpostata";
    case ErrInvalidCA: return "L'autorità di certificazione non è valida o non è corretta";
    case ErrInvalidServerResponse: return "Il server ha restituito una risposta non valida";
    case ErrSecureChannel: return "Errore del canale sicuro";
    case ErrRedirectFailed: return "Reindirizzamento non riuscito";
    default: return "Errore di trasmissione";
  }
}

}  // namespace vordan::transfer
