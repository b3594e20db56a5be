#pragma once
// "Inclinazione del campione": the tilt, 0 to 89 degrees, applied on OK.
#include <wx/dialog.h>

class wxSpinCtrlDouble;

class DialogoInclinazione : public wxDialog {
public:
  explicit DialogoInclinazione(wxWindow* genitore);
  wxSpinCtrlDouble* Gradi() const { return gradi; }
  bool TransferDataFromWindow() override;

private:
  wxSpinCtrlDouble* gradi = nullptr;
};
