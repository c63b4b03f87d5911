/*
 * Rewrites line breaks within the array itself, as the result is never longer than the input.
 */
#include "text/line_ends.h"
#include <cstring>

QByteArray withLineEnds(QByteArray stored, LineEnds ends)
{
    if (ends == LineEnds::CrLf)
        return stored;
    const qsizetype firstCr = stored.indexOf('\r');
    if (firstCr < 0)
        return stored;
    // data() detaches a shared array, so the other pointers must be taken after it.
    char *out = stored.data() + firstCr;
    const char *in = out;
    const char *end = stored.constData() + stored.size();
    while (in < end) {
        const char *cr = static_cast<const char *>(std::memchr(in, '\r', size_t(end - in)));
        const char *stop = cr ? cr : end;
        std::memmove(out, in, size_t(stop - in));
        out += stop - in;
        if (!cr)
            break;
        *out++ = '\n';
        in = cr + 1;
        // CR LF counts as one break: "a\r\nb\rc" becomes "a\nb\nc".
        if (in < end && *in == '\n')
            ++in;
    }
    stored.truncate(out - stored.constData());
    return stored;
}
