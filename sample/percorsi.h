#pragma once
#include <string>
#include <vector>

// The data files the start-up reads, below the data directory.
inline constexpr const char* fileElementi = "ini/defAtomieDens.VarniskDati";
inline constexpr const char* fileComposti = "ini/defComposti.VarniskDati";
inline constexpr const char* fileCampione = "ini/sample.ini";

// Whether `cartella` ("" is the working directory) holds the files the
// start-up reads: the element and compound tables and the sample.
bool ContieneDati(const std::string& cartella);

// The usual places, in the order they are searched: the working directory
// (""), the executable's directory, the data directory of an installation
// beside the executable, the data directory chosen when the program was built.
std::vector<std::string> CartelleDatiPossibili();

// Where a program's data files (ini/, img/) live: the directory set here (the
// batch runner's --data), or else the first of the usual places that holds
// them, the working directory first. Each program owns one.
class CartellaDati {
public:
  void ImpostaCartellaDati(const std::string& cartella);
  std::string PercorsoDati(const std::string& relativo) const { return cartella + relativo; }

  // Makes the first of `cartelle` that holds the data the data directory.
  // False when none does; the data directory is then left as it was.
  bool CercaCartellaDati(const std::vector<std::string>& cartelle);

  // Called before the data are read: when no directory was set and the
  // working directory lacks the data, searches the usual places. True when
  // the data directory holds the data.
  bool TrovaDati();

private:
  std::string cartella;  // "" (the working directory) or ending in '/'
};
