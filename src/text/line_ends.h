#pragma once
#include <QByteArray>

// How a document's lines are joined when it is written.
enum class LineEnds { CrLf, Lf };

// The stored bytes with their line breaks as chosen: CR LF keeps the text
// exactly as held; LF turns every line break (CR LF, lone CR, lone LF) into LF.
// The bytes may be in any encoding the program writes: CR and LF are never
// part of another character in them.
QByteArray withLineEnds(QByteArray stored, LineEnds ends);
