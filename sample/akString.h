#pragma once
#include <wx/string.h>

// One line of a ';'-separated table file.
class _AkString {
public:
  bool valida = false;
  wxString stringa;

  void SetValue(const wxString& line);
  wxString Estrai2S(int n) const;
  double Estrai2F(int n) const;
};

// Truncation toward zero that never overflows: NaN gives 0, values beyond
// the int range give its nearest end.
int TroncaIntero(double v);
