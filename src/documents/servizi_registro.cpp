#include "documents/servizi_registro.h"

#include <cmath>
#include <cstdint>

#include "core/conversioni.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/text/trim.h"
#include "server/gestore_trasferimento.h"

namespace vordan::documents {

std::string CalcolaProssimoProgressivo(db::Connection& c) {
  const Variant ultimo = c.scalar("SELECT MAX(ProgrGiustificativo) AS Ultimo FROM ElencoGiustif");
  std::int64_t numero = 0;
  if (!ultimo.isNull() && !ultimo.isEmpty()) {
    // The number's leading digits count, as the numbers were always read.
    const std::string testo(text::trimBlanks(ConvertiInTesto(ultimo, "str")));
    for (char ch : testo) {
      if (ch < '0' || ch > '9') break;
      numero = numero * 10 + (ch - '0');
    }
  }
  std::string prossimo = std::to_string(numero + 1);
  if (prossimo.size() < 6) prossimo.insert(0, 6 - prossimo.size(), '0');
  return prossimo;
}

bool LeggiDatiGiustificativo(db::Connection& c, const std::array<std::string, 51>& campi) {
  db::Statement documento = c.prepare(
      "SELECT TipoGiustif, NumFattura, Descrizione, Data, Riferimento, Riferimento_CodFisc"
      " FROM ElencoGiustif WHERE ProgrGiustificativo = ?");
  documento.bindAll({campi[0]});
  if (!documento.step()) return false;
  for (int i = 0; i < 6; ++i) {
    const Variant valore = documento.column(i);
    if (valore.isNull() || valore.isEmpty()) continue;
    std::string testo = ConvertiInTesto(valore, i == 0 ? "num" : "str");
    if (i == 0) testo = std::string(text::trimBlanks(testo));
    if (testo != campi[static_cast<std::size_t>(i) + 1]) return false;
  }
  return true;
}

TrasferimentoRegistro::TrasferimentoRegistro(transfer::TransferControl& controllo)
    : gestore_(std::make_unique<GestoreTrasferimento>(controllo, stato_, VarianteCercaDaMain())) {
  gestore_->mostraStato = [this](const std::string& testo) {
    if (mostraStato) mostraStato(testo);
  };
  // The register's bar has one step: full as soon as the reply comes, whatever its size.
  gestore_->mostraAvanzamento = [this](int, int) {
    if (mostraAvanzamento) mostraAvanzamento(1, 1);
  };
}

TrasferimentoRegistro::~TrasferimentoRegistro() = default;

void TrasferimentoRegistro::CambioStato(int stato) { gestore_->CambioStato(stato); }

}  // namespace vordan::documents
