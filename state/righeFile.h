#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

// The lines of a text file, kept between reads: the file is read again only
// when its path, size or modification time differs from the last read. The
// bytes are kept as read and a line becomes text only when asked for, so a
// long file costs one read, not one conversion of every line.
class RigheFile {
public:
  // Beyond this a file is read only in part: no help text is that long, and
  // the whole of a larger file could exhaust memory.
  static constexpr std::int64_t massimoByte = 16 << 20;

  // Brings the lines up to date with the file. False when the file cannot be
  // read (the failure is logged); there are then no lines.
  bool Aggiorna(const wxString& percorso);

  size_t NumeroRighe() const { return righe.size(); }
  // Line n without its line end, UTF-8 (with or without a byte-order mark)
  // or else Latin-1; the first `massimo` characters at most.
  wxString Riga(size_t n, size_t massimo = std::string::npos) const;

private:
  struct Impronta {
    wxString percorso;
    std::uintmax_t dimensione = 0;
    std::filesystem::file_time_type modifica;
    bool operator==(const Impronta&) const = default;
  };
  struct Tratto {
    size_t inizio, lunghezza;
  };
  static std::optional<Impronta> ImprontaDi(const wxString& percorso);
  void Dividi();

  std::optional<Impronta> letta;  // of the file the lines were read from
  std::string byte;
  bool utf8 = true;
  std::vector<Tratto> righe;
};
