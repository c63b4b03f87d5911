// The address box, the contact labels and the site launcher.
#include "shell/tform1.h"

struct WebPart {};

void TForm1::setUpWebPart() { m_webPart = new WebPart; }
void TForm1::tearDownWebPart() { delete m_webPart; m_webPart = nullptr; }
void TForm1::loadAddressHistory() {}
void TForm1::SpeedButton9Click() {}
void TForm1::ComboBox1Select() {}
void TForm1::SpeedButton32Click() {}
void TForm1::Label2Click() {}
void TForm1::Label3Click() {}
