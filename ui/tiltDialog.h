#pragma once
// "Inclinazione del campione": the tilt, 0 to below 90 degrees, applied on OK.
#include <wx/dialog.h>

class wxTextCtrl;

class DialogoInclinazione : public wxDialog {
public:
  explicit DialogoInclinazione(wxWindow* genitore);
  wxTextCtrl* Gradi() const { return gradi; }
  // A tilt out of range or not a number is refused with the reason and the
  // dialog stays open; the tilt in force, typed again, changes nothing.
  bool TransferDataFromWindow() override;

private:
  wxTextCtrl* gradi = nullptr;
};
