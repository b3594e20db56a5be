// Menu commands of the main window.
#include <charconv>
#include <string>

#include <wx/colordlg.h>
#include <wx/msgdlg.h>

#include "app/globali.h"
#include "ui/VarniskCombo.h"
#include "ui/VarniskFrame.h"
#include "ui/applicaScelta.h"
#include "ui/woutImg.h"
#include "ui/woutText.h"

namespace {

const char* const promptComposizione = "Seleziona la composizione del campione:";
const char* const promptDimensione = "Seleziona lunghezza del campione, in nanometri:";

// "%g" whatever locale the toolkit has set: the box always shows a point.
wxString G(double valore) {
  char testo[32];
  const auto fine = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::general, 6).ptr;
  return wxString::FromAscii(testo, fine - testo);
}

struct ColoreGL {
  float r, g, b;
};

ColoreGL DaColorePacchettato(int colore) {
  const int blu = colore / 65536;
  const int resto = colore % 65536;
  const int verde = resto / 256;
  const int rosso = resto % 256;
  return {rosso / 255.0f, verde / 255.0f, blu / 255.0f};
}

// The chemical symbol of atomic number z, as the element table spells it.
wxString Simbolo(int z) {
  wxString simbolo;
  if (z < 0 || z >= slotAtomi) return simbolo;
  simbolo << wxUniChar(static_cast<unsigned char>(Atomo.simbolo1[z]));
  if (Atomo.simbolo2[z] != '\0') simbolo << wxUniChar(static_cast<unsigned char>(Atomo.simbolo2[z]));
  return simbolo;
}

const wxString rigaVuotaLarga = wxString(' ', 97) + "\n";

}  // namespace

void VarniskFrame::SetupSample(wxCommandEvent&) {
  new ComboFrame("Composizione atomica del campione - Un solo elemento", promptComposizione, modoElemento);
}

void VarniskFrame::SetupSampleComposti(wxCommandEvent&) {
  new ComboFrame("Composizione atomica del campione - Composti", promptComposizione, modoComposto);
}

void VarniskFrame::SetupFascio(wxCommandEvent&) {
  new ComboFrame("Energia de fascio in keV", "Seleziona l'energia del fascio:", modoEnergia);
}

void VarniskFrame::SetupDimSampleX(wxCommandEvent&) {
  new ComboFrame("Dimensione X del campione", promptDimensione, modoDimensioneX);
}

void VarniskFrame::SetupDimSampleY(wxCommandEvent&) {
  new ComboFrame("Dimensione Y del campione", promptDimensione, modoDimensioneY);
}

void VarniskFrame::SetupDimSampleZ(wxCommandEvent&) {
  new ComboFrame("Dimensione Z del campione", promptDimensione, modoDimensioneZ);
}

void VarniskFrame::SetupColoreSfondo(wxCommandEvent&) {
  const wxColour colore = wxGetColourFromUser(this, GetBackgroundColour(), "Selezionare il colore dello sfondo");
  if (colore.IsOk()) getOGLColor(static_cast<int>(colore.GetRGB()));
}

void VarniskFrame::SetupColoreSample1(wxCommandEvent&) {
  const wxColour colore = wxGetColourFromUser(this, GetBackgroundColour(), "Scegiere il colore del campione");
  if (colore.IsOk()) getOGLColorSample1(static_cast<int>(colore.GetRGB()));
}

void VarniskFrame::getOGLColor(int colore) {
  const ColoreGL c = DaColorePacchettato(colore);
  bgColorRed = c.r;
  bgColorGreen = c.g;
  bgColorBlue = c.b;
}

void VarniskFrame::getOGLColorSample1(int colore) {
  const ColoreGL c = DaColorePacchettato(colore);
  sample1.coloreR = c.r;
  sample1.coloreG = c.g;
  sample1.coloreB = c.b;
}

void VarniskFrame::SysInfo(wxCommandEvent&) {
  const _Campione campione = sample1;
  wxString testo;
  testo << "\n\n"
        << "  Energia del fascio Incidente:   " << G(beam.energiaFascio) << " keV\n\n"
        << " ------------------------------------\n"
        << "  COMPOSIZIONE DEL CAMPIONE:\n"
        << " ------------------------------------\n"
        << wxString::FromUTF8("  na medio     --     densità media\n")
        << "        " << G(campione.numeroAtomicoMedio) << "            --        " << G(campione.densitaMedia) << "\n"
        << "\n"
        << wxString::FromUTF8("  Elemento    --     densità\n");
  for (int i = 0; i < maxCostituenti; ++i) {
    if (!(campione.densita[i] > 0)) continue;
    testo << "         " << Simbolo(static_cast<int>(campione.numeroAtomico[i])) << "           --         "
          << G(campione.densita[i]) << "\n";
  }
  testo << "\n ------------------------------------------\n"
        << "  POTENZIALE MEDIO DI IONIZZAZIONE:    " << G(campione.potenzialeIonizzazione) << " keV\n"
        << " ------------------------------------------\n\n"
        << " ----------------------------------------------\n"
        << " DIMENSIONE CAMPIONE IN MICROMETRI: "
        << "    x = " << G(campione.dimX) << "  "
        << " y = " << G(campione.dimY) << "  "
        << " z = " << G(campione.dimZ) << "  \n"
        << " ----------------------------------------------\n";
  wxMessageBox(testo, "Informazioni sul campione e sul fascio incidente", wxOK | wxICON_INFORMATION, this);
}

void VarniskFrame::HelpComandi(wxCommandEvent&) { new MyAutoFrame(this); }

void VarniskFrame::HelpFascio(wxCommandEvent&) {
  auto* legenda = new _ImgBoxFrame("toolbox frame", wxDefaultPosition, wxSize(400, 600));
  legenda->DrawContenuto();
}

void VarniskFrame::SshAbout(wxCommandEvent&) {
  wxString testo;
  testo << rigaVuotaLarga << "Varnisk" << rigaVuotaLarga
        << "Autori: il gruppo di sviluppo di Varnisk" << "\n"
        << "Laboratorio di simulazione per la microscopia elettronica a scansione"
        << "\n\nVersione: " << "Alpha.09.01"
        << "\nData: " << __DATE__ << rigaVuotaLarga;
  wxMessageBox(testo, "-- About Varnisk", wxOK | wxCENTRE, nullptr);
}
