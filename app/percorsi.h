#pragma once
#include <string>

// The program's data files live below one directory, the working directory
// unless the batch runner is told otherwise.
void ImpostaCartellaDati(const std::string& cartella);
std::string PercorsoDati(const std::string& relativo);
