/*
 * Converts between UTF-8 and UTF-16, replacing malformed input with U+FFFD instead of failing. The
 * decoder is a small state machine: a lead byte sets how many continuation bytes are due and which
 * range the next one may have, and Feed gathers their bits until the code point is complete. That
 * state outlives a call to Feed, so Finish must close the stream or a cut-off sequence at its end
 * goes unreported. The one-shot functions wrap a decoder of their own.
 */
#include "text/Utf8.h"

#include <algorithm>
#include <cstring>

namespace text {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// The caller must pass no surrogates and nothing above U+10FFFF, as neither is checked here;
// ToUtf8 sorts lone surrogates out beforehand.
void AppendUtf8(char32_t codePoint, std::string& out)
{
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

// How many bytes at the front of `bytes` are ASCII, eight at a time while they last.
std::size_t AsciiRunLength(std::string_view bytes)
{
    constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t run = 0;
    for (std::uint64_t eight = 0; run + sizeof eight <= bytes.size(); run += sizeof eight) {
        // Copied because the text may start at any address. Byte order doesn't matter, since the
        // mask asks only whether some byte has its top bit set.
        std::memcpy(&eight, bytes.data() + run, sizeof eight);
        if ((eight & kHighBits) != 0)
            break;
    }
    // Counts the tail shorter than eight bytes, or the ASCII bytes ahead of the one that stopped
    // the loop above.
    while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
        ++run;
    return run;
}

// ASCII bytes are their own code units: the bulk of any page, widened in one go.
void AppendAscii(std::string_view ascii, std::u16string& out)
{
    const std::size_t start = out.size();
    out.resize(start + ascii.size());
    std::copy(ascii.begin(), ascii.end(), out.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace

void AppendCodePoint(char32_t codePoint, std::u16string& out)
{
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // U+1F600 leaves 0xF600, whose upper ten bits 0x3D give 0xD83D and lower ten bits 0x200 give
    // 0xDE00.
    codePoint -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

// Expects no sequence to be pending. Stray continuation bytes, 0xC0, 0xC1 and anything above 0xF4
// can't begin a character, so each gives U+FFFD and leaves nothing pending.
void Utf8Decoder::Start(unsigned char byte, std::u16string& out)
{
    m_lower = 0x80;
    m_upper = 0xBF;
    if (byte < 0x80) {
        out.push_back(byte);
    } else if (byte >= 0xC2 && byte <= 0xDF) {
        m_pending = 1;
        m_codePoint = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        m_pending = 2;
        m_codePoint = byte & 0x0F;
        if (byte == 0xE0)
            m_lower = 0xA0;  // no overlong forms
        if (byte == 0xED)
            m_upper = 0x9F;  // no surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        m_pending = 3;
        m_codePoint = byte & 0x07;
        // A smaller second byte would be an overlong form of a code point below U+10000.
        if (byte == 0xF0)
            m_lower = 0x90;
        if (byte == 0xF4)
            m_upper = 0x8F;  // nothing above U+10FFFF
    } else {
        out.push_back(kReplacement);
    }
}

void Utf8Decoder::Feed(std::string_view bytes, std::u16string& out)
{
    std::size_t next = 0;
    while (next < bytes.size()) {
        if (m_pending == 0 && static_cast<unsigned char>(bytes[next]) < 0x80) {
            const std::string_view ascii = bytes.substr(next, AsciiRunLength(bytes.substr(next)));
            AppendAscii(ascii, out);
            next += ascii.size();
            continue;
        }
        const auto byte = static_cast<unsigned char>(bytes[next++]);
        if (m_pending == 0) {
            Start(byte, out);
            continue;
        }
        // The byte that breaks a sequence isn't part of it and may begin a character itself, so it
        // is started afresh: 0xE8 0x41 gives U+FFFD and then "A".
        if (byte < m_lower || byte > m_upper) {
            out.push_back(kReplacement);
            m_pending = 0;
            Start(byte, out);
            continue;
        }
        // A lead byte narrows the range for the first continuation byte only.
        m_lower = 0x80;
        m_upper = 0xBF;
        // For 0xE8 0xBD 0xBD the value goes from 8 to 0x23D to 0x8F7D.
        m_codePoint = (m_codePoint << 6) | (byte & 0x3F);
        if (--m_pending == 0)
            AppendCodePoint(m_codePoint, out);
    }
}

void Utf8Decoder::Finish(std::u16string& out)
{
    if (m_pending != 0)
        out.push_back(kReplacement);
    m_pending = 0;
    m_lower = 0x80;
    m_upper = 0xBF;
}

std::u16string FromUtf8(std::string_view bytes)
{
    std::u16string out;
    Utf8Decoder decoder;
    decoder.Feed(bytes, out);
    decoder.Finish(out);
    return out;
}

std::u16string FromUtf8Prefix(std::string_view bytes, std::size_t units)
{
    std::u16string out;
    Utf8Decoder decoder;
    // A byte at a time: one byte may give two units, and every unit given stays as the whole text
    // would have it.
    std::size_t used = 0;
    while (out.size() < units && used < bytes.size())
        decoder.Feed(bytes.substr(used++, 1), out);
    // Still short means the bytes ran out, so a pending sequence is truly unfinished; otherwise it
    // was merely not needed yet.
    if (out.size() < units)
        decoder.Finish(out);
    // The last byte may have added one unit too many; a surrogate pair across the limit keeps only
    // its first half.
    out.resize(std::min(out.size(), units));
    return out;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
            // The low half is already used; visited again, it would count as a lone surrogate.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(kReplacement, out);
        } else {
            AppendUtf8(unit, out);
        }
    }
    return out;
}

}  // namespace text
