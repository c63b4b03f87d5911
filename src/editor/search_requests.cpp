#include "editor/search_requests.h"
#include "editor/memo.h"
#include "editor/text_search.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace SearchRequests {

QString notFoundText(const QString &search)
{
    return QStringLiteral("Строка ") + search + QStringLiteral(" не найдена!");
}

void find(Memo &memo, const QString &search, QWidget *owner)
{
    const QString text = memo.documentText();
    const qsizetype at = TextSearch::findNext(text, search, memo.selStart() + memo.selLength());
    if (at < 0) {
        typedBox(BoxKind::Confirmation, notFoundText(search), BoxOk, owner);
        return;
    }
    memo.setHideSelection(false);
    memo.setSelStart(at);
    memo.setSelLength(search.size());
}

void replaceAll(Memo &memo, const QString &search, const QString &replacement)
{
    memo.setHideSelection(true);
    const QByteArrayView current = memo.utf8View();
    QByteArray text(current.data(), current.size());
    const auto result = TextSearch::replaceAllUtf8(text, search.toUtf8(), replacement.toUtf8(), Document::Capacity);
    if (result.replacements > 0) {
        memo.document().replaceAsOneChange(text);
        memo.setSelStart(TextSearch::utf16Length(QByteArrayView(text).first(result.caret)));
    }
    memo.setHideSelection(false);
    if (result.stoppedAtCapacity)
        throw Failure(QStringLiteral("Text exceeds memo capacity"));
}

} // namespace SearchRequests
