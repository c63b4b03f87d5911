#include "shell/replaced_bytes_guard.h"
#include "editor/memo.h"
#include "platform/message_boxes.h"
#include "shell/document_format_texts.h"

namespace ReplacedBytesGuard {

bool mayWrite(const Memo &memo, QWidget *owner)
{
    if (memo.bytesReplacedOnReading() == 0)
        return true;
    // Every replacement removed by hand: nothing of the reading is left to write.
    if (!memo.utf8View().contains(QByteArrayView("\xEF\xBF\xBD")))
        return true;
    const QString text = DocumentFormatTexts::saveReplacedText(memo.encoding(), memo.bytesReplacedOnReading());
    return typedBox(BoxKind::Warning, text, BoxYes | BoxNo, owner) == BoxYes;
}

void written(Memo &memo)
{
    memo.forgetReplacedBytes();
}

} // namespace ReplacedBytesGuard
