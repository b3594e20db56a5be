#include "sample/tabellaDati.h"
#include <wx/textfile.h>
#include "sample/fileRegolare.h"

bool LeggiRecordTabella(const char* percorso, const std::function<bool(const _AkString&)>& record) {
  if (StatoDelFileDati(percorso, massimoByteTabella) != StatoFileDati::leggibile) return false;
  wxTextFile file;
  if (!file.Open(wxString::FromUTF8(percorso))) return false;
  _AkString riga;
  for (size_t i = 0; i < file.GetLineCount(); ++i) {
    riga.SetValue(file.GetLine(i));
    if (riga.valida && !record(riga)) break;
  }
  file.Close();
  return true;
}
