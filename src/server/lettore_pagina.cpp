#include "server/lettore_pagina.h"

#include <cctype>

#include "platform/transfer/transfer_control.h"
#include "server/invia_e_attendi.h"

namespace vordan {

namespace {

std::string minuscolo(std::string_view testo) {
  std::string copia(testo);
  for (char& c : copia) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return copia;
}

std::string entitaDecodificate(std::string_view testo) {
  static constexpr std::pair<std::string_view, std::string_view> entita[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
  std::string risultato;
  for (std::size_t i = 0; i < testo.size();) {
    bool sostituita = false;
    if (testo[i] == '&') {
      for (const auto& [nome, carattere] : entita) {
        if (testo.substr(i, nome.size()) == nome) {
          risultato += carattere;
          i += nome.size();
          sostituita = true;
          break;
        }
      }
    }
    if (!sostituita) risultato += testo[i++];
  }
  return risultato;
}

std::string senzaTag(std::string_view html) {
  std::string testo;
  bool inTag = false;
  for (const char c : html) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) testo += c;
  }
  return entitaDecodificate(testo);
}

// The value of attribute `nome` in a start tag (lower-cased copy `tagMinuscolo` for the
// search, `tag` for the value itself).
std::optional<std::string> attributo(std::string_view tag, std::string_view tagMinuscolo,
                                     std::string_view nome) {
  for (auto da = tagMinuscolo.find(nome); da != std::string_view::npos;
       da = tagMinuscolo.find(nome, da + 1)) {
    const bool inizioParola = da > 0 && std::isspace(static_cast<unsigned char>(tagMinuscolo[da - 1]));
    auto dopo = da + nome.size();
    if (!inizioParola) continue;
    if (dopo < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[dopo])) ||
                              tag[dopo] == '-' || tag[dopo] == '_'))
      continue;  // a longer name
    while (dopo < tag.size() && tag[dopo] == ' ') ++dopo;
    if (dopo >= tag.size() || tag[dopo] != '=') return std::string();  // present, no value
    ++dopo;
    while (dopo < tag.size() && tag[dopo] == ' ') ++dopo;
    if (dopo < tag.size() && (tag[dopo] == '"' || tag[dopo] == '\'')) {
      const auto fine = tag.find(tag[dopo], dopo + 1);
      return entitaDecodificate(tag.substr(dopo + 1, fine == std::string_view::npos ? std::string_view::npos : fine - dopo - 1));
    }
    auto fine = dopo;
    while (fine < tag.size() && !std::isspace(static_cast<unsigned char>(tag[fine])) && tag[fine] != '>' && tag[fine] != '/') ++fine;
    return entitaDecodificate(tag.substr(dopo, fine - dopo));
  }
  return std::nullopt;
}

}  // namespace

std::string TestoElementoAttivo(std::string_view html) {
  const std::string minuscole = minuscolo(html);
  for (auto apre = minuscole.find('<'); apre != std::string::npos; apre = minuscole.find('<', apre + 1)) {
    const auto chiude = minuscole.find('>', apre);
    if (chiude == std::string::npos) break;
    const std::string_view tag = html.substr(apre, chiude - apre);
    const std::string_view tagMinuscolo = std::string_view(minuscole).substr(apre, chiude - apre);
    if (tag.size() < 2 || tag[1] == '/' || tag[1] == '!') continue;
    if (!attributo(tag, tagMinuscolo, "autofocus")) continue;
    std::size_t finNome = 1;
    while (finNome < tag.size() && std::isalnum(static_cast<unsigned char>(tag[finNome]))) ++finNome;
    const std::string nome(tagMinuscolo.substr(1, finNome - 1));
    if (nome == "input") return attributo(tag, tagMinuscolo, "value").value_or("");
    const auto fine = minuscole.find("</" + nome, chiude);
    return senzaTag(html.substr(chiude + 1, fine == std::string::npos ? std::string::npos : fine - chiude - 1));
  }
  // No focused element: the document's body is the active element.
  const auto body = minuscole.find("<body");
  const auto inizio = body == std::string::npos ? 0 : minuscole.find('>', body);
  const auto da = inizio == std::string::npos ? html.size() : (body == std::string::npos ? 0 : inizio + 1);
  const auto fine = minuscole.find("</body", da);
  return senzaTag(html.substr(da, fine == std::string::npos ? std::string::npos : fine - da));
}

LettorePagina::LettorePagina(transfer::TransferControl& controllo) : controllo_(controllo) {}

LettorePagina::~LettorePagina() { controllo_.setStateChanged(nullptr); }

void LettorePagina::navigate(const std::string& indirizzo) {
  pagina_.reset();
  controllo_.setStateChanged([this](int stato) {
    if (stato != transfer::ResponseCompleted) return;
    std::string pagina;
    for (std::string pezzo = controllo_.getChunk(1024); !pezzo.empty(); pezzo = controllo_.getChunk(1024))
      pagina += pezzo;
    pagina_ = std::move(pagina);
  });
  controllo_.setRequestTimeout(TempoLimiteRichiesta());
  controllo_.setRequestDeadline(TempoMassimoRichiesta());
  controllo_.execute(indirizzo, "GET", "", "");
}

bool LettorePagina::busy() const { return controllo_.stillExecuting(); }

std::optional<std::string> LettorePagina::activeElementText() const {
  if (!pagina_) return std::nullopt;
  return TestoElementoAttivo(*pagina_);
}

}  // namespace vordan
