#pragma once
// Whether an activity may carry CIF, whether an item is the directive's CIF item, and the
// inputs of the flat-rate cap (the activity's paid direct costs and its flat-rate share).
// They read through the shared connection; database failures go to the caller.
#include <string>

namespace vordan {

// The item gCodVoceSpesa is the CIF item of the working directive and year.
bool VerificaVoceSpesaCIF();
// True when the activity may not carry CIF: route 3, direct training, or a course of
// directive 13 other than its principal one. All three tests run, each with its message.
bool AttivitaSenzaCIF(long IdAttivita);
// The same, for a removal: an activity whose direct training cannot be decided (its
// dossier's client companies were never downloaded) is not excluded, so nothing is
// removed on a presumption.
bool AttivitaSenzaCIFCerta(long IdAttivita);
bool CorsoConPercorso3(long IdAttivita);
// True also when it cannot be decided, after saying so: no CIF may be used then.
bool FormazioneDiretta(long IdAttivita);

// Direct training judged on a dossier whose directive manages client companies: the
// dossier's companies were downloaded and every company of the activity is the operator
// itself (an activity without companies is not direct training).
enum class EsitoFormazioneDiretta { Si, No, Indeterminata };
EsitoFormazioneDiretta FormazioneDirettaDellaPratica(long IdAttivita, const std::string& numPratica,
                                                     int codDiret, const std::string& annGest);
extern const char* const MsgFormazioneIndeterminata;
bool CorsoNonPrincipale(long IdAttivita);
// The activity carries a share of a "000000" document (flat-rate or of a CIF year).
bool EsisteQuotaCIF(long IdAttivita);
double LeggiQuotaCIF(long IdAttivita);
// Paid direct costs of the activity (items other than 'e' and 'q'), credit notes less.
double SommaCostiDiretti(long IdAttivita);
// The activity's flat-rate CIF share in euro, 0 when it has none.
double LeggiQuotaForfait(long IdAttivita);

}  // namespace vordan
