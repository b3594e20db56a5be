#include "state/righeFile.h"
#include "state/lingua.h"
#include "state/fileLeggibile.h"

#include <algorithm>
#include <system_error>

#include <wx/convauto.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/strconv.h>

std::optional<RigheFile::Impronta> RigheFile::ImprontaDi(const wxString& percorso) {
  const std::filesystem::path file(std::string(percorso.fn_str()));
  std::error_code errore;
  const std::uintmax_t dimensione = std::filesystem::file_size(file, errore);
  if (errore) return std::nullopt;
  const std::filesystem::file_time_type modifica = std::filesystem::last_write_time(file, errore);
  if (errore) return std::nullopt;
  return Impronta{percorso, dimensione, modifica};
}

bool RigheFile::Aggiorna(const wxString& percorso) {
  const std::optional<Impronta> adesso = ImprontaDi(percorso);
  if (adesso && adesso == letta) return true;

  letta.reset();
  byte.clear();
  righe.clear();
  if (!FileLeggibile(percorso)) return false;  // a FIFO would freeze the window at its repaint
  wxFile file;
  if (!file.Open(percorso)) return false;
  const wxFileOffset lunghezza = file.Length();
  if (lunghezza == wxInvalidOffset) return false;
  if (lunghezza > wxFileOffset{massimoByte})
    wxLogWarning(Tr("%s supera %d MB: se ne mostra solo l'inizio."), percorso, static_cast<int>(massimoByte >> 20));
  byte.resize(static_cast<size_t>(std::min(lunghezza, wxFileOffset{massimoByte})));
  const ssize_t letti = file.Read(byte.data(), byte.size());
  if (letti == wxInvalidOffset) {
    byte.clear();
    return false;
  }
  byte.resize(static_cast<size_t>(letti));

  static const char bomUtf8[] = "\xef\xbb\xbf";
  if (byte.starts_with(bomUtf8)) {
    byte.erase(0, 3);
    utf8 = true;
  } else if (byte.starts_with("\xff\xfe") || byte.starts_with("\xfe\xff") ||
             byte.starts_with(std::string("\0\0\xfe\xff", 4))) {
    // UTF-16 or UTF-32, rare in a help file: the toolkit turns it into UTF-8.
    byte = wxString(byte.data(), wxConvAuto(), byte.size()).utf8_string();
    utf8 = true;
  } else {
    utf8 = wxConvUTF8.ToWChar(nullptr, 0, byte.data(), byte.size()) != wxCONV_FAILED;
  }
  Dividi();
  // A file that changes while it is read keeps the older stamp: the next call reads it again.
  letta = adesso;
  return true;
}

// LF, CR LF and CR end a line; text after the last line end is a line too.
void RigheFile::Dividi() {
  size_t inizio = 0;
  while (inizio < byte.size()) {
    const size_t fine = std::min(byte.find_first_of("\r\n", inizio), byte.size());
    righe.push_back({inizio, fine - inizio});
    inizio = fine + 1;
    if (fine + 1 < byte.size() && byte[fine] == '\r' && byte[fine + 1] == '\n') ++inizio;
  }
}

wxString RigheFile::Riga(size_t n, size_t massimo) const {
  if (n >= righe.size()) return wxString();
  const char* testo = byte.data() + righe[n].inizio;
  size_t lunghezza = righe[n].lunghezza;
  if (!utf8) return wxString(testo, wxConvISO8859_1, std::min(lunghezza, massimo));
  // A character takes four bytes at most; the cut falls between characters.
  if (massimo < lunghezza / 4) {
    lunghezza = 4 * massimo;
    while (lunghezza > 0 && (static_cast<unsigned char>(testo[lunghezza]) & 0xc0) == 0x80) --lunghezza;
  }
  return wxString::FromUTF8(testo, lunghezza).Left(massimo);
}
