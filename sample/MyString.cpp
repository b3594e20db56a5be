#include "sample/MyString.h"
#include "sample/fileRegolare.h"
#include <cctype>
#include <climits>
#include <cstring>

MyString::MyString() : datoValido(false), sezione(false), valore(0), lunghezza(0), file(nullptr) {
  buffer[0] = '\0';
  testo[0] = '\0';
}

MyString::~MyString() {
  if (file) std::fclose(file);
}

bool MyString::LeggiRigaDaFile(const char* path) {
  datoValido = false;
  sezione = false;
  if (!file) {
    // A pipe or an oversized file under the name is not read: it would hang or take hours.
    const StatoFileDati stato = StatoDelFileDati(path, massimoByteSampleIni);
    if (stato == StatoFileDati::leggibile) file = std::fopen(path, "r");
    if (!file) {
      if (stato == StatoFileDati::nonRegolare || stato == StatoFileDati::troppoGrande)
        std::printf("\nIl file ini: %s non si legge (non è un file regolare o è troppo grande)\n\n", path);
      else
        std::printf("\nIl file ini: %s non esiste\n\n", path);
      return false;
    }
  }
  for (;;) {
    // A last line without its line end arrives together with the end of the
    // file and is dropped; a read error counts as the end.
    if (!std::fgets(buffer, sizeof buffer, file) || std::feof(file) || std::ferror(file)) {
      std::fclose(file);
      file = nullptr;
      buffer[0] = '\0';
      return false;
    }
    Traduci();
    if (datoValido || sezione) return true;
  }
}

namespace {
// Leading whole number of a text: blanks, optional sign, digits; 0 if none.
// Saturates instead of overflowing.
int32_t NumeroIniziale(const char* t) {
  while (std::isspace(static_cast<unsigned char>(*t))) ++t;
  bool negativo = false;
  if (*t == '+' || *t == '-') negativo = *t++ == '-';
  long long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*t)); ++t) {
    v = v * 10 + (*t - '0');
    if (v > INT_MAX) v = static_cast<long long>(INT_MAX) + 1;  // keeps the loop from overflowing
  }
  if (negativo) v = -v;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(v);
}
}  // namespace

void MyString::Traduci() {
  datoValido = false;
  lunghezza = static_cast<int32_t>(std::strlen(buffer));
  std::memcpy(testo, buffer, static_cast<size_t>(lunghezza) + 1);
  // The buffer's last character (normally the line end) is never examined;
  // the text ends at the first marker, validity follows the last one.
  int fine = -1;
  for (int i = 0; i + 1 < lunghezza; ++i) {
    if (buffer[i] == ';') {
      if (fine < 0) fine = i;
      datoValido = true;
    }
    if (buffer[i] == '/' && buffer[i + 1] == '/') {
      if (fine < 0) fine = i;
      datoValido = false;
    }
  }
  if (fine >= 0) testo[fine] = '\0';
  lunghezza = static_cast<int32_t>(std::strlen(testo));
  if (lunghezza == 0) {
    datoValido = false;
  } else if (testo[0] == '[' && testo[lunghezza - 1] == ']') {
    sezione = true;
    datoValido = false;
  }
  valore = NumeroIniziale(testo);
}
