/*
 * Encodes text into a raw buffer through two pointers: m_end, where the next byte goes, and
 * m_limit, where the room ends. The append methods first reserve the worst case, let the bytes be
 * written unchecked, then move m_end and drain a full chunk.
 */
#include "text/windows1251_buffer.h"
#include "text/text_codec.h"
#include <cstring>

Windows1251Buffer::Windows1251Buffer(Drain drain, qsizetype chunkSize)
    : m_drain(std::move(drain)), m_chunkSize(chunkSize)
{
}

void Windows1251Buffer::grow(qsizetype count)
{
    // The used length is taken before resize, which may move the bytes and leave both pointers
    // stale. Without a drain, a first append of 3 units asks for 30 bytes and gets 4096.
    const qsizetype used = m_end ? m_end - m_bytes.constData() : 0;
    qsizetype capacity = qMax<qsizetype>(m_bytes.size() * 2, used + count);
    if (m_drain) capacity = qMax(capacity, m_chunkSize + 64 * 1024);
    capacity = qMax<qsizetype>(capacity, 4096);
    m_bytes.resize(capacity);
    m_end = m_bytes.data() + used;
    m_limit = m_bytes.data() + m_bytes.size();
}

void Windows1251Buffer::append(QStringView text)
{
    reserveMore(text.size() * 10);
    m_end = appendWindows1251(m_end, text);
    drainWhenFull();
}

bool Windows1251Buffer::appendUtf8(std::string_view before, QByteArrayView utf8, std::string_view after)
{
    reserveMore(qsizetype(before.size() + after.size()) + utf8.size() * 4);
    char *out = m_end;
    std::memcpy(out, before.data(), before.size());
    out = appendUtf8AsWindows1251(out + before.size(), utf8);
    // m_end has not moved yet, so the next append overwrites the copied prefix.
    if (!out) return false;
    std::memcpy(out, after.data(), after.size());
    m_end = out + after.size();
    drainWhenFull();
    return true;
}

void Windows1251Buffer::flush()
{
    if (!m_end || m_end == m_bytes.constData()) return;
    const qsizetype used = m_end - m_bytes.constData();
    if (m_drain) m_drain(QByteArrayView(m_bytes.constData(), used));
    m_end = m_bytes.data();
}

QByteArray Windows1251Buffer::take()
{
    QByteArray bytes = std::move(m_bytes);
    // The move hands over the same allocation, so m_end still measures against it.
    bytes.truncate(m_end ? m_end - bytes.constData() : 0);
    m_bytes = QByteArray();
    m_end = m_limit = nullptr;
    return bytes;
}
