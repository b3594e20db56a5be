#include "state/fileLeggibile.h"

#include <filesystem>
#include <string>
#include <system_error>

#include <wx/log.h>

#include "state/lingua.h"
#include "sample/fileRegolare.h"

bool FileLeggibile(const wxString& percorso) {
  const std::string nome(percorso.fn_str());
  std::error_code errore;
  if (FileRegolare(nome.c_str()) || !std::filesystem::exists(nome, errore)) return true;
  wxLogError(Tr("%s non è un file regolare: non viene letto."), percorso);
  return false;
}
