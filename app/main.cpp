#include "app/mainVarnisk.h"

wxIMPLEMENT_APP_NO_MAIN(MainVarniskApp);

int main(int argc, char** argv) {
  if (ChiedeSoloUso(argc, argv)) return StampaUso(argc, argv);
  return wxEntry(argc, argv);
}
