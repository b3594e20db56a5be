#pragma once
#include <cstdint>
#include <cstdio>

// Reads an ini-style file line by line and classifies each line as data line,
// section header or neither. The file stays open between calls.
class MyString {
public:
  char buffer[1000];
  bool datoValido;
  bool sezione;
  int32_t valore;
  char testo[1000];
  int32_t lunghezza;
  std::FILE* file;

  MyString();
  ~MyString();
  MyString(const MyString&) = delete;
  MyString& operator=(const MyString&) = delete;

  bool LeggiRigaDaFile(const char* path);
  void Traduci();
};
