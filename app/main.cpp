#include "app/mainVarnisk.h"

wxIMPLEMENT_APP(MainVarniskApp);
