#include "shell/replaced_bytes_guard.h"
#include "editor/document.h"
#include "platform/message_boxes.h"
#include "shell/document_format_texts.h"

namespace ReplacedBytesGuard {

bool mayWrite(const Document &document, QWidget *owner)
{
    if (document.bytesReplacedOnReading() == 0)
        return true;
    // Every replacement removed by hand: nothing of the reading is left to write.
    if (!document.utf8View().contains(QByteArrayView("\xEF\xBF\xBD")))
        return true;
    const QString text = DocumentFormatTexts::saveReplacedText(document.encoding(), document.bytesReplacedOnReading());
    return typedBox(BoxKind::Warning, text, BoxYes | BoxNo, owner) == BoxYes;
}

void written(Document &document)
{
    document.forgetReplacedBytes();
}

} // namespace ReplacedBytesGuard
