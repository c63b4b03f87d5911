// Tag, colour, date, time and file-name insertion; find and replace.
#include "shell/tform1.h"

struct InsertPart {};

void TForm1::setUpInsertPart() { m_insertPart = new InsertPart; }
void TForm1::tearDownInsertPart() { delete m_insertPart; m_insertPart = nullptr; }
void TForm1::ColorBox1Select() {}
void TForm1::SpeedButton18Click() {}
void TForm1::SpeedButton19Click() {}
void TForm1::SpeedButton20Click() {}
void TForm1::SpeedButton21Click() {}
void TForm1::SpeedButton26Click() {}
