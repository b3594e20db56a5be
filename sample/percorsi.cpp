#include "sample/percorsi.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <wx/app.h>
#include <wx/stdpaths.h>

namespace fs = std::filesystem;

namespace {
// Absolute and without "." or "..", for telling two places apart.
fs::path Normale(const std::string& cartella) {
  std::error_code errore;
  const fs::path assoluta = fs::absolute(cartella.empty() ? fs::path(".") : fs::path(cartella), errore);
  return (errore ? fs::path(cartella) : assoluta).lexically_normal();
}
}  // namespace

void CartellaDati::ImpostaCartellaDati(const std::string& scelta) {
  cartella = scelta;
  if (!cartella.empty() && cartella.back() != '/') cartella += '/';
}

bool ContieneDati(const std::string& cartella) {
  const fs::path radice = cartella.empty() ? fs::path() : fs::path(cartella);
  std::error_code errore;
  for (const char* file : {fileElementi, fileComposti, fileCampione})
    if (!fs::is_regular_file(radice / file, errore)) return false;
  return true;
}

std::vector<std::string> CartelleDatiPossibili() {
  std::vector<std::string> cartelle{""};
  // The executable's place needs the application object; without one (a
  // library test) only the other places are searched.
  if (wxApp::GetInstance()) {
    const fs::path eseguibile(std::string(wxStandardPaths::Get().GetExecutablePath().fn_str()));
    if (eseguibile.has_parent_path()) {
      cartelle.push_back(eseguibile.parent_path().string());
      cartelle.push_back((eseguibile.parent_path() / VARNISK_DATI_DA_ESEGUIBILE).lexically_normal().string());
    }
  }
  cartelle.push_back(VARNISK_DATI_INSTALLATI);
  // The same place reached twice is searched and named once.
  std::vector<std::string> diverse;
  for (const std::string& c : cartelle)
    if (std::none_of(diverse.begin(), diverse.end(), [&](const std::string& d) { return Normale(d) == Normale(c); }))
      diverse.push_back(c);
  return diverse;
}

bool CartellaDati::CercaCartellaDati(const std::vector<std::string>& cartelle) {
  for (const std::string& c : cartelle)
    if (ContieneDati(c)) {
      ImpostaCartellaDati(c);
      return true;
    }
  return false;
}

bool CartellaDati::TrovaDati() {
  if (!cartella.empty() || ContieneDati("")) return ContieneDati(cartella);
  return CercaCartellaDati(CartelleDatiPossibili());
}
