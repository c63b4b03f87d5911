// Settings file, status bars and clock of the main window.
#include "shell/tform1.h"

struct StatusPart {};

void TForm1::setUpStatusPart() { m_statusPart = new StatusPart; }
void TForm1::tearDownStatusPart() { delete m_statusPart; m_statusPart = nullptr; }
void TForm1::readSettings() {}
void TForm1::writeSettings() {}
void TForm1::sizeStatusPanels() {}
void TForm1::Timer1Timer() {}
void TForm1::SpeedButton24Click() {}
void TForm1::N32Click() {}
void TForm1::SpeedButton25Click() {}
