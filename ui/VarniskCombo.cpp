#include "ui/VarniskCombo.h"

#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "beam/incidentRay.h"
#include "sample/composition.h"
#include "state/globali.h"
#include "state/lingua.h"
#include "state/Lak.h"
#include "state/applicaScelta.h"
#include "ui/finestraAutonoma.h"

namespace {

// The tables hold 8-bit characters; read them as Latin-1 so that no locale
// can change what a row shows.
wxUniChar Carattere(char c) { return wxUniChar(static_cast<unsigned char>(c)); }

// The number at the head of a row, as printed by " %02i" or " %05i".
bool NumeroInTesta(const wxString& riga, long* numero) {
  size_t fine = riga.find_first_not_of(' ');
  if (fine == wxString::npos) return false;
  const size_t inizio = fine;
  if (riga[fine] == '-') ++fine;
  while (fine < riga.length() && wxIsdigit(riga[fine])) ++fine;
  return riga.substr(inizio, fine - inizio).ToLong(numero);
}

int SlotElemento(long numeroAtomico) {
  if (!NumeroAtomicoValido(numeroAtomico)) return -1;
  for (int k = 1; k <= ultimoElemento; ++k)
    if (Atomo.numeroAtomico[k] == numeroAtomico) return k;
  return -1;
}

int LarghezzaMinimaPopup(unsigned modo) {
  switch (modo) {
    case modoEnergia: return 30;
    case modoDimensioneX:
    case modoDimensioneY:
    case modoDimensioneZ: return 600;
    default: return 500;
  }
}

}  // namespace

wxString RigaElemento(int slot) {
  wxString riga = wxString::Format(" %02i", static_cast<int>(Atomo.numeroAtomico[slot]));
  riga << "  -  " << Carattere(Atomo.simbolo1[slot]) << ' ';
  if (Atomo.simbolo2[slot] != '\0') riga << Carattere(Atomo.simbolo2[slot]);
  return riga;
}

wxString RigaComposto(int slot) {
  wxString riga = wxString::Format(" %02i", static_cast<int>(Composto.codice[slot]));
  riga << ")  ";
  for (int p = 0; p < caratteriNome; ++p)
    if (Composto.nome[p][slot] != '#') riga << Carattere(Composto.nome[p][slot]);
  return riga;
}

wxString RigaScala(int modo, int indice) {
  const _Lak scala;
  return wxString::Format(modo == modoEnergia ? " %02i" : " %05i", scala.Indice2Lak(indice));
}

// ---------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(ListViewComboPopup, wxListView)
  EVT_MOTION(ListViewComboPopup::OnMouseMove)
  EVT_LEFT_DOWN(ListViewComboPopup::OnMouseClick)
wxEND_EVENT_TABLE()

ListViewComboPopup::ListViewComboPopup(int modo) : wxListView(), wxComboPopup(), modo(modo) {}

ListViewComboPopup::~ListViewComboPopup() = default;

void ListViewComboPopup::Init() {
  rigaScelta = -1;
  rigaEvidenziata = -1;
}

bool ListViewComboPopup::Create(wxWindow* parent) {
  return wxListView::Create(parent, 1, wxPoint(0, 0), wxDefaultSize,
                            wxLC_LIST | wxLC_SINGLE_SEL | wxLC_SORT_ASCENDING | wxSIMPLE_BORDER,
                            wxDefaultValidator, "listCtrl");
}

void ListViewComboPopup::SetStringValue(const wxString& s) {
  const long riga = wxListView::FindItem(-1, s);
  if (riga != wxNOT_FOUND) Select(riga);
}

wxString ListViewComboPopup::GetStringValue() const {
  return rigaScelta >= 0 ? GetItemText(rigaScelta) : wxString();
}

void ListViewComboPopup::AddSelection(const wxString& testo) { InsertItem(GetItemCount(), testo); }

void ListViewComboPopup::OnMouseMove(wxMouseEvent& event) {
  int flags = 0;
  const long riga = HitTest(event.GetPosition(), flags);
  if (riga != wxNOT_FOUND) {
    Select(riga);
    rigaEvidenziata = static_cast<int>(riga);
  }
  event.Skip();
}

void ListViewComboPopup::OnMouseClick(wxMouseEvent&) {
  // A refused row leaves in force what was: the combo shows it again.
  const int prima = rigaScelta;
  rigaScelta = rigaEvidenziata;
  if (rigaScelta >= 0 && !ApplicaRiga(rigaScelta)) {
    const int inVigore = RigaInVigore();
    rigaScelta = inVigore >= 0 ? inVigore : prima;
    if (rigaScelta >= 0) Select(rigaScelta);  // the list opens on it next time
  }
  Dismiss();
}

// The row of the value the sample or the beam has now, -1 if no row shows it.
int ListViewComboPopup::RigaInVigore() {
  const _Lak scala;
  wxString testo;
  switch (modo) {
    case modoElemento:
    case modoComposto: {
      const MaterialChoice m = g_varnisk.sample.layers[0].material;
      if (modo == modoElemento && m.kind == MaterialChoice::element) testo = RigaElemento(m.slot);
      if (modo == modoComposto && m.kind == MaterialChoice::compound) testo = RigaComposto(m.slot);
      break;
    }
    case modoEnergia:
      for (int i = primoIndiceEnergia; i <= ultimoIndiceEnergia && testo.empty(); ++i)
        if (BeamEnergyKev(scala.Indice2Lak(i)) == beam.energiaFascio) testo = RigaScala(modo, i);
      break;
    case modoDimensioneX:
    case modoDimensioneY:
    case modoDimensioneZ: {
      const double um = modo == modoDimensioneX ? sample1.dimX : modo == modoDimensioneY ? sample1.dimY : sample1.dimZ;
      for (int i = primoIndiceDimensione; i <= ultimoIndiceDimensione && testo.empty(); ++i)
        if (SizeUmFromNm(scala.Indice2Lak(i)) == um) testo = RigaScala(modo, i);
      break;
    }
    default: break;
  }
  if (testo.empty()) return -1;
  const long riga = wxListView::FindItem(-1, testo);
  return riga == wxNOT_FOUND ? -1 : static_cast<int>(riga);
}

// Element and compound rows go back to their record by the number they show,
// so a data file listed out of order still applies what the user saw. The
// scale rows always sort in index order.
bool ListViewComboPopup::ApplicaRiga(int riga) {
  // Nothing highlighted yet: a click on the blank area names no row, and the
  // scale would turn position -1 into a value the list does not offer.
  if (riga < 0 || riga >= GetItemCount()) return false;
  if (modo != modoElemento && modo != modoComposto) return ApplicaScelta(modo, riga);
  long numero = 0;
  if (!NumeroInTesta(GetItemText(riga), &numero)) return false;
  if (modo == modoElemento) {
    const int slot = SlotElemento(numero);
    return slot > 0 && ApplicaElemento(slot);
  }
  const int slot = Composto.SlotDelCodice(numero);
  return slot >= 0 && ApplicaComposto(slot);
}

// ---------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(ComboFrame, wxFrame)
  EVT_MENU(wxID_EXIT, ComboFrame::OnQuit)
  EVT_MENU(wxID_ABOUT, ComboFrame::OnAbout)
  EVT_TIMER(idTimerCombo, ComboFrame::Loop)
wxEND_EVENT_TABLE()

ComboFrame::ComboFrame(const wxString& titolo, const wxString& etichetta, unsigned modo)
    : wxFrame(nullptr, wxID_ANY, titolo, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame"),
      modo(modo) {
  auto* menuFile = new wxMenu;
  menuFile->AppendSeparator();
  menuFile->Append(wxID_EXIT, "E&xit\tAlt-X", "Quit this program");
  auto* menuHelp = new wxMenu;
  menuHelp->Append(wxID_ABOUT, "&About\tF1", "Show about dialog");
  auto* barra = new wxMenuBar;
  barra->Append(menuFile, "&File");
  barra->Append(menuHelp, "&Help");
  SetMenuBar(barra);

  auto* pannello = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
  auto* sizer = new wxBoxSizer(wxHORIZONTAL);
  sizer->AddSpacer(130);
  auto* testo = new wxStaticText(pannello, wxID_ANY, etichetta + "    ", wxDefaultPosition, wxDefaultSize, 0, "staticText");
  sizer->Add(testo, 1, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);

  auto* combo = new wxComboCtrl(pannello, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxCB_READONLY,
                                wxDefaultValidator, "comboBox");
  combo->SetPopupMinWidth(LarghezzaMinimaPopup(modo));
  auto* popup = new ListViewComboPopup(static_cast<int>(modo));
  combo->SetPopupControl(popup);

  switch (modo) {
    case modoElemento:
      for (int k = 1; k <= ultimoElemento; ++k) popup->AddSelection(RigaElemento(k));
      break;
    case modoComposto:
      for (int c = 0; c <= ultimoSlotCompostoInLista; ++c)
        if (Composto.densita[c] > 0) popup->AddSelection(RigaComposto(c));
      break;
    case modoEnergia:
      for (int i = primoIndiceEnergia; i <= ultimoIndiceEnergia; ++i) popup->AddSelection(RigaScala(modoEnergia, i));
      break;
    case modoDimensioneX:
    case modoDimensioneY:
    case modoDimensioneZ:
      for (int i = primoIndiceDimensione; i <= ultimoIndiceDimensione; ++i)
        popup->AddSelection(RigaScala(static_cast<int>(modo), i));
      break;
    default: break;
  }

  sizer->AddSpacer(20);
  combo->SetValue(" -- ");
  sizer->Add(combo, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
  auto* spessore = new wxStaticText(pannello, wxID_ANY, "\n\n\n\n\n\n\n\n", wxDefaultPosition, wxDefaultSize, 0, "staticText");
  sizer->Add(spessore, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);

  pannello->SetSizer(sizer);
  sizer->SetSizeHints(pannello);
  Fit();
  // At least 500 x 300, but never less than the contents need: the longer
  // prompts of the size windows would push the drop-down out of sight.
  wxSize client = GetClientSize();
  client.IncTo(wxSize(500, 300));
  SetClientSize(client);
  Centre(wxBOTH);

  timer = new wxTimer(this, idTimerCombo);
  timer->Start(100);

  Show();
}

ComboFrame::~ComboFrame() {
  timer->Stop();
  delete timer;
}

void ComboFrame::OnQuit(wxCommandEvent&) {
  timer->Stop();
  Close(true);
}

void ComboFrame::OnAbout(wxCommandEvent&) {
  wxMessageBox(Tr("Testo di aiuto \n\n"), Tr("Aiuto relativo alla selezione della composizione del campione"),
               wxOK | wxICON_INFORMATION, this);
}

void ComboFrame::Loop(wxTimerEvent&) {
  if (g_varnisk.inChiusura) On_Close();
}

void ComboFrame::On_Close() {
  FermaEChiudi(*this, *timer);
}
