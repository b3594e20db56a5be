// Menu commands of the main window. Filled in with the selection and help windows.
#include "ui/VarniskFrame.h"

void VarniskFrame::SetupSample(wxCommandEvent&) {}
void VarniskFrame::SetupSampleComposti(wxCommandEvent&) {}
void VarniskFrame::SetupFascio(wxCommandEvent&) {}
void VarniskFrame::SetupDimSampleX(wxCommandEvent&) {}
void VarniskFrame::SetupDimSampleY(wxCommandEvent&) {}
void VarniskFrame::SetupDimSampleZ(wxCommandEvent&) {}
void VarniskFrame::SetupColoreSfondo(wxCommandEvent&) {}
void VarniskFrame::SetupColoreSample1(wxCommandEvent&) {}
void VarniskFrame::SysInfo(wxCommandEvent&) {}
void VarniskFrame::HelpComandi(wxCommandEvent&) {}
void VarniskFrame::HelpFascio(wxCommandEvent&) {}
void VarniskFrame::SshAbout(wxCommandEvent&) {}
void VarniskFrame::getOGLColor(int) {}
void VarniskFrame::getOGLColorSample1(int) {}
